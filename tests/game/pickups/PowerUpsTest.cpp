// Power-ups on the hero: starting, combining, excluding and ending them, the
// timer panels they open and the models the hero wears for them.
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/hero/CheckUseSkis.h"
#include "game/localization/AllLanguages.h"
#include "game/pickups/PickupFixture.h"

namespace qv::test {
namespace {

using PowerUps = PickupTest;

TEST_F(PowerUps, MultiplierDoublesOnceABoosterAddsOneAndTheEndTakesOffOnlyItsShare) {
    // Both ends of the range are equal, so every run draws the same duration and the wait for the
    // end further down stays predictable.
    Modules::timeUseXPoint = {1, 1};
    hero->RunFunctionItem(TypeItems::xpoint, 0, false);
    EXPECT_EQ(Modules::xPointPlayer, 2);
    EXPECT_EQ(Popups(), std::vector<std::string>{"+1"});
    EXPECT_EQ(xText->text, "x1");  // the HUD follows 0.3 s later
    Frames(20);
    EXPECT_EQ(xText->text, "x2");
    EXPECT_TRUE(Popups().empty());

    // A score booster from the inventory during it; then a second multiplier,
    // which only restarts the timer.
    hero->RunFunctionItem(TypeItems::scoreBooster, 0, true);
    // The booster adds to the doubled value instead of doubling again: 1 x 2 = 2, then 2 + 1 = 3.
    EXPECT_EQ(Modules::xPointPlayer, 3);
    Frames(20);
    EXPECT_EQ(xText->text, "x3");
    ASSERT_EQ(Panels(TypeItems::xpoint).size(), 1u);
    PanelShowUseItem* panel = Panels(TypeItems::xpoint)[0];
    EXPECT_GT(panel->runTimeCool, 0);
    // Doubling again here would give 6. The value stays 3, the panel pointer is the same object,
    // and only its runTimeCool goes back to 0.
    hero->RunFunctionItem(TypeItems::xpoint, 0, false);
    EXPECT_EQ(Modules::xPointPlayer, 3);
    EXPECT_EQ(Panels(TypeItems::xpoint), std::vector<PanelShowUseItem*>{panel});
    EXPECT_EQ(panel->runTimeCool, 0);

    // The panel runs out and ends the multiplier: the booster's point stays.
    ASSERT_GT(Until([] { return !Modules::useXPoint; }, 200), 0);
    // The multiplier gives back the one point it added, so 3 - 1 = 2. Setting the value back to 1
    // would lose the booster's point.
    EXPECT_EQ(Modules::xPointPlayer, 2);
    EXPECT_EQ(xText->text, "x2");
}

TEST_F(PowerUps, ASecondMagnetKeepsOneModelAndDrawsANewDuration) {
    hero->RunFunctionItem(TypeItems::magnet, 0, false);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runMagnet);
    EXPECT_TRUE(hero->aniHero->IsPlaying("RunMagnet"));
    Frames(30);
    ASSERT_EQ(Panels(TypeItems::magnet).size(), 1u);
    PanelShowUseItem* panel = Panels(TypeItems::magnet)[0];
    hero->RunFunctionItem(TypeItems::magnet, 0, false);
    // One frame is enough to show the restart: after the 30 frames before it, runTimeCool may be
    // at most 1 again.
    Frames(1);
    EXPECT_EQ(Worn("Magnet"), 1);
    EXPECT_EQ(Panels(TypeItems::magnet), std::vector<PanelShowUseItem*>{panel});
    EXPECT_LE(panel->runTimeCool, 1);
    // totalTime counts fixed steps, not seconds, so the 5 to 10 s range is divided by the step.
    // With a step of 0.02 s the bounds would be 250 and 501; the extra 1 leaves room for rounding
    // up.
    const float step = Time::fixedDeltaTime();
    EXPECT_GE(panel->totalTime, static_cast<int>(5 / step));
    EXPECT_LE(panel->totalTime, static_cast<int>(10 / step) + 1);

