// Jumps, the power jump's ceiling ray, falls and the roll.
#include <algorithm>

#include "game/bot/FeetForecast.h"
#include "tests/game/hero/HeroFixture.h"

namespace qv::test {
namespace {

// Height is in units above the take-off point and times are in seconds after it. A landedAfter of
// -1 means that no landing was seen.
struct Flight {
    float peak = 0, timeToPeak = 0, landedAfter = -1;
};

class HeroJump : public HeroTest {
protected:
    // Follows one jump from take-off to landing.
    Flight Measure() {
        // Call this straight after the take-off and before any frame has run, since the current
        // height becomes the zero point. The loop follows at most 119 frames, almost two seconds.
        Flight f;
        const float start = Position().y;
        for (int i = 1; i < 120; ++i) {
            world.Step(kFrame);
            const float y = Position().y - start;
            // The small margin keeps timeToPeak at the first frame that reaches the top, instead
            // of letting rounding noise push it later.
            if (y > f.peak + 1e-4f) {
                f.peak = y;
                f.timeToPeak = i * kFrame;
            }
            // A finished jump alone does not prove a landing, because a roll in the air also sets
            // doneJumpHero. The fall must be over and the feet back near the starting height too.
            if (hero->doneJumpHero && !hero->checkFalling && y < 0.05f) {
                f.landedAfter = i * kFrame;
                break;
            }
        }
        return f;
    }
};

TEST_F(HeroJump, ANormalJumpRisesFiveUnitsAndLandsAboutEightTenthsLater) {
    hero->MoveUp(false);
    EXPECT_EQ(hero->statusHero, StatusHero::jump);
    EXPECT_FALSE(body->useGravity);
    EXPECT_FALSE(body->isKinematic);
    // maxHeightJump is a world height, so it equals the jump height here only because the hero
    // takes off from 0.
    EXPECT_FLOAT_EQ(hero->maxHeightJump, hero->jumpNormalHeight);
    const Flight f = Measure();
    EXPECT_NEAR(f.peak, 5, 0.01f);
    EXPECT_NEAR(f.timeToPeak, 0.35f, 0.04f);
    EXPECT_NEAR(f.landedAfter, 0.8f, 0.1f);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_TRUE(body->useGravity);
}

// The hero's rise advances once a frame, so a forecast made at 60 frames/s is wrong in a
// window that runs at 25.
TEST_F(HeroJump, TheBotsFeetForecastFollowsTheRealFrameTime) {
    const float dt = 1.0f / 25.0f;
    const float ground = Position().y;
    hero->MoveUp(false);
    world.Step(dt);
    // The forecast is made one step after the take-off, and the loop below counts its time from
    // the same moment. The tolerance of 2.5 steps is 0.1 s at this frame time.
    const FeetForecast forecast = FeetForecast::Of(*hero, ground, dt);
    ASSERT_TRUE(forecast.inAir);
    float landed = -1;
    for (int i = 1; i < 60 && landed < 0; ++i) {
        world.Step(dt);
        if (hero->doneJumpHero && !hero->checkFalling && Position().y - ground < 0.05f)
            landed = i * dt;
    }
    ASSERT_GT(landed, 0);
    EXPECT_NEAR(forecast.land, landed, 2.5f * dt);
}

TEST_F(HeroJump, SneakersJumpHigherExceptUnderALowCeiling) {
    Modules::usePower = true;
    struct Case {
        float ceilingUnderside;  // above the feet; 0: no ceiling
        float height;
    };
    // With a power jump of 7 units the limit lies at 10.6. A ceiling at 11.1 leaves the full 7,
    // while one at 10.1 or at 2.5 brings the jump down to 5.
    const float reach = hero->jumpPowerHeight + 3.6f;
    for (Case c : {Case{0, 7}, Case{reach + 0.5f, 7}, Case{reach - 0.5f, 5}, Case{2.5f, 5}}) {
        GameObject* roof = nullptr;
        if (c.ceilingUnderside > 0)
            roof = Slab("Roof", {0, c.ceilingUnderside + 0.5f, 0}, {4, 1, 4}, "Kesh-Barrier");
        Frames(2);
        hero->JumpHero();
        EXPECT_FLOAT_EQ(hero->maxHeightJump - Position().y, c.height) << c.ceilingUnderside;
        // Only the chosen height matters, so the jump is dropped before a frame has run. The roof
        // is then removed and the hero settles, which gives the next case the same start.
        hero->ResetStatus();
        hero->SetRigibodyNormal();
        if (roof) Destroy(roof);
        Until([&] { return Position().y < 0.05f; });
        Frames(5);
    }
}

TEST_F(HeroJump, ASneakerJumpHangsLongerAtTheTopAndClearsSevenUnits) {
    Modules::usePower = true;
    hero->MoveUp(false);
    EXPECT_TRUE(hero->aniHero->state("JumpPower1")->wrapMode == WrapMode::Loop);
    const Flight f = Measure();
    EXPECT_NEAR(f.peak, 7, 0.01f);
    EXPECT_GT(f.landedAfter, 0.8f);
}

TEST_F(HeroJump, AJumpSwipeInTheAirIsQueuedAndJumpsAgainAfterLanding) {
    hero->MoveUp(true);
    Frames(5);
    hero->MoveUp(true);
    // Code 3 is a queued jump; the landing takes it out of the queue and starts it.
    EXPECT_EQ(hero->addMoreMove, 3);
    ASSERT_GT(UntilLanded(), 0);
    EXPECT_TRUE(hero->mesStartJump);  // the second jump took off at the landing
    EXPECT_EQ(hero->addMoreMove, 0);
    Frames(10);
    EXPECT_GT(Position().y, 1.0f);
}

TEST_F(HeroJump, AJumpDuringALaneChangeRisesWhileTheSidewaysMotionGoesOn) {
    hero->MoveRight(false);
    Frames(3);
    hero->MoveUp(false);
    // The lane change takes about 12 frames and the jump began after 3 of them, so the hero is
    // still rising on arrival.
    Until([&] { return hero->doneMoveLeftRight; });
    EXPECT_FLOAT_EQ(Position().x, 5);
    EXPECT_GT(Position().y, 1);
    EXPECT_TRUE(hero->mesStartJump);
    // In the air the side clip plays; on the ground the run clip goes on.
    hero->MoveLeft(false);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::moveNormalLeft);
}

TEST_F(HeroJump, ARollInTheAirDivesAtOnceAndEndsTheJump) {
    hero->MoveUp(false);
    Frames(12);
    ASSERT_TRUE(hero->mesStartJump);
    hero->MoveDown(false);
    EXPECT_TRUE(hero->isDown);
    EXPECT_TRUE(hero->doneJumpHero);
    EXPECT_FALSE(hero->mesStartJump);
    EXPECT_TRUE(body->useGravity);
    EXPECT_FLOAT_EQ(body->velocity.y, -20 * Modules::speedGame * hero->numSpeedAct);
    // Halving both the height and the centre pulls the volume down towards the feet instead of
    // shrinking it around its middle.
    EXPECT_FLOAT_EQ(HitVolume().localScale().y, hero->originScaleY * 0.5f);
    EXPECT_FLOAT_EQ(HitVolume().localPosition().y, hero->originPointY * 0.5f);
    EXPECT_EQ(hero->mesAniRunNow == TypeAniRun::downNormal, true);
}

TEST_F(HeroJump, ARollHalvesTheHitVolumeForTheLengthOfItsClip) {
    hero->MoveDown(false);
    ASSERT_TRUE(hero->isDown);
    const float clip =
        hero->aniHero->state("DownNormal1")->length() / hero->aniHero->state("DownNormal1")->speed;
    const float took = Until([&] { return !hero->isDown; });
    // Either of the two roll clips; both last 1.8 s at speed 3.
    EXPECT_NEAR(took, clip, 2 * kFrame);
    EXPECT_FLOAT_EQ(HitVolume().localScale().y, hero->originScaleY);
    EXPECT_FLOAT_EQ(HitVolume().localPosition().y, hero->originPointY);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
}

// The roof's top is at 5.5 + 0.5 = 6 and its edge at x = 2, so the lane at x = 5 is clear of it.
// The street is then within 6.5 of the feet but not within 5.5, and that distance makes it a fall.
TEST_F(HeroJump, RunningOffAnEdgeFalls) {
    // A roof slab; the hero walks off it sideways into the next lane, five above the street.
    Slab("Roof", {0, 5.5f, 0}, {4, 1, 40}, "Kesh-Barrier");
    hero->transform().SetPosition({0, 6.05f, 0});
    Frames(10);
    ASSERT_NEAR(Position().y, 6, 0.1f);
    hero->MoveRight(false);
    Until([&] { return hero->doneMoveLeftRight; });
    EXPECT_TRUE(hero->CheckNearGround(6.5f));
    EXPECT_FALSE(hero->CheckNearGround(5.5f));
    EXPECT_TRUE(hero->checkFalling);
    EXPECT_EQ(hero->statusHero, StatusHero::fall);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::fallNormal);
    Until([&] { return !hero->checkFalling; });
    EXPECT_NEAR(Position().y, 0, 0.05f);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
}

}  // namespace
}  // namespace qv::test
