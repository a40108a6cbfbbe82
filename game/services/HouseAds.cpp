/*
 * Runs a simulated ad service on a clock that moves only when HouseAds::Update is called. The ad
 * objects hold little themselves: each works through a numbered slot in one shared State, which
 * also keeps the settings, the event queue and the slot on screen. Loading, showing and closing
 * change that state at once but only queue their events. Update advances loads and the screen
 * time, queues what follows from them, and then runs the handlers. An ad must be loaded before it
 * can be shown, and one ad at most is on screen.
 */
#include "game/services/HouseAds.h"

#include <utility>
#include <vector>

namespace qv::houseads {

namespace {

enum class Phase { idle, loading, loaded };
enum class Event { loaded, failed, opening, started, rewarded, closed, leaving };

// Slot 0 is the shared video; interstitials take the others, reused once freed.
struct Slot {
    bool live = false;
    Showing kind = Showing::none;
    InterstitialAd* interstitial = nullptr;
    Phase phase = Phase::idle;
    double loadLeft = 0;
};

// Names its target by slot number, which Deliver turns into an object only when the event is
// handed out. The message is filled for failed loads and stays empty otherwise.
struct Queued {
    int slot;
    Event event;
    std::string message;
};

struct State {
    Settings settings;
    std::vector<Slot> slots{Slot{true, Showing::video, nullptr, Phase::idle, 0}};
    std::vector<Queued> queue;
    // -1 means a free screen. 0 is a real slot, the video, so tests compare with 0 by sign and not
    // by truth.
    int shown = -1;  // slot on screen
    double shownFor = 0;
    bool started = false, watched = false;
    int loadsStarted = 0;
};

// Built on first use. The InterstitialAd constructor calls this, so the state is complete before
// any such ad is and, at program exit, outlives ads with static storage.
State& S() {
    static State state;
    return state;
}

void Post(int slot, Event event, std::string message = {}) {
    S().queue.push_back({slot, event, std::move(message)});
}

// The count goes up before the id is checked, so a load that fails for an empty id is counted,
// while a call refused by the phase test is not.
void BeginLoad(int slot, const std::string& unitId) {
    State& s = S();
    Slot& ad = s.slots[slot];
    if (ad.phase != Phase::idle) return;  // a load under way, or one waiting to be shown
    ++s.loadsStarted;
    if (unitId.empty()) {
        // The phase stays idle here, so another load can be asked for at once; the failure itself
        // arrives through Update like other events.
        Post(slot, Event::failed, "no ad unit id");
        return;
    }
    ad.phase = Phase::loading;
    ad.loadLeft = s.settings.loadSeconds;
}

// Needs a loaded ad and a free screen. A refused call posts nothing, and an ad refused because
// another is showing stays loaded for a later try.
void BeginShow(int slot) {
    State& s = S();
    Slot& ad = s.slots[slot];
    if (ad.phase != Phase::loaded || s.shown >= 0) return;
    // Going idle at the start of the show, not at its end, lets the next load begin while this ad
    // is still on screen.
    ad.phase = Phase::idle;  // an advertisement is shown once
    s.shown = slot;
    s.shownFor = 0;
    s.started = s.watched = false;
    Post(slot, Event::opening);
}

// Leaving is posted before closed, so a click gives both events in that order. The screen is freed
// last because the posts still read the slot number from it.
void EndShow(Event last) {
    State& s = S();
    if (s.shown < 0) return;
    if (last == Event::leaving) Post(s.shown, Event::leaving);
    Post(s.shown, Event::closed);
    s.shown = -1;
}

// By value: a handler may replace or destroy the advertisement it belongs to.
template <class F, class... A>
void Call(F handler, A&&... args) {
    // An empty std::function throws when called, so events nobody listens to are skipped here.
    if (handler) handler(std::forward<A>(args)...);
}

void Deliver(const Queued& q) {
    State& s = S();
    // Runs at delivery, not at posting: an earlier handler in the same batch may have destroyed
    // the ad, and its slot then holds a null pointer.
    if (q.slot < 0 || q.slot >= static_cast<int>(s.slots.size()) || !s.slots[q.slot].live) return;
    if (q.slot == 0) {
        RewardBasedVideoAd& v = RewardBasedVideoAd::Instance();
        switch (q.event) {
            case Event::loaded:
                Call(v.OnAdLoaded);
                break;
            case Event::failed:
                Call(v.OnAdFailedToLoad, q.message);
                break;
            case Event::opening:
                Call(v.OnAdOpening);
                break;
            case Event::started:
                Call(v.OnAdStarted);
                break;
            case Event::rewarded:
                Call(v.OnAdRewarded, Reward{});
                break;
            case Event::closed:
                Call(v.OnAdClosed);
                break;
            case Event::leaving:
                Call(v.OnAdLeavingApplication);
                break;
        }
        return;
    }
    InterstitialAd& ad = *s.slots[q.slot].interstitial;
    switch (q.event) {
        case Event::loaded:
            Call(ad.OnAdLoaded);
            break;
        case Event::failed:
            Call(ad.OnAdFailedToLoad, q.message);
            break;
        case Event::opening:
            Call(ad.OnAdOpening);
            break;
        case Event::closed:
            Call(ad.OnAdClosed);
            break;
        case Event::leaving:
            Call(ad.OnAdLeavingApplication);
            break;
        // Started and rewarded land here; Update posts those two for slot 0 alone.
        default:
            break;
    }
}

}  // namespace

// ------------------------------------------------------------ interstitial

InterstitialAd::InterstitialAd(std::string unitId) : unitId_(std::move(unitId)) {
    State& s = S();
    slot_ = -1;
    // Starts at 1 because slot 0 belongs to the video. The search does not stop at the first hit,
    // so with slots 1 and 3 free the ad takes 3.
    for (size_t i = 1; i < s.slots.size(); ++i)
        if (!s.slots[i].live) slot_ = static_cast<int>(i);
    if (slot_ < 0) {
        slot_ = static_cast<int>(s.slots.size());
        s.slots.emplace_back();
    }
    // The slot keeps this object's address, which is why the class cannot be copied.
    s.slots[slot_] = Slot{true, Showing::interstitial, this, Phase::idle, 0};
}

// Destroying the ad on screen frees the screen without posting a closed event.
InterstitialAd::~InterstitialAd() {
    State& s = S();
    s.slots[slot_] = Slot{};
    if (s.shown == slot_) s.shown = -1;
}

void InterstitialAd::LoadAd(const AdRequest&) {
    BeginLoad(slot_, unitId_);
}

bool InterstitialAd::IsLoaded() const {
    return S().slots[slot_].phase == Phase::loaded;
}

void InterstitialAd::Show() {
    BeginShow(slot_);
}

// ------------------------------------------------------------ rewarded video

RewardBasedVideoAd& RewardBasedVideoAd::Instance() {
    static RewardBasedVideoAd video;
    return video;
}

void RewardBasedVideoAd::LoadAd(const AdRequest&, const std::string& unitId) {
    BeginLoad(0, unitId);
}

bool RewardBasedVideoAd::IsLoaded() const {
    return S().slots[0].phase == Phase::loaded;
}

void RewardBasedVideoAd::Show() {
    BeginShow(0);
}

// ------------------------------------------------------------ the SDK's clock and screen

Settings& HouseAds::settings() {
    return S().settings;
}

// Time moves first and handlers run last, so a load that ends in this call is reported in this
// call. A step of 0 still delivers what is queued.
void HouseAds::Update(double seconds) {
    State& s = S();
    // Written as a negated test so that NaN, which fails any comparison, becomes 0 along with
    // negative steps.
    if (!(seconds > 0)) seconds = 0;
    for (size_t i = 0; i < s.slots.size(); ++i) {
        Slot& ad = s.slots[i];
        if (!ad.live || ad.phase != Phase::loading) continue;
        ad.loadLeft -= seconds;
        // Reaching exactly 0 ends the load: 1.5 seconds in steps of 0.5 leaves 1.0, 0.5, 0, so the
        // third call finishes it.
        if (ad.loadLeft > 0) continue;
        // Read when the load ends, so changing the setting midway still decides the result.
        const bool fail = s.settings.failLoads;
        ad.phase = fail ? Phase::idle : Phase::loaded;
        Post(static_cast<int>(i), fail ? Event::failed : Event::loaded,
             fail ? s.settings.failMessage : std::string());
    }
    if (s.shown >= 0) {
        s.shownFor += seconds;
        if (s.shown == 0) {
            // The opening event was queued by BeginShow, so started follows it, in the same
            // delivery.
            if (!s.started) {
                s.started = true;
                Post(0, Event::started);
            }
            // The flag keeps the reward to one per showing. With a 5 second video and steps of 1,
            // the fifth call posts it, while the video is still on screen.
            if (!s.watched && s.shownFor >= s.settings.videoSeconds) {
                s.watched = true;
                Post(0, Event::rewarded);
            }
        }
    }
    // Handlers may ask for more (a load, a show); what they cause arrives next time.
    std::vector<Queued> due;
    // Swapping empties the queue before any handler runs, so posts made by handlers cannot disturb
    // the list being walked.
    due.swap(s.queue);
    for (const Queued& q : due) Deliver(q);
}

Screen HouseAds::screen() {
    const State& s = S();
    Screen out;
    if (s.shown < 0) return out;
    const bool video = s.shown == 0;
    out.showing = video ? Showing::video : Showing::interstitial;
    out.elapsed = s.shownFor;
    out.length = video ? s.settings.videoSeconds : 0;
    out.watched = video && s.watched;
    // A video can be closed once watched, a poster once its delay has passed; 1.5 seconds on
    // screen is enough for a delay of 1.5.
    out.canClose = video ? s.watched : s.shownFor >= s.settings.closeAfterSeconds;
    return out;
}

void HouseAds::Close() {
    if (screen().canClose) EndShow(Event::closed);
}

void HouseAds::Skip() {
    if (S().shown == 0 && !S().watched) EndShow(Event::closed);
}

void HouseAds::ClickAd() {
    const Screen now = screen();
    // A click on a video counts only after it has been watched, so leaving this way cannot cut off
    // the reward.
    if (now.showing == Showing::interstitial || now.watched) EndShow(Event::leaving);
}

int HouseAds::loadsStarted() {
    return S().loadsStarted;
}

void HouseAds::Reset() {
    State& s = S();
    s.settings = Settings{};
    s.queue.clear();
    s.shown = -1;
    s.shownFor = 0;
    s.started = s.watched = false;
    s.loadsStarted = 0;
    // Only phase and time are cleared. Live flags and ad pointers stay, so existing InterstitialAd
    // objects keep their slots, and also their handlers.
    for (Slot& slot : s.slots) {
        slot.phase = Phase::idle;
        slot.loadLeft = 0;
    }
    RewardBasedVideoAd& v = RewardBasedVideoAd::Instance();
    v.OnAdLoaded = nullptr;
    v.OnAdFailedToLoad = nullptr;
    v.OnAdOpening = v.OnAdStarted = v.OnAdClosed = v.OnAdLeavingApplication = nullptr;
    v.OnAdRewarded = nullptr;
}

}  // namespace qv::houseads