    // Its panel's end takes the model off and the family back to running.
    panel->RemovePanel(true);
    Frames(30);
    // Passing true ends the power-up along with the panel, so the flag, the model and the
    // animation family are all checked.
    EXPECT_FALSE(Modules::useMagnet);
    EXPECT_EQ(Worn("Magnet"), 0);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
}

TEST_F(PowerUps, AJetpackDuringAHoverbikeRideTakesOverAtDoubleSpeed) {
    hero->RunFunctionItem(TypeItems::hoverbike, 0, false);
    Frames(20);
    EXPECT_TRUE(Modules::useCable);
    EXPECT_EQ(Worn("Cable"), 1);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 2);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runCable);
    EXPECT_GT(Position().y, 1);

    // The item's x of 5 also moves the hero: it selects lane 1, and lanes lie 5 units apart, hence
    // the x of 5 checked at the end.
    hero->RunFunctionItem(TypeItems::jetpack, 5, false);
    Frames(30);
    EXPECT_FALSE(Modules::useCable);
    EXPECT_TRUE(Modules::useRocket);
    EXPECT_EQ(Worn("Cable"), 0);
    EXPECT_EQ(Worn("Rocket"), 1);
    EXPECT_TRUE(Panels(TypeItems::hoverbike).empty());
    EXPECT_EQ(Panels(TypeItems::jetpack).size(), 1u);
    // The outgoing ride and the new one both use double speed. The value must come out as 2,
    // neither stacked to 4 nor left at 1 by the end of the hoverbike.
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 2);
    // The hit volume is twice its original width in flight; the trampoline test below checks that
    // it shrinks back.
    EXPECT_FLOAT_EQ(HitVolume().localScale().x, 2 * hero->originScaleX);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runRocket);
    EXPECT_EQ(hero->numberLaneNew, 1);
    EXPECT_FLOAT_EQ(Position().x, 5);
    EXPECT_EQ(Modules::distanceEnemy, 2);
}

TEST_F(PowerUps, ATrampolineDuringAJetpackRideEndsItAndJumpsAtNormalSpeed) {
    hero->RunFunctionItem(TypeItems::jetpack, 0, false);
    Frames(40);
    const float high = Position().y;
    // Makes sure the ride has really climbed, since the later check that the jump goes higher
    // compares against this height.
    ASSERT_GT(high, 3);

    hero->RunFunctionItem(TypeItems::trampoline, -5, false);
    // No frame has run since the call, so the flags, speed, hit volume and animation family must
    // all change inside it. The model and the panel are checked only after some frames.
    EXPECT_FALSE(Modules::useRocket);
    EXPECT_TRUE(Modules::useJumper);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1);
    EXPECT_FLOAT_EQ(HitVolume().localScale().x, hero->originScaleX);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runJumper);
    Frames(30);
    EXPECT_EQ(Worn("Rocket"), 0);
    EXPECT_TRUE(Panels(TypeItems::jetpack).empty());
    EXPECT_GT(Position().y, high);
    EXPECT_FLOAT_EQ(Position().x, -5);

    // The jump hangs at the top and comes down to run on.
    ASSERT_GT(UntilLanded(900), 0);
    EXPECT_FALSE(Modules::useJumper);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
}

TEST_F(PowerUps, FlightsEndWhenTheirFallBeginsAndTheBoardComesBack) {
    // A short fixed flight of 0.5 keeps the wait for the landing small.
    Modules::timeUseRocket = {0.5f, 0.5f};
    hero->UseSkis();
    Frames(60);
    ASSERT_EQ(hero->typeAniRun, TypeAniRun::runSkis);
    hero->RunFunctionItem(TypeItems::jetpack, 0, false);
    ASSERT_NE(hero->skisHide.get(), nullptr);
    // The board is only hidden for the flight, while useSkis stays true. That is what lets the
    // hero land back in runSkis instead of runNormal.
    EXPECT_FALSE(hero->skisHide->activeSelf());
    EXPECT_TRUE(Modules::useSkis);
    ASSERT_GT(UntilLanded(900), 0);
    EXPECT_FALSE(Modules::useRocket);
    EXPECT_EQ(Worn("Rocket"), 0);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runSkis);
    // typeAniRun holds the animation family, while mesAniRunNow can still be on another animation
    // of it, so the visible board is checked only once runSkis itself plays.
    Until([&] { return hero->mesAniRunNow == TypeAniRun::runSkis; });
    EXPECT_TRUE(hero->skisHide->activeSelf());
}

