/*
 * Mirrors the state of the house-ads SDK on screen. LateUpdate takes a fresh snapshot each time
 * and derives panel visibility, buttons, progress and the moving landscape from it, so the overlay
 * keeps no clock or phase of its own. Presses and the back key only call the SDK; the visible
 * result follows with the next snapshot.
 */
#include "content/ui/AdsOverlay.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/services/HouseAds.h"
#include "game/ui/MessageBox.h"

namespace qv {

namespace {

void Shown(const Ref<GameObject>& obj, bool shown) {
    // Tolerates a reference that is unset or whose object is gone, and skips SetActive when
    // nothing would change, since this runs every frame.
    if (GameObject* o = obj.get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

}  // namespace

void HouseAdsOverlay::Start() {
    LateUpdate();
}

void HouseAdsOverlay::Update() {
    const houseads::Screen screen = houseads::HouseAds::screen();
    // The back key is asked for only while an advertisement shows, so at other times it is left to
    // the pages below.
    if (screen.showing == houseads::Showing::none || !dialog::DialogTakesBackKey()) return;
    if (screen.canClose) houseads::HouseAds::Close();
}

void HouseAdsOverlay::LateUpdate() {
    using houseads::Showing;
    const houseads::Screen screen = houseads::HouseAds::screen();
    Shown(interstitialPanel, screen.showing == Showing::interstitial);
    Shown(videoPanel, screen.showing == Showing::video);
    const double close = houseads::HouseAds::settings().closeAfterSeconds;
    if (screen.showing == Showing::interstitial) {
        Shown(closePoster, screen.canClose);
        if (UIImage* ring = closeCountdown.get()) {
            ring->gameObject()->SetActive(!screen.canClose);
            // With a wait of 5 seconds and 2 elapsed the ring is 0.4 full. A wait of zero counts
            // as full instead of dividing by it.
            ring->fillAmount = close > 0 ? static_cast<float>(screen.elapsed / close) : 1.0f;
        }
        return;
    }
    if (screen.showing != Showing::video) return;
    const float length = static_cast<float>(screen.length);
    const float t = static_cast<float>(screen.elapsed);
    Shown(skipVideo, !screen.watched);
    Shown(closeVideo, screen.watched);
    Shown(rewardBanner, screen.watched);
    if (UIImage* fill = progressFill.get())
        fill->fillAmount = length > 0 ? std::min(t / length, 1.0f) : 1.0f;
    // Rounded up, so 1.8 seconds left reads "2" and "0" appears only when no time remains.
    if (Text* left = countdown.get())
        left->text = screen.watched
                         ? std::string()
                         : std::to_string(static_cast<int>(std::ceil(std::max(length - t, 0.0f))));
    // The "video": two layers of landscape drift by at their own speeds, a dragon bobs.
    if (RawImage* far = farLayer.get()) far->uvRect.x = std::fmod(t * 0.05f, 1.0f);
    // The remainder keeps the offset below 1: at 10 seconds 1.8 becomes 0.8, which looks the same
    // on a repeating texture.
    if (RawImage* near = nearLayer.get()) near->uvRect.x = std::fmod(t * 0.18f, 1.0f);
    // The dragon stays within x -70 to 10 and y 14 to 66.
    if (RectTransform* dragon = flyer.get())
        dragon->anchoredPosition = {-30 + 40 * std::sin(t * 0.9f), 40 + 26 * std::sin(t * 2.6f)};
}

void HouseAdsOverlay::PressClose() {
    houseads::HouseAds::Close();
}

void HouseAdsOverlay::PressSkip() {
    houseads::HouseAds::Skip();
}

void HouseAdsOverlay::PressCall() {
    const houseads::Screen now = houseads::HouseAds::screen();
    // On a video the call counts only once it has been watched; on the poster it counts at once.
    if (now.showing != houseads::Showing::interstitial && !now.watched) return;
    const std::string url = houseads::HouseAds::settings().clickUrl;
    houseads::HouseAds::ClickAd();
    // The click is reported even when there is no link to open.
    if (!url.empty()) Application::OpenURL(url);
}

}  // namespace qv
