/*
 * Runs two load-and-show cycles, one for interstitials and one for rewarded videos, each with its
 * own state and auto-show flag. A request starts a load, the SDK's event moves the state to Loaded
 * or Error, and showing returns it to None. Update advances the SDK, and the handlers set up in
 * Start and AttachInterstitialEvents bring its events back here. For videos, callBack carries the
 * outcome to whoever asked last.
 */
#include "game/services/ADSController.h"

#include "engine/core/Time.h"
#include "game/services/DebugLog.h"

namespace qv {

namespace {

Ref<ADSController>& Current() {
    static Ref<ADSController> current;
    return current;
}

// The SDK may outlive the component; its handlers reach it only while it exists.
template <class F>
auto Guarded(const Ref<ADSController>& self, F f) {
    return [self, f](auto&&... args) {
        if (ADSController* c = self.get()) (c->*f)(args...);
    };
}

// The handler keeps the bare pointer, so the line must outlive it; string literals do.
std::function<void()> LogOnly(const char* line) {
    return [line] { DebugLog::Write(line); };
}

}  // namespace

ADSController* ADSController::Instance() {
    return Current().get();
}

bool ADSController::IsShowing() {
    return houseads::HouseAds::screen().showing != houseads::Showing::none;
}

void ADSController::Awake() {
    Current() = this;
}

void ADSController::Start() {
    // The video object is one shared instance, so its handlers are attached once here, while each
    // new interstitial needs its own.
    rewardBasedVideo = &houseads::RewardBasedVideoAd::Instance();
    const Ref<ADSController> self(this);
    houseads::RewardBasedVideoAd& v = *rewardBasedVideo;
    v.OnAdLoaded = Guarded(self, &ADSController::HandleRewardLoaded);
    v.OnAdFailedToLoad = [self](const std::string& message) {
        if (ADSController* c = self.get()) c->HandleRewardFailed(message);
    };
    v.OnAdOpening = LogOnly("Reward Based Video: Đã mở");
    v.OnAdStarted = LogOnly("Reward Based Video: Đã bắt đầu chạy");
    v.OnAdRewarded = [self](const houseads::Reward&) {
        if (ADSController* c = self.get()) c->HandleRewarded();
    };
    v.OnAdClosed = LogOnly("Reward Based Video: Đã đóng");
    v.OnAdLeavingApplication = LogOnly("Reward Based Video: Rời khỏi ứng dụng");
}

void ADSController::Update() {
    houseads::HouseAds::Update(Time::unscaledDeltaTime());
}

void ADSController::OnDestroy() {
    // If a newer component has already taken the place in its Awake, the older one must not clear
    // it.
    if (Current().get() == this) Current() = nullptr;
}

// ------------------------------------------------------------ interstitial

void ADSController::AttachInterstitialEvents() {
    const Ref<ADSController> self(this);
    houseads::InterstitialAd& ad = *interstitial;
    ad.OnAdLoaded = Guarded(self, &ADSController::HandleInterstitialLoaded);
    ad.OnAdFailedToLoad = [self](const std::string& message) {
        if (ADSController* c = self.get()) c->HandleInterstitialFailed(message);
    };
    ad.OnAdOpening = LogOnly("Interstitial: Đã show");
    ad.OnAdClosed = LogOnly("Interstitial: Đã đóng");
    ad.OnAdLeavingApplication = LogOnly("Interstitial: Rời khỏi ứng dụng");
}

// While a load is running, a request changes just the auto-show flag, and the latest one wins: a
// preload with false followed by a request with true shows the ad as soon as it loads, and the
// reverse order keeps it waiting.
void ADSController::RequestInterstitial(bool autoShow) {
    if (interstitialState == AdsState::Loaded && autoShow) {
        if (interstitial && interstitial->IsLoaded()) {
            interstitial->Show();
            interstitialAutoShow = false;
            interstitialState = AdsState::None;
        }
        return;
    }
    if (interstitialState != AdsState::Loading) {
        // One that has loaded and waits to be shown is kept.
        if (!interstitial || !interstitial->IsLoaded()) {
            interstitial = std::make_shared<houseads::InterstitialAd>(InterstitialId());
            // The handlers belong to the ad object just created, and they are attached before
            // LoadAd so that its events find them.
            AttachInterstitialEvents();
            interstitial->LoadAd(adRequest);
            interstitialState = AdsState::Loading;
        }
    }
    interstitialAutoShow = autoShow;
}

// Does nothing when no ad is ready; the state and the auto-show flag then stay as they were.
void ADSController::ShowInterstitial() {
    if (!interstitial || !interstitial->IsLoaded()) return;
    interstitial->Show();
    interstitialAutoShow = false;
    interstitialState = AdsState::None;
}

void ADSController::HandleInterstitialLoaded() {
    DebugLog::Write("Interstitial: Đã load xong");
    // Set before showing, because ShowInterstitial puts the state back to None; in the other order
    // a shown ad would still count as Loaded.
    interstitialState = AdsState::Loaded;
    if (interstitialAutoShow) ShowInterstitial();
}

void ADSController::HandleInterstitialFailed(const std::string& /*message*/) {
    DebugLog::Write("Interstitial: Load lỗi");
    // Error is not Loading, so the next request may load again; nothing retries by itself here.
    interstitialState = AdsState::Error;
}

// ------------------------------------------------------------ rewarded video

void ADSController::RequestRewardBasedVideo(bool autoShow, std::function<void(bool)> handler) {
    // Replaced even while a load is running, so an earlier caller gets no answer once a second one
    // has asked.
    callBack = std::move(handler);
    // A video shown straight from here involves no load, so this caller does not get the false
    // that a finished load brings.
    if (rewardState == AdsState::Loaded && autoShow) {
        ShowRewardBasedVideo();
        return;
    }
    if (rewardState != AdsState::Loading) {
        if (!rewardBasedVideo) rewardBasedVideo = &houseads::RewardBasedVideoAd::Instance();
        rewardBasedVideo->LoadAd(adRequest, RewardId());
        rewardState = AdsState::Loading;
    }
    rewardVideoAutoShow = autoShow;
}

void ADSController::ShowRewardBasedVideo() {
    if (!rewardBasedVideo || !rewardBasedVideo->IsLoaded()) return;
    rewardBasedVideo->Show();
    rewardState = AdsState::None;
    rewardVideoAutoShow = false;
}

void ADSController::AnswerCaller(bool rewarded) {
    // The caller may start another request from its handler; keep this one alive meanwhile.
    const std::function<void(bool)> handler = callBack;
    if (handler) handler(rewarded);
}

// The caller hears false here and, if the video is watched, true later, so false alone does not
// mean failure. The flag is read after the answer: a handler that requests with autoShow true
// shows the video at once, which clears the flag and prevents a second show.
void ADSController::HandleRewardLoaded() {
    DebugLog::Write("Reward Based Video: Đã load xong");
    rewardState = AdsState::Loaded;
    AnswerCaller(false);
    if (rewardVideoAutoShow) ShowRewardBasedVideo();
}

void ADSController::HandleRewardFailed(const std::string& /*message*/) {
    DebugLog::Write("Reward Based Video: Load lỗi");
    // Set before the answer, so a handler that asks again starts a new load; with the state still
    // Loading its request would only change the flag.
    rewardState = AdsState::Error;
    AnswerCaller(false);
}

// The one path that answers true, so rewards should hang on this answer and not on the video
// opening or closing.
void ADSController::HandleRewarded() {
    DebugLog::Write("Reward Based Video: Đã xem hoàn thành = Xử lý trả thưởng");
    AnswerCaller(true);
}

}  // namespace qv