// The x is rounded first, and the lane changes only beyond 1 either way: 1.6 rounds to 2 and gives
// lane 1, -1.4 rounds to -1 and stays in lane 0, and -5 is held at lane -1. The tie 1.5 goes to 2,
// so to lane 1, while 0.5 ends in lane 0 whichever way it rounds.
TEST_F(PowerUps, LaneSnapFollowsTheNearestIntegerOfTheItemsX) {
    struct Case {
        float x;
        int lane;
    };
    for (Case c : {Case{-5, -1}, Case{-1.4f, 0}, Case{0.4f, 0}, Case{1.6f, 1}, Case{-1.6f, -1},
                   Case{1.5f, 1}, Case{0.5f, 0}, Case{-0.5f, 0}, Case{2.5f, 1}}) {
        // Starts off every lane and with a z of 0.7, so the check sees x set to lane x 5, y kept
        // at 2 and z brought to 0.
        hero->transform().SetPosition({3, 2, 0.7f});
        hero->SetLaneFollowItem(c.x);
        EXPECT_EQ(hero->numberLaneOld, c.lane) << c.x;
        EXPECT_EQ(hero->numberLaneNew, c.lane) << c.x;
        EXPECT_EQ(Position(), (Vector3{c.lane * 5.0f, 2, 0})) << c.x;
        // The remembered previous point has to move along with the hero, so that the snap doesn't
        // look like a movement made since then.
        EXPECT_EQ(hero->oldPointBefore, Position()) << c.x;
    }
}

TEST_F(PowerUps, TimerSlotsFillTheColumnsOrOnlyTheRightOneWhileAHeadStartIsOwned) {
    struct Case {
        int headStarts, boosters;
        std::vector<int> slots;
    };
    const TypeItems kinds[] = {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint};
    // Owning a head start or a score booster each leads to the odd slots only; with neither, the
    // slots fill in order from 0.
    for (const Case& c : {Case{0, 0, {0, 1, 2}}, Case{1, 0, {1, 3, 5}}, Case{0, 2, {1, 3, 5}}}) {
        for (Transform* child : Modules::containMesItems->transform().children())
            Destroy(child->gameObject());
        // Lets the destroyed panels of the previous case go before new ones look for free slots.
        Frames(1);
        Modules::totalHeadStart = c.headStarts;
        Modules::totalScoreBooster = c.boosters;
        // The order of the kinds decides the slots, so kinds[i] belongs to c.slots[i].
        for (TypeItems kind : kinds) Modules::SetPanelShowItem(kind, nullptr);
        for (size_t i = 0; i < 3; ++i) {
            ASSERT_EQ(Panels(kinds[i]).size(), 1u);
            const PanelShowUseItem* panel = Panels(kinds[i])[0];
            const int slot = c.slots[i];
            EXPECT_EQ(panel->numberSlot, slot) << c.headStarts << " " << i;
            const Vector3 at = panel->transform().localPosition();
            // Even slots form the left column and odd ones the right, with two slots to a row of
            // height 60. Slot 3 is right, row 1, at (250, 60); slot 5 is right, row 2, at (250,
            // 120).
            EXPECT_EQ(at, (Vector3{slot % 2 == 0 ? -490.0f : 250.0f, 60.0f * (slot / 2), 0}));
            // A find result of 0 means the name starts with the prefix, so a suffix added to a
            // copy doesn't matter.
            EXPECT_EQ(panel->gameObject()->name().find(slot % 2 == 0 ? "PanelShowEatItemsLeft"
                                                                     : "PanelShowEatItemsRight"),
                      0u);
        }
    }
    // A panel that closes lets the one above it fall into its row; the next
    // kind takes the lowest free slot.
    Panels(TypeItems::magnet)[0]->RemovePanel(false);
    Frames(30);
    EXPECT_EQ(Panels(TypeItems::xpoint)[0]->numberSlot, 3);
    Modules::SetPanelShowItem(TypeItems::jetpack, nullptr);
    EXPECT_EQ(Panels(TypeItems::jetpack)[0]->numberSlot, 5);
}

