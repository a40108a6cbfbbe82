// Lane changes, the one-move queue and leaving the world.
#include <algorithm>

#include "tests/game/hero/HeroFixture.h"

namespace qv::test {
namespace {

using HeroLanes = HeroTest;

TEST_F(HeroLanes, ALaneChangeTakesTheConfiguredTimeAndEndsExactlyOnTheLane) {
    const float expected = hero->moveLeftRight / (hero->numSpeedAct * hero->speedMoveLeftRight);
    EXPECT_NEAR(expected, 0.2f, 1e-4f);  // the characters' tuning

    struct Case {
        bool left;
        int lane;
    };
    for (Case c : {Case{true, -1}, Case{false, 0}, Case{false, 1}, Case{true, 0}}) {
        if (c.left)
            hero->MoveLeft(false);
        else
            hero->MoveRight(false);
        EXPECT_FALSE(hero->doneMoveLeftRight);
        const float took = Until([&] { return hero->doneMoveLeftRight; });
        EXPECT_NEAR(took, expected, kFrame * 1.01f) << "to lane " << c.lane;
        EXPECT_EQ(hero->numberLaneOld, c.lane);
        EXPECT_FLOAT_EQ(Position().x, c.lane * hero->moveLeftRight);
        EXPECT_FLOAT_EQ(Position().z, 0);
        EXPECT_FLOAT_EQ(hero->GetOldPoint().x, c.lane * hero->moveLeftRight);
    }
}

TEST_F(HeroLanes, ARightSwipeDuringALeftChangeRunsOnArrival) {
    hero->MoveLeft(true);
    Frames(3);
    hero->MoveRight(true);
    EXPECT_EQ(hero->addMoreMove, 2);
    Until([&] { return hero->numberLaneOld == -1; });
    // Arrived in the left lane and already on the way back.
    EXPECT_TRUE(hero->mesStartMove);
    EXPECT_EQ(hero->numberLaneNew, 0);
    EXPECT_EQ(hero->addMoreMove, 0);
    Until([&] { return hero->doneMoveLeftRight; });
    EXPECT_FLOAT_EQ(Position().x, 0);
}

TEST_F(HeroLanes, ASecondEarlySwipeReplacesTheFirst) {
    hero->MoveRight(false);
    Until([&] { return hero->doneMoveLeftRight; });
    ASSERT_EQ(hero->numberLaneOld, 1);

    hero->MoveLeft(true);
    Frames(2);
    hero->MoveLeft(true);
    hero->MoveRight(true);
    EXPECT_EQ(hero->addMoreMove, 2);
    float leftmost = Position().x;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        leftmost = std::min(leftmost, Position().x);
    }
    EXPECT_FLOAT_EQ(leftmost, 0);  // went back right, not on to the left
    EXPECT_EQ(hero->numberLaneOld, 1);
    EXPECT_FLOAT_EQ(Position().x, 5);
}

TEST_F(HeroLanes, AnEarlySwipeIsQueuedOnlyWhenTheCallerAsks) {
    hero->MoveLeft(true);
    hero->MoveRight(false);
    EXPECT_EQ(hero->addMoreMove, 0);
    Until([&] { return hero->doneMoveLeftRight; });
    Frames(5);
    EXPECT_EQ(hero->numberLaneOld, -1);
    EXPECT_TRUE(hero->doneMoveLeftRight);
}

TEST_F(HeroLanes, TheOuterWallIsOpenOnlyToAHeroThatCanBeKnockedBack) {
    hero->MoveLeft(false);
    Until([&] { return hero->doneMoveLeftRight; });
    ASSERT_EQ(hero->numberLaneOld, -1);

    bool* flags[] = {&Modules::useJumper, &Modules::useRocket, &Modules::useCable,
                     &Modules::useBonus};
    for (bool* flag : flags) {
        *flag = true;
        hero->MoveLeft(false);
        EXPECT_TRUE(hero->doneMoveLeftRight);
        *flag = false;
    }
    Modules::gameGuide = "YES";
    hero->MoveLeft(false);
    EXPECT_TRUE(hero->doneMoveLeftRight);
    Modules::gameGuide = "NO";

    // Running: it steers on towards lane -2, where the side of the track stops it.
    hero->MoveLeft(false);
    EXPECT_FALSE(hero->doneMoveLeftRight);
    EXPECT_EQ(hero->numberLaneNew, -2);
}

TEST_F(HeroLanes, MovesOutsidePlayAreIgnored) {
    for (StatusGame s :
         {StatusGame::menu, StatusGame::start, StatusGame::over, StatusGame::flyScene}) {
        Modules::statusGame = s;
        hero->MoveLeft(true);
        hero->MoveUp(true);
        hero->MoveDown(true);
        EXPECT_TRUE(hero->doneMoveLeftRight);
        EXPECT_TRUE(hero->doneJumpHero);
        EXPECT_FALSE(hero->isDown);
        EXPECT_EQ(hero->addMoreMove, 0);
    }
}

TEST_F(HeroLanes, LeavingTheWorldEndsTheRunAsACrashOnTheStreet) {
    struct Case {
        Vector3 at;
        bool ends;
    };
    // Nothing lies below the street, so a few units under it is already out of the world.
    for (Case c : {Case{{0, -5.5f, 0}, true}, Case{{0, -50.5f, 0}, true}, Case{{10.5f, 0, 0}, true},
                   Case{{-10.5f, 0, 0}, true}, Case{{-9.5f, -4.5f, 0}, false}}) {
        Modules::statusGame = StatusGame::play;
        Modules::startViewOnline = false;
        hero->ResetStatus();       // each case a hero running free, not still in the last crash
        body->isKinematic = true;  // keep the probe where it is put
        hero->transform().SetPosition(c.at);
        Frames(1);
        EXPECT_EQ(Modules::statusGame == StatusGame::over, c.ends) << c.at.x << "," << c.at.y;
        if (c.ends) {
            EXPECT_NEAR(hero->transform().position().y, 0, 0.01f) << c.at.y;
        }
    }
    // In a race it is a crash like any other (the room makes it a loss), back on a lane.
    Modules::statusGame = StatusGame::play;
    Modules::startViewOnline = true;
    hero->numberLaneNew = hero->numberLaneOld = -2;
    hero->transform().SetPosition({-12, 0, 0});
    Frames(1);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(hero->numberLaneNew, -1);
}

TEST_F(HeroLanes, AMenuModelHasNoBodyNoHitVolumeAndStandsStill) {
    hero->SetupShowMenu(2);
    Frames(1);
    EXPECT_EQ(hero->GetComponent<Rigidbody>(), nullptr);
    EXPECT_FALSE(hero->myCollider);
    const Vector3 at = Position();
    hero->transform().SetPosition({0, -80, 0});
    Frames(2);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);  // its update does nothing
    hero->transform().SetPosition(at);
    hero->CancelInvoke();
    hero->ReStart();  // not for a menu model
    EXPECT_FALSE(hero->IsInvoking());
}

}  // namespace
}  // namespace qv::test
