// A short scripted run down the fixture street, swiping as a player would.
#include "tests/game/hero/HeroFixture.h"

namespace qv::test {
namespace {

using HeroRun = HeroTest;

TEST_F(HeroRun, ChangesLanesJumpsRollsAndFallsAsSwipedFromRestartToRestart) {
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_TRUE(hero->aniHero->IsPlaying("RunNormal"));
    EXPECT_FLOAT_EQ(hero->aniHero->state("RunNormal")->speed, Modules::maxSpeedAni);
    EXPECT_TRUE(hero->IsInvoking("UpdateFarEnemy"));
    EXPECT_TRUE(hero->IsInvoking("CheckCeintBlock"));

    // Left, and a right swipe given too early waits for the arrival.
    hero->MoveLeft(true);
    Frames(4);
    hero->MoveRight(true);
    Frames(30);
    EXPECT_EQ(hero->numberLaneOld, 0);
    EXPECT_FLOAT_EQ(Position().x, 0);

    // Jump, steer right in the air (a side lean), land running.
    hero->MoveUp(true);
    Frames(8);
    hero->MoveRight(true);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::moveNormalRight);
    ASSERT_GT(UntilLanded(), 0);
    EXPECT_FLOAT_EQ(Position().x, 5);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_TRUE(hero->CheckAniRunBasic());

    // Jump again and dive out of it with a roll; the roll then runs its course.
    hero->MoveUp(true);
    Frames(15);
    const float high = Position().y;
    hero->MoveDown(true);
    Frames(6);
    EXPECT_LT(Position().y, high - 1.5f);
    EXPECT_TRUE(hero->isDown);
    Until([&] { return !hero->isDown; });
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
    EXPECT_NEAR(Position().y, 0, 0.05f);

    // A roof in the middle lane: jump on from the side, then run off it again.
    Slab("TrainRoof", {0, 2.0f, 0}, {3, 4, 60}, "Kesh-Barrier");
    Frames(2);
    hero->MoveUp(false);
    Frames(14);
    hero->MoveLeft(false);
    ASSERT_GT(UntilLanded(), 0);
    EXPECT_NEAR(Position().y, 4, 0.05f);
    EXPECT_FLOAT_EQ(Position().x, 0);
    hero->MoveLeft(false);
    Until([&] { return hero->doneMoveLeftRight; });
    EXPECT_EQ(hero->statusHero, StatusHero::run);  // four units is near enough: no fall clip
    Until([&] { return Position().y < 0.05f; });
    EXPECT_FLOAT_EQ(Position().x, -5);

    // Off the street's edge: the run ends as a crash, with the hero put back at street level.
    Destroy(ground);
    Frames(2);
    EXPECT_LT(Until([&] { return Modules::statusGame == StatusGame::over; }, 300), 3.0f);
    EXPECT_NEAR(Position().y, 0, 0.01f);

    // A restart puts the hero back into the middle lane, running.
    hero->transform().SetPosition({-5, 0, 0});
    Slab("Ground", {0, -0.5f, 0}, {30, 1, 400});
    Modules::statusGame = StatusGame::play;
    hero->ReStart();
    Frames(5);
    EXPECT_EQ(hero->numberLaneOld, 0);
    EXPECT_FLOAT_EQ(Position().x, 0);
    EXPECT_TRUE(hero->aniHero->IsPlaying("RunNormal"));
    EXPECT_EQ(hero->typeAniRun, TypeAniRun::runNormal);
}

}  // namespace
}  // namespace qv::test
