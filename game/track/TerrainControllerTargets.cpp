// The score-to-beat panel during a run: overtaking markers and the download of
// the next target's avatar.
#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/HttpSystem.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "game/localization/AllLanguages.h"
#include "game/online/AvatarHosts.h"
#include "game/state/Modules.h"
#include "game/track/TerrainController.h"
#include "game/track/UpperText.h"

namespace qv {

namespace {

// A null parent gives nullptr, so callers can pass an unset panel without a test. GetChildObject
// is asked only when Find has no match.
GameObject* Child(GameObject* parent, const char* name) {
    if (!parent) return nullptr;
    if (Transform* direct = parent->transform().Find(name)) return direct->gameObject();
    return Modules::GetChildObject(parent, name);
}

template <class T>
T* ChildComponent(GameObject* parent, const char* name) {
    GameObject* child = Child(parent, name);
    return child ? child->GetComponent<T>() : nullptr;
}

std::shared_ptr<Sprite> PanelAvatar(GameObject* panel) {
    const UIImage* image = ChildComponent<UIImage>(panel, TerrainController::kChildAvatar);
    return image ? image->sprite : nullptr;
}

// The picture's lower-left corner, at most size × size pixels, pivot at that corner.
std::shared_ptr<Sprite> AvatarSprite(const HttpPicture& picture, int size) {
    // The loops read every pixel, so a buffer shorter than width × height × 4 bytes is rejected.
    // The cast makes the product a size_t before it could overflow an int.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() < static_cast<size_t>(picture.width) * picture.height * 4)
        return nullptr;
    Image image(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        // The rows are flipped: in a picture 3 high, y = 0 reads row 2.
        const uint8_t* row =
            &picture.rgba[static_cast<size_t>(picture.height - 1 - y) * picture.width * 4];
        for (int x = 0; x < picture.width; ++x)
            image.Set(x, y, Color32(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]));
    }
    auto texture = Texture::FromImage(image);
    // The texture keeps the whole picture and the rect cuts it down: 200 × 100 with size 128 shows
    // 128 × 100.
    const float w = static_cast<float>(std::min(picture.width, size));
    const float h = static_cast<float>(std::min(picture.height, size));
    return Sprite::Create(texture, Rect(0, 0, w, h), Vector2(0, 0));
}

}  // namespace

void TerrainController::UpdateTarget() {
    GameObject* panel = Modules::panelHighScoreNow;
    const float score = Modules::scorePlayer;
    const float target = Modules::totalScoreNow;
    // Below the target the panel counts down: target 500 and score 380 show 120.
    if (score < target) {
        if (Text* text = Modules::textHighScore) {
            std::string shown = std::to_string(Mathf::RoundToInt(target - score));
            if (text->text != shown) text->text = std::move(shown);
        }
        return;
    }
    // These are references, so the pops below shorten the shared lists. The last entry belongs to
    // the target just reached: with scores {900, 600, 300} and 300 reached, next is 1, the new
    // target is 600 and 300 is popped.
    auto& scores = Modules::fbHighScore;
    auto& names = Modules::fbNameEnemy;
    auto& avatars = Modules::fbAvatarEnemy;
    const size_t n = scores.size();
    // An empty list has no next target; hiding the panel also stops LateUpdate from calling this
    // method.
    if (n == 0) {
        CreateEffectAvatar(PanelAvatar(panel), AllLanguages::playHighScore[Modules::indexLanguage]);
        panel->SetActive(false);
        return;
    }
    const Text* nameText = ChildComponent<Text>(panel, kChildName);
    // Made before the panel changes, as the marker takes its picture and name from the target just
    // reached.
    CreateEffectAvatar(PanelAvatar(panel), nameText ? nameText->text : std::string());
    if (n == 1) {
        panel->SetActive(false);
    } else {
        const size_t next = n - 2;
        // The placeholder shows until the download succeeds, and stays if it fails or is skipped.
        if (UIImage* avatar = ChildComponent<UIImage>(panel, kChildAvatar))
            avatar->sprite = Modules::iconAvatarNull;
        if (next < avatars.size()) LoadImage(avatars[next]);
        if (Text* name = ChildComponent<Text>(panel, kChildName))
            name->text = next < names.size() ? UpperText(names[next]) : std::string();
        Modules::totalScoreNow = scores[next];
    }
    // The name and avatar lists may be shorter than the scores, so each is checked on its own.
    scores.pop_back();
    if (!names.empty()) names.pop_back();
    if (!avatars.empty()) avatars.pop_back();
}

void TerrainController::CreateEffectAvatar(std::shared_ptr<Sprite> sprite,
                                           const std::string& text) {
    const float now = Time::time();
    // A call within 0.2 seconds of the last accepted one is dropped, not delayed.
    if (now - oldTimeEffect < 0.2f) return;
    oldTimeEffect = now;
    const GameObject* marker = effectAvatar;
    if (!marker) return;
    GameObject* parent = containEffectAvatar;
    GameObject* shown = world().Instantiate(marker, parent ? &parent->transform() : nullptr);
    shown->SetActive(true);
    if (UIImage* avatar = ChildComponent<UIImage>(shown, kChildAvatar)) avatar->sprite = sprite;
    if (Text* label = ChildComponent<Text>(shown, kChildMarkerText)) label->text = text;
    world().Destroy(shown, 1.0f);
}

void TerrainController::LoadImage(const std::string& url) {
    StartSequence(LoadImageRoutine(url));
}

// url is taken by value because the sequence goes on after LoadImage has returned, when the
// caller's string may be gone: UpdateTarget shortens the list it came from.
Sequence TerrainController::LoadImageRoutine(std::string url) {
    const float now = Time::time();
    if (now - oldTimeLoad < 0.2f) co_return;
    oldTimeLoad = now;
    HttpSystem* http = world().GetSystem<HttpSystem>();
    // Tested before Get, so an address that IsTrustedAvatarAddress turns down causes no request.
    if (!http || url == "Null" || !IsTrustedAvatarAddress(url)) co_return;
    std::shared_ptr<HttpRequest> request = http->client().Get(url, true);
    while (!request->isDone()) co_await WaitSeconds(0.1f);
    if (!request->error().empty() || !request->picture()) co_return;
    std::shared_ptr<Sprite> sprite = AvatarSprite(*request->picture(), kAvatarSize);
    if (!sprite) co_return;
    // The panel is read from Modules after the wait instead of being held across it.
    if (UIImage* avatar = ChildComponent<UIImage>(Modules::panelHighScoreNow, kChildAvatar))
        avatar->sprite = std::move(sprite);
}

}  // namespace qv
