// The run-start buttons, the head-start lock and the first-run guide on the
// real main scene.
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "game/localization/AllLanguages.h"
#include "game/run/RunFixture.h"
#include "game/ui/ButtonItemBuy.h"

namespace qv {
namespace {

// Looks at the row of buttons under containButtonBuy. The helpers read the row as it stands at the
// call, so a test that waits for a button to leave has to ask again.
class RunStartButtonsTest : public RunFixture {
protected:
    // Inactive children are skipped, so a button that has closed drops out. The order is that of
    // the hierarchy, not of height or kind, so check codeItem before relying on an index when both
    // kinds are present.
    std::vector<ButtonItemBuy*> Buttons() {
        std::vector<ButtonItemBuy*> out;
        for (Transform* child : Modules::containButtonBuy->transform().children())
            if (child->gameObject()->activeSelf())
                if (auto* b = child->gameObject()->GetComponent<ButtonItemBuy>()) out.push_back(b);
        return out;
    }
    // Height within the row: 0 is the bottom place and 120 the one above it.
    static float Y(const ButtonItemBuy* b) { return b->transform().localPosition().y; }
    // The lock shows through its image being enabled, not through the object being active. A
    // button without an IconLock child counts as unlocked.
    static bool Locked(const ButtonItemBuy* b) {
        GameObject* lock = Modules::GetChildObject(b->gameObject(), "IconLock");
        return lock && lock->GetComponent<UIImage>()->enabled();
    }
};

TEST_F(RunStartButtonsTest, OnlyTheBoosterButtonWithoutHeadStartsAndItStandsAtTheBottom) {
    Launch();
    Modules::gameGuide = "NO";
    // The stock is set after Launch, which loads the saved one, and before the run starts and its
    // buttons appear.
    Modules::totalHeadStart = 0;
    Modules::totalScoreBooster = 2;
    StartRun();
    RunFor(0.5);
    std::vector<ButtonItemBuy*> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->codeItem, ButtonItemBuy::kScoreBooster);
    EXPECT_FLOAT_EQ(Y(buttons[0]), 0);
    EXPECT_EQ(
        Modules::GetChildObject(buttons[0]->gameObject(), "Number")->GetComponent<Text>()->text,
        "2");