TEST_F(PowerUps, TheHoverboardTakesABoardFromTheInventory) {
    // The counts below rely on the fixture starting with five boards.
    ASSERT_EQ(Modules::totalSkis, 5);
    hero->UseSkis();
    EXPECT_TRUE(Modules::useSkis);
    EXPECT_EQ(Modules::totalSkis, 4);
    ASSERT_EQ(Panels(TypeItems::hoverboard).size(), 1u);
    const GameObject* number =
        Modules::GetChildObject(Panels(TypeItems::hoverboard)[0]->gameObject(), "Number");
    EXPECT_EQ(number->GetComponent<Text>()->text, "4");
    EXPECT_EQ(Worn("Skis"), 1);
    EXPECT_EQ(hero->skisNow->transform().parent()->gameObject()->name(), "BoardPoint");
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runSkis);
    // Riding begins with the callSkis animation and goes on to runSkis, although the family is
    // runSkis from the start.
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::callSkis);
    Until([&] { return hero->mesAniRunNow == TypeAniRun::runSkis; });
    EXPECT_TRUE(hero->aniHero->IsPlaying("RunSkis"));

    // Already riding: the double tap does nothing.
    hero->UseSkis();
    EXPECT_EQ(Modules::totalSkis, 4);
    EXPECT_EQ(Worn("Skis"), 1);
}

TEST_F(PowerUps, TheHoverboardIsRefusedWhenItCannotBeUsed) {
    struct Case {
        const char* what;
        void (*set)();
    };
    // Each entry spoils one condition while the others allow the ride, so a refusal can be put
    // down to that condition.
    const Case cases[] = {
        {"no board left", [] { Modules::totalSkis = 0; }},
        {"on the menu", [] { Modules::statusGame = StatusGame::menu; }},
        {"on the bonus road", [] { Modules::useBonus = true; }},
        {"in flight", [] { Modules::useCable = true; }},
        {"tutorial before its step", [] { Modules::gameGuide = "YES", Modules::stepGuide = 3; }},
    };
    for (const Case& c : cases) {
        // Undoes the previous entry; otherwise an earlier refusal could hide a condition that no
        // longer works.
        Modules::totalSkis = 5, Modules::statusGame = StatusGame::play, Modules::useBonus = false;
        Modules::useCable = false, Modules::gameGuide = "NO";
        c.set();
        // Read after set(), because the first entry changes the count itself: it must stay at 0,
        // not 5.
        const int before = Modules::totalSkis;
        hero->UseSkis();
        EXPECT_FALSE(Modules::useSkis) << c.what;
        EXPECT_EQ(Modules::totalSkis, before) << c.what;
        EXPECT_TRUE(Panels(TypeItems::hoverboard).empty()) << c.what;
    }
}

TEST_F(PowerUps, TheBoardAtTheTutorialsStepEndsTheTutorialWithoutHeadStarts) {
    GameObject* guide = world.CreateObject("PanelGameGuide");
    world.CreateObject("TextGuide", &guide->transform())->AddComponent<Text>();
    Modules::panelGameGuide = guide;
    Modules::gameGuide = "YES";
    // The board is refused at step 3, as the test above shows, and accepted at step 4.
    Modules::stepGuide = 4;
    // With no head start owned, using the board moves the step to 5 and ends the tutorial in the
    // same call.
    Modules::totalHeadStart = 0;
    hero->UseSkis();
    EXPECT_TRUE(Modules::useSkis);
    EXPECT_EQ(Modules::stepGuide, 5);
    EXPECT_EQ(Modules::gameGuide, "NO");
    EXPECT_EQ(Modules::GetChildObject(guide, "TextGuide")->GetComponent<Text>()->text,
              AllLanguages::playBeginMove[0]);
    // The guide stays up for a while with its closing text before it hides itself.
    Frames(65);
    EXPECT_FALSE(guide->activeSelf());
}

