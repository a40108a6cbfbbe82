// Advertising over our house-ads SDK: one load for requests that overlap, an
// interstitial at every second end of a run, failures that recover at the next
// request, and the exact log lines.
#include <algorithm>

#include "game/services/ADSController.h"
#include "game/shop/ShopFixture.h"

namespace qv {
namespace {

using houseads::HouseAds;
using houseads::Showing;

// Runs an ADSController against the house-ads SDK. The tests adjust the SDK's shared settings,
// request an ad, let enough time pass for the load or the video, and then compare the controller's
// state, the SDK's screen, the callback answers and the debug log.
class AdsTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // The 0.5-second waits in the tests outlast this 0.3-second load, and a video needs 2
        // seconds to be watched through.
        HouseAds::settings().loadSeconds = 0.3;
        HouseAds::settings().videoSeconds = 2;
        ads = world->CreateObject("ADSController")->AddComponent<ADSController>();
        Frames(1);
    }
    // Counts whole lines that match exactly, so a changed letter or accent in a log text gives 0.
    static int Logged(const std::string& line) {
        const auto& lines = DebugLog::Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // The main page's reset before a run prepares an interstitial; it loads in time.
    void PrepareInterstitial() {
        ads->RequestInterstitial(false);
        RunFor(0.5);
    }

    ADSController* ads = nullptr;
};

TEST_F(AdsTest, TwoRewardedRequestsWhileLoadingIssueOneLoadAndTheSecondGetsTheResults) {
    std::vector<bool> first, second;
    ads->RequestRewardBasedVideo(true, [&first](bool r) { first.push_back(r); });
    Frames(2);
    EXPECT_EQ(ads->rewardState, AdsState::Loading);
    // This request takes over the load already under way: its callback replaces the waiting one,
    // which is why the first list stays empty below.
    ads->RequestRewardBasedVideo(true, [&second](bool r) { second.push_back(r); });
    EXPECT_EQ(HouseAds::loadsStarted(), 1);
    RunFor(0.5);
    EXPECT_EQ(HouseAds::screen().showing, Showing::video);
    EXPECT_EQ(ads->rewardState, AdsState::None);
    // The video began about 0.3 seconds after the first request and has run for some 0.2 seconds
    // already; 2.2 more take it past its 2-second length before the close.
    RunFor(2.2);
    HouseAds::Close();
    Frames(2);
    EXPECT_TRUE(first.empty());
    // A watched video answers false before true, so a receiver must not take the first false as
    // final.
    EXPECT_EQ(second, (std::vector<bool>{false, true}));
    EXPECT_EQ(Logged("Reward Based Video: Đã mở"), 1);
    EXPECT_EQ(HouseAds::loadsStarted(), 1);
}

TEST_F(AdsTest, AnInterstitialIsShownAtEverySecondEndOfARunOrAtEveryOneWhenSet) {
    const struct {
        int every;
        std::vector<bool> shown;
    } cases[] = {{2, {false, true, false, true}}, {1, {true, true, true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.every);
        Modules::timeShowInterstitial = c.every;
        // The counter would carry over from the previous case; at 0 the pattern begins with its
        // first run.
        Modules::runTimeShowInterstitial = 0;
        std::vector<bool> shown;
        for (size_t run = 0; run < c.shown.size(); ++run) {
            PrepareInterstitial();
            ASSERT_EQ(ads->interstitialState, AdsState::Loaded);
            Modules::CheckShowAds();
            shown.push_back(HouseAds::screen().showing == Showing::interstitial);
            // Waits 0.1 seconds beyond closeAfterSeconds, so the close does not come too early.
            RunFor(HouseAds::settings().closeAfterSeconds + 0.1);
            HouseAds::Close();
            Frames(2);
        }
        EXPECT_EQ(shown, c.shown);
    }
    // Two shows in the first case and three in the second make 5.
    EXPECT_EQ(Logged("Interstitial: Đã show"), 5);
    EXPECT_EQ(Logged("Interstitial: Đã đóng"), 5);
}

TEST_F(AdsTest, AnOccasionWithoutALoadedInterstitialStillCounts) {
    Modules::runTimeShowInterstitial = 1;
    // A 10-second load cannot finish before the check below. The counter starts at 1, so this
    // occasion is the due one: it returns to 0 with nothing on screen, and the chance is spent
    // rather than kept for the next run.
    HouseAds::settings().loadSeconds = 10;
    ads->RequestInterstitial(false);
    Modules::CheckShowAds();
    EXPECT_EQ(Modules::runTimeShowInterstitial, 0);
    EXPECT_EQ(HouseAds::screen().showing, Showing::none);
}

TEST_F(AdsTest, FailedLoadsAreLoggedAnsweredWithFalseAndLoadAgainAtTheNextRequest) {
    HouseAds::settings().failLoads = true;
    std::vector<bool> answers;
    ads->RequestInterstitial(false);
    ads->RequestRewardBasedVideo(true, [&answers](bool r) { answers.push_back(r); });
    RunFor(0.5);
    EXPECT_EQ(ads->interstitialState, AdsState::Error);
    EXPECT_EQ(ads->rewardState, AdsState::Error);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Logged("Interstitial: Load lỗi"), 1);
    EXPECT_EQ(Logged("Reward Based Video: Load lỗi"), 1);

    HouseAds::settings().failLoads = false;
    ads->RequestInterstitial(true);
    RunFor(0.5);
    EXPECT_EQ(HouseAds::screen().showing, Showing::interstitial);  // shown as soon as loaded
    EXPECT_EQ(Logged("Interstitial: Đã load xong"), 1);
    // The two failed loads and this one: the Error state does not block a new request.
    EXPECT_EQ(HouseAds::loadsStarted(), 3);
}

TEST_F(AdsTest, AWatchedVideoLogsEveryStepAndASkippedOneSendsNoTrue) {
    std::vector<bool> answers;
    ads->RequestRewardBasedVideo(true, [&answers](bool r) { answers.push_back(r); });
    RunFor(0.5);
    HouseAds::Skip();
    Frames(2);
    EXPECT_EQ(answers, std::vector<bool>{false});

    DebugLog::Clear();
    ads->RequestRewardBasedVideo(true, [&answers](bool r) { answers.push_back(r); });
    // Loading takes 0.3 seconds and the video 2, so at 2.6 the reward has been given and the ad is
    // still open.
    RunFor(2.6);
    HouseAds::ClickAd();  // the call to action once watched: leaving for the store
    Frames(2);
    // Both requests write to one list: the first false is from the skipped video, the false and
    // true after it from the watched one.
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
    const std::vector<std::string> expected{
        "Reward Based Video: Đã load xong",
        "Reward Based Video: Đã mở",
        "Reward Based Video: Đã bắt đầu chạy",
        "Reward Based Video: Đã xem hoàn thành = Xử lý trả thưởng",
        "Reward Based Video: Rời khỏi ứng dụng",
        "Reward Based Video: Đã đóng",
    };
    EXPECT_EQ(std::vector<std::string>(DebugLog::Lines().begin(), DebugLog::Lines().end()),
              expected);
}

}  // namespace
}  // namespace qv
