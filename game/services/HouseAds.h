#pragma once
// Our own advertising SDK: house advertisements for the maker's other game.
// An interstitial is a full-screen poster with a close button; the rewarded
// video runs for a few seconds with a skip button and pays only when it is
// watched to its end. Loads take a set time and can be made to fail (tests,
// or a device without ads). The SDK keeps its own clock: the game calls
// HouseAds::Update once a frame on the main thread, and every event of every
// advertisement is delivered from there, one frame after what caused it.
//
// Engine-free: the game's advertising component wraps it, and a screen overlay
// draws whatever HouseAds::screen() says is showing.
#include <functional>
#include <string>

namespace qv::houseads {

// How an advertisement is asked for; house ads take no targeting options.
struct AdRequest {};

struct Reward {
    std::string type = "Reward";
    double amount = 1;
};

struct Settings {
    double loadSeconds = 1.5;  // from LoadAd to the loaded event
    bool failLoads = false;    // every load ends in the failed event
    std::string failMessage = "No fill";
    double videoSeconds = 5;         // length of the rewarded video
    double closeAfterSeconds = 1.5;  // the interstitial's close button appears after this
    std::string clickUrl;            // where the call to action leads (the overlay opens it)
};

enum class Showing { none, interstitial, video };

// What is on screen now.
struct Screen {
    Showing showing = Showing::none;
    double elapsed = 0;     // seconds on screen
    double length = 0;      // the video's length; 0 for a poster
    bool canClose = false;  // the close button is offered
    bool watched = false;   // the video has run to its end
};

class InterstitialAd {
public:
    explicit InterstitialAd(std::string unitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    // A loaded poster goes on screen and is used up; otherwise nothing happens.
    void Show();

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
    std::function<void()> OnAdLeavingApplication;

private:
    friend class HouseAds;
    std::string unitId_;
    int slot_;
};

class RewardBasedVideoAd {
public:
    // The SDK's one shared rewarded-video object.
    static RewardBasedVideoAd& Instance();
    RewardBasedVideoAd(const RewardBasedVideoAd&) = delete;
    RewardBasedVideoAd& operator=(const RewardBasedVideoAd&) = delete;

    void LoadAd(const AdRequest& request, const std::string& unitId);
    bool IsLoaded() const;
    void Show();

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdStarted;
    std::function<void(const Reward& reward)> OnAdRewarded;
    std::function<void()> OnAdClosed;
    std::function<void()> OnAdLeavingApplication;

private:
    friend class HouseAds;
    RewardBasedVideoAd() = default;
};

class HouseAds {
public:
    HouseAds() = delete;
    static Settings& settings();
    // Advances loads and the advertisement on screen, then delivers the events.
    static void Update(double seconds);
    static Screen screen();

    // The player's presses on the advertisement on screen.
    static void Close();    // the poster's close button, or the close of a watched video
    static void Skip();     // leaves a video before its end: no reward
    static void ClickAd();  // the call to action: the player leaves for the store

    static int loadsStarted();
    // Nothing loading, loaded or shown, default settings, no video handlers.
    static void Reset();
};

}  // namespace qv::houseads
