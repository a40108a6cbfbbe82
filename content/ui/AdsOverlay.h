#pragma once
// Draws what our house-ads SDK has on screen, above every page: the poster of
// an interstitial with its close button (a ring counts down until it appears)
// and the rewarded video with its progress, skip and, once watched, the reward
// banner and close button. Presses on it go to the SDK.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {

class GameObject;
class RawImage;
class RectTransform;
class Text;
class UIImage;

class HouseAdsOverlay : public Component {
    QV_COMPONENT(HouseAdsOverlay)
public:
    Ref<GameObject> interstitialPanel, videoPanel;
    Ref<GameObject> closePoster;  // the poster's close button
    Ref<UIImage> closeCountdown;  // fills while the close button is on its way
    Ref<GameObject> skipVideo, closeVideo, rewardBanner;
    Ref<UIImage> progressFill;
    Ref<Text> countdown;
    Ref<RawImage> farLayer, nearLayer;
    Ref<RectTransform> flyer;

    template <class V>
    void Reflect(V& v) {
        v("interstitialPanel", interstitialPanel)("videoPanel", videoPanel)(
            "closePoster", closePoster)("closeCountdown", closeCountdown)("skipVideo", skipVideo)(
            "closeVideo", closeVideo)("rewardBanner", rewardBanner)("progressFill", progressFill)(
            "countdown", countdown)("farLayer", farLayer)("nearLayer", nearLayer)("flyer", flyer);
    }

    void Start() override;
    void Update() override;  // the back key closes what may be closed
    void LateUpdate() override;

    void PressClose();
    void PressSkip();
    void PressCall();  // the call to action: the store page, outside the game
};

}  // namespace qv
