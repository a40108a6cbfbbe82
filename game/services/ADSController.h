#pragma once
// The game's advertising: a full-screen interstitial shown at every second end
// of a run, and rewarded videos that pay the free keys, boards and doubled
// coins. One small state machine per kind over our house-ads SDK; the static
// Instance points at the component from its creation on. It also runs the
// SDK's clock, on unscaled time so advertisements keep going in a pause.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/services/AdsState.h"
#include "game/services/HouseAds.h"

namespace qv {

class ADSController : public Component {
    QV_COMPONENT(ADSController)
public:
    std::shared_ptr<houseads::InterstitialAd> interstitial;
    houseads::RewardBasedVideoAd* rewardBasedVideo = nullptr;
    houseads::AdRequest adRequest;
    // Ad unit ids per platform (settings); this build runs as the Android game.
    std::string interstitialAndroid = "house-interstitial-android";
    std::string interstitialIOS = "house-interstitial-ios";
    std::string rewardAndroid = "house-reward-android";
    std::string rewardIOS = "house-reward-ios";
    AdsState interstitialState = AdsState::None;
    AdsState rewardState = AdsState::None;
    bool interstitialAutoShow = false;
    bool rewardVideoAutoShow = false;
    std::function<void(bool)> callBack;

    template <class V>
    void Reflect(V& v) {
        v("interstitialAndroid", interstitialAndroid)("interstitialIOS", interstitialIOS)(
            "rewardAndroid", rewardAndroid)("rewardIOS", rewardIOS)(
            "interstitialState", interstitialState)("rewardState", rewardState)(
            "interstitialAutoShow", interstitialAutoShow)("rewardVideoAutoShow",
                                                          rewardVideoAutoShow);
    }

    static ADSController* Instance();
    // An advertisement covers the screen: pages leave the back key to it.
    static bool IsShowing();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void RequestInterstitial(bool autoShow);
    void ShowInterstitial();
    // callBack gets false when the video has loaded or failed, true once it was watched.
    void RequestRewardBasedVideo(bool autoShow, std::function<void(bool)> callBack);
    void ShowRewardBasedVideo();

    // The events, as the SDK delivers them.
    void HandleInterstitialLoaded();
    void HandleInterstitialFailed(const std::string& message);
    void HandleRewardLoaded();
    void HandleRewardFailed(const std::string& message);
    void HandleRewarded();

private:
    static bool RunsOnIOS() { return false; }
    const std::string& InterstitialId() const {
        return RunsOnIOS() ? interstitialIOS : interstitialAndroid;
    }
    const std::string& RewardId() const { return RunsOnIOS() ? rewardIOS : rewardAndroid; }
    void AttachInterstitialEvents();
    void AnswerCaller(bool rewarded);
};

}  // namespace qv
