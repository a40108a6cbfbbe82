// The guard: the lag behind the hero's path, the approach and retreat with
// their sounds, the clips that mirror the hero's and the ones at the end.
#include "tests/game/collision/CollisionFixture.h"

namespace qv::test {
namespace {

// The hero here is only a path to follow: no body, no contacts.
class Chaser : public CollisionTest {
protected:
    // The base SetUp has to run first, because it creates the world and the hero that the two
    // lines after it need.
    void SetUp() override {
        CollisionTest::SetUp();
        heroObject->GetComponent<Rigidbody>()->isKinematic = true;
        guard = Guard();
    }
    // One physics step with the hero at x.
    void StepWithHeroAt(float x) {
        // The hero is placed before the step so that this step already sees the new position.
        // Stepping by the fixed delta makes one call one physics step, which is what the tests
        // count.
        Place(x);
        world.Step(world.time().fixedDeltaTime);
    }
    // Visibility is that of the guard's first child. The guard object itself stays active, so he
    // can still be on the move while this returns false.
    bool Shown() const { return guard->transform().children().front()->gameObject()->activeSelf(); }

    EnemyController* guard = nullptr;
};

TEST_F(Chaser, FollowsThePathExactlyTenStepsDeep) {
    // The step counts and the queue length below are written for a delay of ten, so any other
    // value ends the test here.
    ASSERT_EQ(guard->timeDelayFollow, 10);
    const float startX = guard->pointNewEnemy.x;
    const float offset = guard->detalPoint.x;
    for (int k = 1; k <= 15; ++k) {
        // Step 10 is the first to move the guard, to the hero's first position: 0.1 * (10 - 9) =
        // 0.1, less the offset. At step 15 it is 0.6 less the offset, and nine positions stay
        // queued because each new one pushes the oldest out.
        StepWithHeroAt(0.1f * k);
        if (k < 10) {
            EXPECT_EQ(guard->pointNewEnemy.x, startX) << "moved after " << k << " steps";
            EXPECT_EQ(guard->stepHero.size(), static_cast<size_t>(k));
        } else {
            // The oldest of the last ten positions, kept at the restart's distance.
            EXPECT_NEAR(guard->pointNewEnemy.x, 0.1f * (k - 9) - offset, 1e-4f) << "step " << k;
            EXPECT_EQ(guard->stepHero.size(), 9u);
        }
    }
    // After a crash he runs up right behind the hero, in the lane it crashed in.
    hero->oldPointBefore = {5, 0, 0};
    Modules::statusGame = StatusGame::over;
    // The hero stands at 3 but its lane is 5, so a guard still following the queue or the hero's
    // current position would miss the value expected here.
    StepWithHeroAt(3);
    EXPECT_NEAR(guard->pointNewEnemy.x, 5, 1e-4f);
}

TEST_F(Chaser, NothingIsRecordedWhileTimeStandsStill) {
    for (int k = 1; k <= 4; ++k) StepWithHeroAt(0.1f * k);
    const Vector3 at = guard->transform().position();
    Time::setTimeScale(0);
    // Were these steps recorded, the position 2 would fill the queue and replace the path from
    // before the pause.
    for (int k = 0; k < 30; ++k) StepWithHeroAt(2);
    EXPECT_EQ(guard->stepHero.size(), 4u);
    EXPECT_EQ(guard->transform().position(), at);
    Time::setTimeScale(1);
    // Four positions from before the pause and six more make ten, so the guard is due at the very
    // first one, 0.1.
    for (int k = 5; k <= 10; ++k) StepWithHeroAt(0.1f * k);
    EXPECT_NEAR(guard->pointNewEnemy.x, 0.1f - guard->detalPoint.x, 1e-4f)
        << "the lag survived the pause";
}

TEST_F(Chaser, DropsBackOutOfSightAndComesUpCloseWithTheirSounds) {
    ASSERT_EQ(Modules::distanceEnemy, 2);
    Frames(0.5f);  // settled far behind, the restart's sound over
    EXPECT_FALSE(Shown());
    Modules::distanceEnemy = 1;
    world.Step(kFrame);
    EXPECT_TRUE(Sounded(Modules::audioPoNear));
    EXPECT_TRUE(Shown()) << "shown as soon as he comes";
    // mesMoveNearFar stays set while he runs up or drops back, so its clearing marks the arrival.
    ASSERT_TRUE(FramesUntil([&] { return !guard->mesMoveNearFar; }, 3));
    EXPECT_NEAR(guard->transform().position().z, guard->pointZNear, 1e-4f);

    // The first call takes the distance from 1 to 2, and the second must leave it there.
    hero->UpdateFarEnemy();
    hero->UpdateFarEnemy();
    EXPECT_EQ(Modules::distanceEnemy, 2) << "never further than far";
    world.Step(kFrame);
    EXPECT_TRUE(Sounded(Modules::audioPoFar));
    EXPECT_TRUE(Shown()) << "seen running back";
    ASSERT_TRUE(FramesUntil([&] { return !guard->mesMoveNearFar; }, 3));
    EXPECT_NEAR(guard->transform().position().z, guard->pointZFar, 1e-4f);
    EXPECT_FALSE(Shown()) << "hidden on arrival";
}

TEST_F(Chaser, SilentWhenToldSoAndNeverShownOnTheBonusRoad) {
    Frames(0.5f);  // the restart sound is over
    // The two switches are independent: playAudio mutes the approach and useBonus hides him, while
    // the approach itself goes on.
    guard->playAudio = false;
    Modules::useBonus = true;
    Modules::distanceEnemy = 1;
    world.Step(kFrame);
    EXPECT_FALSE(Sounded(Modules::audioPoNear));
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(guard->mesMoveNearFar) << "he still comes up";
}

TEST_F(Chaser, MirrorsTheHerosJumpTenStepsLater) {
    Frames(0.5f);
    ASSERT_TRUE(guard->aniEnemy->IsPlaying(guard->aniRun->name()));
    hero->statusHero = StatusHero::jump;
    // Nine steps are one short of the delay, so the jump is recorded but not yet played. The
    // frames that follow carry it past the tenth step.
    for (int k = 1; k < 10; ++k) StepWithHeroAt(0);
    EXPECT_FALSE(guard->aniEnemy->IsPlaying(guard->aniJump->name()));
    Frames(0.2f);
    EXPECT_TRUE(guard->aniEnemy->IsPlaying(guard->aniJump->name()));
    hero->statusHero = StatusHero::run;
    Frames(0.5f);
    EXPECT_TRUE(guard->aniEnemy->IsPlaying(guard->aniRun->name()));
}

TEST_F(Chaser, EndOfTheRunClipFollowsHowTheHeroFell) {
    struct Case {
        StatusHero hero;
        const AnimationClipRef* clip;  // none: nothing new plays
    };
    const Case cases[] = {{StatusHero::fallC, &guard->aniAttack},
                          {StatusHero::fallB, &guard->aniStan},
                          {StatusHero::fallA, &guard->aniStan},
                          {StatusHero::run, nullptr}};
    for (const Case& c : cases) {
        // Each case needs a fresh start, since the one before leaves overGame set and an end clip
        // playing. The hero's status is set before the game is over, because the guard picks his
        // clip from it in the step that follows.
        Modules::statusGame = StatusGame::play;
        guard->ReStart(false);
        hero->statusHero = c.hero;
        Modules::statusGame = StatusGame::over;
        world.Step(kFrame);
        if (c.clip) {
            EXPECT_TRUE(guard->overGame);
            EXPECT_TRUE(guard->aniEnemy->IsPlaying((*c.clip)->name())) << static_cast<int>(c.hero);
        } else {
            EXPECT_FALSE(guard->overGame);
            EXPECT_TRUE(guard->aniEnemy->IsPlaying(guard->aniRun->name()));
        }
    }
}

TEST_F(Chaser, MenuClipReportsItsLength) {
    const float length = guard->CallAniMenu(guard->aniIdleStart, 2);
    // The second argument is the playing speed: at 2 the clip takes half its length. A missing
    // clip gives 0.
    EXPECT_NEAR(length, guard->aniIdleStart->length() / 2, 1e-5f);
    EXPECT_TRUE(guard->aniEnemy->IsPlaying(guard->aniIdleStart->name()));
    EXPECT_EQ(guard->CallAniMenu(nullptr, 1), 0.0f);
}

}  // namespace
}  // namespace qv::test
