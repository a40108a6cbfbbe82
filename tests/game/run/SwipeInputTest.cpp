// Touches and keys during a run on the real main scene: which drag is which
// swipe, the thresholds from the sensitivity setting, the double tap, and the
// desktop keys that stand for them.
#include "engine/ui/Widgets.h"
#include "game/run/RunFixture.h"
#include "game/ui/MessageSetting.h"

namespace qv {
namespace {

class SwipeInputTest : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        Launch();
        Modules::gameGuide = "NO";
        StartRun();
    }
    // What a swipe did to the hero: -1/+1 a lane change, 2 a jump, -2 a roll, 0 nothing.
    int MoveOf(Vector2 delta) {
        HeroController* hero = Hero();
        const int lane = hero->numberLaneNew;
        SwipeBy(delta);
        int move = 0;
        if (hero->numberLaneNew != lane)
            move = hero->numberLaneNew - lane;
        else if (hero->mesStartJump)
            move = 2;
        else if (hero->isDown)
            move = -2;
        // Back to a calm run in the middle lane for the next case.
        RunFor(1.5);
        if (hero->numberLaneOld != 0) {
            SwipeBy({hero->numberLaneOld > 0 ? -150.0f : 150.0f, 0});
            RunFor(1.0);
        }
        return move;
    }
};

TEST_F(SwipeInputTest, DragDirectionPicksTheSwipeAndEqualDistancesAreVertical) {
    struct Case {
        Vector2 delta;
        int move;
    } cases[] = {
        {{-120, 0}, -1},    {{120, 30}, 1},  {{0, 120}, 2},
        {{20, -120}, -2},   {{100, 100}, 2},  // a tie goes to the vertical swipe
        {{-100, -100}, -2},
    };
    for (const Case& c : cases) EXPECT_EQ(MoveOf(c.delta), c.move) << c.delta.x << "," << c.delta.y;
}

TEST_F(SwipeInputTest, SensitivitySixtyGivesThresholdsOf48AndTheSliderMovesThem) {
    PageMainGame* page = Page();
    EXPECT_EQ(Modules::valueSensitivity, 60);
    EXPECT_FLOAT_EQ(page->minSwipeDistX, 48);
    EXPECT_FLOAT_EQ(page->minSwipeDistY, 48);
    // On a 480-pixel screen a drag must go beyond 48 pixels.
    EXPECT_EQ(MoveOf({-48, 0}), 0);
    EXPECT_EQ(MoveOf({-49.5f, 0}), -1);

    // The settings slider at 0.3: (50 - 30) / 5 = 4 more than the scene's 50.
    MessageSetting* setting = page->mesSetting->GetComponent<MessageSetting>();
    ASSERT_NE(setting, nullptr);
    setting->sliderSensitivity->SetValue(0.3f);
    EXPECT_EQ(Modules::valueSensitivity, 30);
    EXPECT_FLOAT_EQ(page->minSwipeDistX, 54);
    EXPECT_EQ(MoveOf({0, 53}), 0);
    EXPECT_EQ(MoveOf({0, 55}), 2);
}

TEST_F(SwipeInputTest, ASecondTapWithinAQuarterSecondAndTenPixelsIsADoubleTap) {
    // The double tap takes a hoverboard out.
    const int boards = Modules::totalSkis;
    ASSERT_GT(boards, 0);
    RunFor(1.0);
    Tap({200, 300});
    RunFor(0.3);
    Tap({200, 300});
    EXPECT_FALSE(Modules::useSkis) << "too late";

    RunFor(0.5);
    Tap({200, 300});
    Tap({215, 300});
    EXPECT_FALSE(Modules::useSkis) << "too far";
    // The window started again at the second tap.
    Tap({222, 302});
    EXPECT_TRUE(Modules::useSkis);
    EXPECT_EQ(Modules::totalSkis, boards - 1);
}

TEST_F(SwipeInputTest, KeysStandForTheSwipesTheDoubleTapAndTheBackKey) {
    HeroController* hero = Hero();
    const int boards = Modules::totalSkis;
    Key(Key::Left);
    EXPECT_EQ(hero->numberLaneNew, -1);
    RunFor(0.8);
    Key(Key::D);
    EXPECT_EQ(hero->numberLaneNew, 0);
    RunFor(0.8);
    Key(Key::W);
    EXPECT_TRUE(hero->mesStartJump);
    RunFor(1.5);
    Key(Key::Space);
    EXPECT_TRUE(Modules::useSkis);
    EXPECT_EQ(Modules::totalSkis, boards - 1);

    // The back key pauses; while the dialog is open the run keys do nothing.
    Key(Key::Escape);
    ASSERT_TRUE(Shown(Page()->mesPauseGame));
    Key(Key::Right);
    EXPECT_EQ(hero->numberLaneNew, 0);
    // Back again resumes through the countdown, and only one countdown runs.
    Key(Key::Escape);
    Key(Key::Escape);
    EXPECT_TRUE(Shown(Page()->mesCountTime));
    EXPECT_EQ(Page()->mesCountTime->transform().childCount(), 3);  // dimmer, text, one number
    RunFor(3.5);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(Shown(Page()->mesCountTime));
}

TEST_F(SwipeInputTest, EnterPlaysFromTheMenuAndBackOpensTheSettingsThere) {
    // Leave the run for the menu first.
    Key(Key::Escape);
    RunFor(0.4);
    TapObject(Child(Page()->mesPauseGame, "ButtonHome"));
    ASSERT_EQ(Modules::statusGame, StatusGame::menu);
    Key(Key::Escape);
    ASSERT_TRUE(Shown(Page()->mesSetting));
    Key(Key::Enter);  // a dialog is open: no run
    RunFor(0.5);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    Key(Key::Escape);
    RunFor(0.5);
    EXPECT_FALSE(Shown(Page()->mesSetting));
    Key(Key::Enter);
    EXPECT_TRUE(RunUntil([] { return Modules::statusGame == StatusGame::play; }, 15));
}

}  // namespace
}  // namespace qv
