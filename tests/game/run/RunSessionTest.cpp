// Whole runs on the real main scene: tap to play, swipes, crashes, the save-me
// offer with its doubling price, the first-play bonus and the way to the
// result pages. Set QV_RUN_SHOTS to a directory (under a display) to keep
// screenshots of the session.
#include <cstdlib>

#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/localization/AllLanguages.h"
#include "game/run/RunFixture.h"

namespace qv {
namespace {

class RunSessionTest : public RunFixture {
protected:
    void LaunchForShots() {
        const char* dir = std::getenv("QV_RUN_SHOTS");
        shots_ = dir && *dir && std::getenv("DISPLAY") ? dir : "";
        Launch(!shots_.empty());
    }
    void Shot(const std::string& name) {
        if (shots_.empty()) return;
        Frames(1);
        EXPECT_TRUE(host_->SaveScreenshot(shots_ + "/" + name + ".png")) << name;
    }
    void TapSaveMe() { TapObject(Child(Modules::mesSaveMeBox, "ButtonSaveMe")); }
    // A press on the dimmed screen around the save-me card.
    void TapOutside() { Tap({240, 90}); }
    static std::string Label(const Ref<Text>& t) { return t ? t->text : "<none>"; }

    std::string shots_;
};

TEST_F(RunSessionTest, MenuTapSwipesCrashContinueCrashDeclineReachesTheResults) {
    LaunchForShots();
    Modules::totalKey = 1;
    Modules::gameGuide = "NO";
    Shot("menu");

    StartRun();
    EXPECT_TRUE(Shown(Page()->containUIPlay));
    EXPECT_FALSE(Shown(Page()->containUIMenu));
    HeroController* hero = Hero();
    ASSERT_NE(hero, nullptr);
    SwipeBy({-120, 0});
    RunFor(0.6);
    EXPECT_EQ(hero->numberLaneOld, -1);
    SwipeBy({120, 10});
    RunFor(0.6);
    EXPECT_EQ(hero->numberLaneOld, 0);
    SwipeBy({0, 140});
    EXPECT_TRUE(hero->mesStartJump || !hero->doneJumpHero);
    RunFor(1.2);
    Shot("run");

    Crash();
    MessageSaveMe* save = SaveMe();
    ASSERT_TRUE(save && save->mesShow);
    EXPECT_EQ(Label(save->textKey), "1");
    EXPECT_EQ(Label(save->totalTextKey), "1");
    RunFor(0.4);
    Shot("saveme");
    TapSaveMe();
    EXPECT_EQ(Modules::totalKey, 0);
    EXPECT_EQ(Modules::timeSaveMe, 1);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    RunFor(1.0);
    EXPECT_FALSE(Shown(Modules::mesSaveMeBox));  // closed by its animation

    Crash();
    EXPECT_EQ(Label(SaveMe()->textKey), "2");
    Modules::scorePlayer = 5000;  // a best: the run ends on the new-best page
    TapOutside();
    EXPECT_FALSE(Shown(Modules::mesSaveMeBox));
    // The very first run that is not continued pays the first-play bonus.
    ASSERT_TRUE(Shown(Modules::bonusFirstBox));
    RunFor(0.4);
    Shot("bonus");
    TapObject(Child(Modules::bonusFirstBox, "ButtonClose"));
    EXPECT_TRUE(Shown(Modules::containHighScore));
    EXPECT_FALSE(Shown(Modules::containMainGame));
    EXPECT_EQ(Modules::totalScore, 5000);
}

TEST_F(RunSessionTest, ContinuesCostOneTwoFourKeysAndTooFewKeysOpenTheBuyKeysDialog) {
    Launch();
    Modules::gameGuide = "NO";
    Modules::totalKey = 4;
    StartRun();
    for (const int cost : {1, 2}) {
        Crash();
        EXPECT_EQ(Label(SaveMe()->textKey), std::to_string(cost));
        TapSaveMe();
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
        RunFor(0.8);
    }
    EXPECT_EQ(Modules::totalKey, 1);

    // The third continue costs 4: the buy-keys dialog shows need and stock, no key is taken.
    Crash();
    EXPECT_EQ(Label(SaveMe()->textKey), "4");
    TapSaveMe();
    EXPECT_EQ(Modules::totalKey, 1);
    ASSERT_TRUE(Shown(Modules::mesNotEnoughKey));
    EXPECT_EQ(Label(Page()->textNeedKeys), AllLanguages::playKeyNeed[0] + " 4");
    EXPECT_EQ(Label(Page()->textTotalKeySave), "1");
    RunFor(0.4);

    // Keys found meanwhile (a free-keys reward) let "apply" buy the continue after all.
    Modules::totalKey = 5;
    TapObject(Child(Modules::mesNotEnoughKey, "ButtonApply"));
    EXPECT_EQ(Modules::totalKey, 1);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FALSE(Shown(Modules::mesNotEnoughKey));

    Crash();
    TapSaveMe();
    ASSERT_TRUE(Shown(Modules::mesNotEnoughKey));
    RunFor(0.4);
    Modules::bonusFirst = 1;
    TapObject(Child(Modules::mesNotEnoughKey, "ButtonCancel"));
    EXPECT_FALSE(Shown(Modules::mesNotEnoughKey));
    EXPECT_FALSE(Shown(Modules::containMainGame));
    EXPECT_EQ(Modules::totalKey, 1);
}

TEST_F(RunSessionTest, AnExpiredOfferPaysTheFirstPlayBonusOnceAndAPressAfterItDoesNothing) {
    Launch();
    Modules::gameGuide = "NO";
    Modules::totalKey = 3;
    const int coins = Modules::totalCoin;
    StartRun();
    Crash();
    RunFor(3.2);
    EXPECT_FALSE(Shown(Modules::mesSaveMeBox));
    EXPECT_EQ(Modules::totalKey, 3);
    ASSERT_TRUE(Shown(Modules::bonusFirstBox));
    EXPECT_EQ(Modules::bonusFirst, 1);
    EXPECT_EQ(Modules::totalCoin, coins + 5000);
    EXPECT_NE(std::find(Modules::listSkisUnlock.begin(), Modules::listSkisUnlock.end(), "002"),
              Modules::listSkisUnlock.end());
    // The offer is over: its handler does nothing any more.
    SaveMe()->ButtonSaveMeClick();
    EXPECT_EQ(Modules::totalKey, 3);
    RunFor(0.4);
    TapObject(Child(Modules::bonusFirstBox, "ButtonClose"));
    EXPECT_FALSE(Shown(Modules::containMainGame));
    const int banked = Modules::totalCoin;

    // The next launch keeps the bonus paid; the next expiry goes straight on.
    Launch();
    EXPECT_EQ(Modules::bonusFirst, 1);
    EXPECT_EQ(Modules::totalCoin, banked);
    Modules::gameGuide = "NO";
    StartRun();
    Crash();
    RunFor(3.2);
    EXPECT_FALSE(Shown(Modules::bonusFirstBox));
    EXPECT_FALSE(Shown(Modules::containMainGame));
    EXPECT_EQ(Modules::totalCoin, banked + Modules::coinPlayer);
}

TEST_F(RunSessionTest, PauseStopsTimeAndTheCountdownResumesOnUnscaledTime) {
    Launch();
    Modules::gameGuide = "NO";
    StartRun();
    TapObject(Page()->buttonPause->gameObject());
    ASSERT_TRUE(Shown(Page()->mesPauseGame));
    EXPECT_EQ(Time::timeScale(), 0);
    const double before = world().time().time;
    RunFor(1.0);
    EXPECT_EQ(world().time().time, before);
    // Swipes while paused reach nobody: the dialog covers the run.
    const int lane = Hero()->numberLaneOld;
    SwipeBy({-120, 0});
    EXPECT_EQ(Hero()->numberLaneOld, lane);

    TapObject(Child(Page()->mesPauseGame, "ButtonResume"));
    ASSERT_TRUE(Shown(Page()->mesCountTime));
    RunFor(1.5);
    EXPECT_EQ(Time::timeScale(), 0);
    RunFor(2.0);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(Shown(Page()->mesCountTime));
    EXPECT_FALSE(Shown(Page()->mesPauseGame));
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(RunSessionTest, GoingHomeFromPauseKeepsANewBestAndTheCoins) {
    Launch();
    Modules::gameGuide = "NO";
    Modules::totalScore = 1000;
    const int coins = Modules::totalCoin;
    StartRun();
    Key(Key::Escape);  // the back key pauses a run
    ASSERT_TRUE(Shown(Page()->mesPauseGame));
    Modules::scorePlayer = 1200;
    Modules::coinPlayer = 37;
    RunFor(0.4);
    TapObject(Child(Page()->mesPauseGame, "ButtonHome"));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_TRUE(Shown(Page()->containUIMenu));
    EXPECT_FALSE(Shown(Page()->mesPauseGame));

    Launch();
    EXPECT_EQ(Modules::totalScore, 1200);
    EXPECT_EQ(Modules::totalCoin, coins + 37);
}

}  // namespace
}  // namespace qv
