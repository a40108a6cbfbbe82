/*
 * Passes pictures from a timer to the state stream through a single slot, byteImage, with
 * statusSend marking it as full. CallStart picks the role from isWriting and has to run before the
 * other methods: it creates the texture and sets the sprite rectangle. On the writing side
 * UpdateSendImage fills the slot and OnSerializeWrite empties it; on the reading side
 * OnSerializeRead decodes the bytes into a sprite.
 */
#include "game/race/SendViewEnemyNew.h"

#include <span>

#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "game/race/RoomLink.h"
#include "game/state/Modules.h"

namespace qv {

namespace {

// A view without a copy, valid only while the string lives unchanged.
std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace

void SendViewEnemyNew::CallStart() {
    statusSend = false;
    rectImage = {0, 0, static_cast<float>(widthImage), static_cast<float>(heighImage)};
    if (isWriting) {
        sendImage = std::make_shared<Texture>(widthImage, heighImage, TextureFormat::RGB24);
        // A second CallStart would otherwise leave two timers capturing side by side.
        CancelInvoke("UpdateSendImage");
        InvokeRepeating("UpdateSendImage", 0.1f, 0.1f);
    } else {
        receiveImage = std::make_shared<Texture>(widthImage, heighImage, TextureFormat::RGB24);
    }
}

void SendViewEnemyNew::UpdateSendImage() {
    if (!Modules::startViewOnline || !myRender) return;
    RoomLink* link = RoomLink::Shared();
    if (!link || link->pingMs() > maxPing) return;
    RenderSystem* render = RenderSystem::Current();
    // A headless racer draws nothing worth sending.
    if (!render || render->renderer().headless()) return;
    Image picture = render->renderer().ReadTexture(*myRender, {0, 0, widthImage, heighImage});
    if (picture.empty()) return;
    sendImage->SetPixels(picture);
    const std::vector<uint8_t> jpeg = picture.EncodeJPG(kJpegQuality);
    if (jpeg.empty()) return;
    // Overwrites a picture that was not sent yet, so a slow stream skips frames instead of
    // queueing them.
    byteImage.assign(jpeg.begin(), jpeg.end());
    statusSend = true;
}

// Hands out each capture at most once. When it returns false, out is left untouched.
bool SendViewEnemyNew::OnSerializeWrite(std::string& out) {
    if (!Modules::startViewOnline || !statusSend) return false;
    out = byteImage;
    statusSend = false;
    return true;
}

void SendViewEnemyNew::OnSerializeRead(const std::string& in) {
    UIImage* image = myImage.get();
    if (!Modules::startViewOnline || !image) return;
    byteImage = in;
    // Covers an object whose CallStart ran as the writer and so made no receiving texture.
    if (!receiveImage)
        receiveImage = std::make_shared<Texture>(widthImage, heighImage, TextureFormat::RGB24);
    // A picture that does not decode leaves the last one up.
    if (!receiveImage->LoadImage(Bytes(byteImage))) return;
    image->sprite = Sprite::Create(receiveImage, rectImage, {0.5f, 0.5f});
    // Opaque white restores the alpha of an image that was made transparent and shows the picture
    // untinted.
    image->color = Color::white();
}

}  // namespace qv