    // Two presses spend both; the empty button closes itself.
    const int multiplier = Modules::xPointPlayer;
    // The stock goes from 2 to 1 to 0, and the multiplier rises by one with each press.
    TapObject(buttons[0]->gameObject());
    TapObject(buttons[0]->gameObject());
    EXPECT_EQ(Modules::totalScoreBooster, 0);
    EXPECT_EQ(Modules::xPointPlayer, multiplier + 2);
    RunFor(0.6);
    EXPECT_TRUE(Buttons().empty());
}

TEST_F(RunStartButtonsTest, WhenTheHeadStartLeavesTheBoosterAboveFallsIntoItsPlace) {
    Launch();
    Modules::gameGuide = "NO";
    Modules::totalHeadStart = 1;
    Modules::totalScoreBooster = 1;
    StartRun();
    RunFor(1.0);  // the street lets the head start go once the hero is running free
    std::vector<ButtonItemBuy*> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    // Tells the two apart by their code, since the order of the children is not taken for granted.
    ButtonItemBuy* head =
        buttons[0]->codeItem == ButtonItemBuy::kHeadStart ? buttons[0] : buttons[1];
    ButtonItemBuy* booster = head == buttons[0] ? buttons[1] : buttons[0];
    EXPECT_FLOAT_EQ(Y(head), 0);
    EXPECT_FLOAT_EQ(Y(booster), 120);

    Modules::SetAllowHoverbike(true);
    EXPECT_FALSE(Locked(head));
    TapObject(head->gameObject());
    EXPECT_EQ(Modules::totalHeadStart, 0);
    RunFor(1.5);
    ASSERT_EQ(Buttons().size(), 1u);
    // The booster moves down over several frames, so its resting height is compared with a
    // tolerance.
    EXPECT_NEAR(Y(booster), 0, 0.5f);
}

TEST_F(RunStartButtonsTest, TheLockFollowsTheAllowanceAndButtonsDoNothingOutsideARun) {
    Launch();
    Modules::gameGuide = "NO";
    Modules::totalHeadStart = 2;
    StartRun();
    ButtonItemBuy* head = Buttons().at(0);
    Modules::SetAllowHoverbike(false);
    EXPECT_TRUE(Locked(head));
    // Calls the handler directly instead of tapping, so it is the handler itself that must refuse
    // while the allowance is off.
    head->ClickButton();
    EXPECT_EQ(Modules::totalHeadStart, 2);
    Modules::SetAllowHoverbike(true);
    EXPECT_FALSE(Locked(head));
    // Already allowed: the buttons are left as they are.
    Modules::GetChildObject(head->gameObject(), "IconLock")
        ->GetComponent<UIImage>()
        ->SetEnabled(true);
    Modules::SetAllowHoverbike(true);
    EXPECT_TRUE(Locked(head));

    // The allowance is on again by now, so the status is what separates this press from one during
    // a run.
    Modules::statusGame = StatusGame::over;
    head->ClickButton();
    EXPECT_EQ(Modules::totalHeadStart, 2);
}

TEST_F(RunStartButtonsTest, TheGuideTakesTheHeadStartOnlyAtItsLastStepAndEndsForGood) {
    Launch();
    // The data directory is new, so the guide is still pending on the first launch.
    ASSERT_EQ(Modules::gameGuide, "YES");
    Modules::totalHeadStart = 3;
    StartRun();
    GameObject* guide = Modules::panelGameGuide;
    ASSERT_TRUE(Shown(guide));
    EXPECT_EQ(Child(guide, "TextGuide")->GetComponent<Text>()->text,
              AllLanguages::playSwipeLeft[0]);
    ButtonItemBuy* head = Buttons().at(0);
    // Granted up front so that the refusal at step 0 is down to the guide and not to the
    // allowance.
    Modules::allowUseHoverbike = true;
    head->ClickButton();
    EXPECT_EQ(Modules::totalHeadStart, 3);  // step 0: not yet

    // Jumps straight to the last step instead of making the swipes that lead there.
    Modules::stepGuide = 5;
    head->ClickButton();
    EXPECT_EQ(Modules::totalHeadStart, 2);
    EXPECT_EQ(Modules::gameGuide, "NO");
    EXPECT_EQ(Child(guide, "TextGuide")->GetComponent<Text>()->text,
              AllLanguages::playBeginMove[0]);
    RunFor(1.2);
    EXPECT_FALSE(Shown(guide));

    // Launch resets the shared state and reads the saved data, so the NO found here must have been
    // stored.
    Launch();
    EXPECT_EQ(Modules::gameGuide, "NO");
    StartRun();
    EXPECT_FALSE(Shown(Modules::panelGameGuide));
}

TEST_F(RunStartButtonsTest, AHeadStartUnderWayTakesNoSecondAndTheFlightStillEnds) {
    Launch();
    Modules::gameGuide = "NO";
    // With three in stock, a second one wrongly taken would show as 1 instead of 2.
    Modules::totalHeadStart = 3;
    StartRun();
    RunFor(1.0);
    Modules::SetAllowHoverbike(true);
    ButtonItemBuy* head = Buttons().at(0);
    head->ClickButton();
    Frames(3);  // a double tap, as a hurried thumb gives
    head->ClickButton();
    EXPECT_EQ(Modules::totalHeadStart, 2);
    EXPECT_TRUE(Modules::useCable);

    // The single flight lands on its own and the run goes on.
    ASSERT_TRUE(RunUntil([] { return !Modules::useCable; }, 30));
    EXPECT_NE(Modules::statusGame, StatusGame::menu);
    // With the flight over and the allowance on, a press counts again and the stock drops from 2
    // to 1.
    Modules::SetAllowHoverbike(true);
    head->ClickButton();
    EXPECT_EQ(Modules::totalHeadStart, 1);
}

}  // namespace
}  // namespace qv