TEST_F(PowerUps, TheBonusRoadEntryEndsEveryPowerUp) {
    hero->UseSkis();
    for (TypeItems kind :
         {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint, TypeItems::jetpack})
        hero->RunFunctionItem(kind, 0, false);
    Frames(5);
    // Proves the multiplier was really running, so the later value of 1 means that it was taken
    // off.
    ASSERT_EQ(Modules::xPointPlayer, 2);
    hero->SetAniAddBonus();
    // Checked before another frame runs: the bonus entry has to clear the flags itself and can't
    // leave that to the panels.
    EXPECT_FALSE(Modules::useSkis || Modules::usePower || Modules::useMagnet ||
                 Modules::useXPoint || Modules::useRocket || Modules::useCable);
    EXPECT_EQ(Modules::xPointPlayer, 1);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1);
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runBonus);
    Frames(30);
    for (const char* model : {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket"})
        EXPECT_EQ(Worn(model), 0) << model;
    EXPECT_EQ(Modules::containMesItems->transform().childCount(), 0);
    // The panels' own ends found nothing left to undo.
    EXPECT_EQ(Modules::xPointPlayer, 1);
}

TEST_F(PowerUps, ResetBeforeAContinueTakesTheModelsAndTheMultiplierOff) {
    for (TypeItems kind : {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint})
        hero->RunFunctionItem(kind, 0, false);
    hero->UseSkis();
    // The method is reached by its name as a string, so a rename has to be carried over here by
    // hand.
    hero->SendMessage("ResetItemUse");
    Frames(1);
    for (const char* model : {"Skis", "ShoeLeft", "ShoeRight", "Magnet"})
        EXPECT_EQ(Worn(model), 0) << model;
    EXPECT_EQ(Modules::xPointPlayer, 1);
    EXPECT_EQ(xText->text, "x1");
}

TEST_F(PowerUps, TheHeadStartIsLockedUnderARoofButNotUnderACoin) {
    struct Case {
        const char* over;
        const char* layer;
        bool trigger;
        bool allowedBefore, allowedAfter;
    };
    // Apart from the bridge, each case starts with the opposite of its expected value, so
    // CheckCeintBlock has to write the flag to pass. The bridge starts locked and must not unlock
    // it.
    const Case cases[] = {
        {"open sky", nullptr, false, false, true},
        {"a train", "Kesh-Barrier", false, true, false},
        {"a bridge on Default", "Default", false, false, false},
        {"a coin", "Kesh-Item", true, false, true},
    };
    for (const Case& c : cases) {
        GameObject* roof = nullptr;
        if (c.layer) {
            roof = Slab("Roof", {0, 6, 0}, {3, 1, 3}, c.layer);
            roof->GetComponent<BoxCollider>()->isTrigger = c.trigger;
        }
        // Gives the new slab, and the removal of the previous one, time to take effect before the
        // check looks up.
        Frames(2);
        Modules::allowUseHoverbike = c.allowedBefore;
        hero->CheckCeintBlock();
        EXPECT_EQ(Modules::allowUseHoverbike, c.allowedAfter) << c.over;
        if (roof) Destroy(roof);
    }
}

TEST_F(PowerUps, TheBoardRidesOnTheBackWhileOwnedAndNotRidden) {
    auto* check = hero->gameObject()->AddComponent<CheckUseSkis>();
    check->boneControllSkis = Modules::GetChildObject(hero->gameObject(), "BoardPoint");
    GameObject* back = world.CreateObject("BoardBack", &hero->transform());
    // Starts hidden, so the component itself must switch it on.
    back->SetActive(false);
    check->meshShowSkis = back;
    Frames(2);
    EXPECT_TRUE(back->activeSelf());
    hero->UseSkis();
    Frames(2);
    EXPECT_FALSE(back->activeSelf());
    // Ending the ride leaves boards in the inventory, so the one on the back returns. Setting the
    // count to 0 hides it again even though nobody is riding.
    hero->RemoveSkisItem(true);
    Frames(2);
    EXPECT_TRUE(back->activeSelf());
    Modules::totalSkis = 0;
    Frames(2);
    EXPECT_FALSE(back->activeSelf());
}

}  // namespace
}  // namespace qv::test
