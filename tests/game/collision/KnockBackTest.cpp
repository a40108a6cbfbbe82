// Stumbles in real physics: the bounce back to the lane, what the hero meets on
// the way back, and the fall when the hero runs off the end of a roof.
#include "tests/game/collision/CollisionFixture.h"

namespace qv::test {
namespace {

class KnockBack : public CollisionTest {
protected:
    // A train standing in the left lane, alongside the hero.
    GameObject* TrainLeft(float y = 0) {
        return Obstacle("TrainLeft", {-5, y, 0}, {4.2f, 5.6f, 40});
    }
    // Lets the hero settle on what is under it.
    void Settle() { Frames(0.3f); }
};

TEST_F(KnockBack, SteeringIntoATrainSideBouncesBackToTheLane) {
    TrainLeft();
    Settle();
    hero->MoveLeft(false);
    ASSERT_TRUE(FramesUntil([&] { return !hero->doneBackHero; }, 1))
        << "the train's side was not hit";
    EXPECT_EQ(hero->typeCollider, TypeCollider::left);
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_EQ(Modules::speedAddMoreUse, 0.0f) << "the track waits for the bounce";
    EXPECT_LT(heroObject->transform().position().x, -1.9f) << "bounced off the train's side";

    ASSERT_TRUE(FramesUntil([&] { return hero->doneBackHero; }, 1));
    const Vector3 p = heroObject->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-4f);
    EXPECT_NEAR(p.z, 0, 1e-4f);
    EXPECT_EQ(hero->numberLaneOld, 0);
    EXPECT_EQ(Modules::speedAddMoreUse, 1.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    // Looking back over the shoulder at the guard.
    EXPECT_TRUE(hero->mesAniRunNow == TypeAniRun::seeSideLeft ||
                hero->mesAniRunNow == TypeAniRun::seeSideRight);
    // The guard drops back after a while.
    Frames(static_cast<float>(Modules::timeFarEnemy));
    EXPECT_EQ(Modules::distanceEnemy, 2);
}

TEST_F(KnockBack, BouncingBackIntoAnObstacleIsTheBackSceneCrash) {
    SaveMeBox();
    TrainLeft();
    // In the lane the hero bounces back to, a box the physics does not push the
    // hero out of (a trigger): only the knock-back's own check can find it.
    GameObject* intruder = Obstacle("Intruder", {0, 0, 0}, {2, 3, 2});
    intruder->GetComponent<BoxCollider>()->isTrigger = true;
    Obstacle("FarAhead", {0, 0, 60}, {2, 3, 2});
    Settle();
    hero->MoveLeft(false);
    ASSERT_TRUE(FramesUntil([&] { return !hero->doneBackHero; }, 1));
    EXPECT_EQ(hero->typeCollider, TypeCollider::left);
    EXPECT_EQ(hero->listCollCheck.size(), 2u)
        << "the train and the intruder, not what is far ahead";

    ASSERT_TRUE(FramesUntil([&] { return Modules::statusGame != StatusGame::play; }, 1));
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(hero->statusHero, StatusHero::fallB);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::dieBackScene);
    EXPECT_FALSE(hero->mesStartBack);
    EXPECT_TRUE(hero->IsInvoking("ShowBoxSaveMe"));
    const float x = heroObject->transform().position().x;
    EXPECT_LT(x, 0);
    Frames(0.5f);
    EXPECT_EQ(heroObject->transform().position().x, x) << "the hero stays where it ran in";
}

TEST_F(KnockBack, WhatTheHeroStandsOnIsNoObstacleItWasPushedInto) {
    // On a roof next to a taller wagon: the hero's feet rest exactly on the roof.
    Obstacle("Roof", {0, 0, 0}, {4.2f, 5.6f, 40});
    Obstacle("Tall", {-5, 0, 0}, {4.2f, 8, 40});
    Place(0, 5.8f);
    Falling();
    ASSERT_TRUE(FramesUntil([&] { return !hero->checkFalling; }, 1)) << "no landing on the roof";
    Settle();
    ASSERT_NEAR(heroObject->transform().position().y, 5.6f, 0.01f);
    hero->MoveLeft(false);
    ASSERT_TRUE(FramesUntil([&] { return !hero->doneBackHero; }, 1));
    ASSERT_TRUE(FramesUntil([&] { return hero->doneBackHero; }, 1));
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_NEAR(heroObject->transform().position().x, 0, 1e-4f);
}

TEST_F(KnockBack, RunningOffTheEndOfARoofIsAFallThatLandsOnTheGround) {
    GameObject* roof = Obstacle("Roof", {0, 0, 0}, {4.2f, 5.6f, 10});
    Place(0, 6);
    Falling();
    ASSERT_TRUE(FramesUntil([&] { return !hero->checkFalling; }, 1));
    EXPECT_EQ(hero->checkEnterExitCol, roof->GetInstanceID());
    EXPECT_EQ(hero->statusHero, StatusHero::run);

    roof->AddComponent<TrackMover>();
    ASSERT_TRUE(FramesUntil([&] { return hero->checkFalling; }, 2)) << "no fall off the end";
    EXPECT_EQ(hero->statusHero, StatusHero::fall);
    EXPECT_GT(heroObject->transform().position().y, 5);
    ASSERT_TRUE(FramesUntil([&] { return !hero->checkFalling; }, 2)) << "no landing on the ground";
    EXPECT_NEAR(heroObject->transform().position().y, 0, 0.05f);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(KnockBack, LeavingAStepWithGroundJustBelowIsNoFall) {
    GameObject* step = Obstacle("Step", {0, 0, 20}, {3.9f, 0.7f, 4});
    Settle();
    hero->checkEnterExitCol = step->GetInstanceID();
    Leave(step);
    EXPECT_FALSE(hero->checkFalling);
    // Leaving anything else is not leaving the ground.
    hero->checkEnterExitCol = 0;
    Place(0, 8);
    Leave(step);
    EXPECT_FALSE(hero->checkFalling);
}

}  // namespace
}  // namespace qv::test
