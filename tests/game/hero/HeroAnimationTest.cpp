// Which clip plays, at what speed, and the return to running.
#include "tests/game/hero/HeroFixture.h"

namespace qv::test {
namespace {

using HeroClips = HeroTest;

// The cases pin the rule speed = numSpeedAni * more + add, with max as an upper limit unless it is
// negative. The first gives 3 * 1 = 3, cut to 1.75. The second gives 3 * 1.75 = 5.25 and stays
// there because max is -1. The last gives 3 * 0.5 + 0.2 = 1.7, which is under its limit of 4.
TEST_F(HeroClips, TheSpeedRuleCapsOnlyWhenAskedAndSkipsAnAbsentClip) {
    struct Case {
        float more, add, max, speed;
    };
    // numSpeedAni is 3: a run clip with the default cap plays at 1.75.
    for (Case c : {Case{1, 0, Modules::maxSpeedAni, 1.75f}, Case{1.75f, 0, -1, 5.25f},
                   Case{0.75f, 0, -1, 2.25f}, Case{0.5f, 0.2f, 4, 1.7f}}) {
        hero->CallAniNew(hero->aniRunMagnet, TypeAniRun::runMagnet, true, c.more, c.add, c.max);
        const AnimationState* s = hero->aniHero->state(hero->aniRunMagnet->name());
        EXPECT_FLOAT_EQ(s->speed, c.speed);
        EXPECT_TRUE(hero->aniHero->IsPlaying(hero->aniRunMagnet->name()));
    }
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runMagnet);
    // The call passes a state that differs from the current one, so a null clip that still changed
    // the state would show up here. Both the recorded state and the playing clip must stay as the
    // loop left them.
    hero->CallAniNew(nullptr, TypeAniRun::dieFront, false, 1, 0, -1);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runMagnet);
    EXPECT_TRUE(hero->aniHero->IsPlaying(hero->aniRunMagnet->name()));
}

TEST_F(HeroClips, CallAniMenuReturnsTheClipsDurationAndLeavesTheStateAlone) {
    const float length = hero->aniOhNoMenu->length();
    // The result is playing time, not clip length, so at speed 2 it is half the length. A null
    // clip gives 0.
    EXPECT_FLOAT_EQ(hero->CallAniMenu(hero->aniOhNoMenu, 2, false), length / 2);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
    EXPECT_FLOAT_EQ(hero->CallAniMenu(nullptr, 1, true), 0);
}

TEST_F(HeroClips, GatesFollowTheStateAndTheFlights) {
    struct Case {
        TypeAniRun state;
        bool runBasic, returnRun, jump;
    };
    // The three gates are separate rules. A fall blocks the return to running but permits a jump,
    // while a side move is not a basic run state yet permits both.
    for (Case c : {Case{TypeAniRun::runNormal, true, true, true},
                   Case{TypeAniRun::runJumper, true, true, true},
                   Case{TypeAniRun::jumpNormal, false, false, false},
                   Case{TypeAniRun::jumpSkisMagnetPower, false, false, false},
                   Case{TypeAniRun::fallJumper, false, false, true},
                   Case{TypeAniRun::moveNormalLeft, false, true, true},
                   Case{TypeAniRun::none, false, true, true}}) {
        hero->mesAniRunNow = c.state;
        EXPECT_EQ(hero->CheckAniRunBasic(), c.runBasic) << int(c.state);
        EXPECT_EQ(hero->CheckAniAllowReturnRun(), c.returnRun) << int(c.state);
        EXPECT_EQ(hero->CheckAniAllowJump(), c.jump) << int(c.state);
    }
    // Running permits a jump, so in the loop below a refusal can only come from the flight flag.
    // Each flag is cleared again before the next is set, which tests the three one at a time.
    hero->mesAniRunNow = TypeAniRun::runNormal;
    for (bool* flight : {&Modules::useJumper, &Modules::useRocket, &Modules::useCable}) {
        *flight = true;
        EXPECT_FALSE(hero->CheckAniAllowJump());
        EXPECT_FALSE(hero->CheckAniAllowDown());
        EXPECT_FALSE(hero->CheckAniAllowSkis());
        hero->MoveUp(false);
        hero->MoveDown(false);
        EXPECT_TRUE(hero->doneJumpHero);
        EXPECT_FALSE(hero->isDown);
        *flight = false;
    }
    Modules::useSkis = true;
    EXPECT_FALSE(hero->CheckAniAllowSkis());
    EXPECT_TRUE(hero->CheckAniAllowDown());
}

// Queue code 2 is a move to the right. It must survive the end of callSkis untouched, but start
// when seeSideLeft ends, which takes the hero from lane 0 towards lane 1.
TEST_F(HeroClips, AfterSteppingOntoTheBoardNoQueuedMoveRuns) {
    hero->typeAniRun = TypeAniRun::runSkis;
    hero->mesAniRunNow = TypeAniRun::callSkis;
    hero->addMoreMove = 2;
    hero->SetReturnRunBasic(true);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runSkis);
    EXPECT_TRUE(hero->aniHero->IsPlaying("RunSkis"));
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_TRUE(hero->doneMoveLeftRight);
    EXPECT_EQ(hero->addMoreMove, 2);

    // Any other one-shot ending does release the queue.
    hero->mesAniRunNow = TypeAniRun::seeSideLeft;
    hero->SetReturnRunBasic(true);
    EXPECT_FALSE(hero->doneMoveLeftRight);
    EXPECT_EQ(hero->numberLaneNew, 1);
}

TEST_F(HeroClips, AOneShotClipReturnsToTheRunClipOfTheFamilyWhenItEnds) {
    struct Case {
        TypeAniRun family;
        const char* run;
    };
    for (Case c :
         {Case{TypeAniRun::runNormal, "RunNormal"}, Case{TypeAniRun::runMagnet, "RunMagnet"},
          Case{TypeAniRun::runRocket, "RunRocket"}, Case{TypeAniRun::runCable, "RunCable"}}) {
        hero->typeAniRun = c.family;
        hero->CallAniNew(hero->aniSideLeft, TypeAniRun::seeSideLeft, false, 1, 0, -1);
        // Until gives -1 when the clip never ends and 0 when the run state is there at once, so
        // the lower bound of 0.5 s catches both a stuck return and one that comes too early.
        const float took = Until([&] { return hero->CheckAniRunBasic(); });
        EXPECT_GT(took, 0.5f);
        EXPECT_TRUE(hero->aniHero->IsPlaying(c.run)) << c.run;
        EXPECT_EQ(hero->mesAniRunNow, c.family);
    }
}

TEST_F(HeroClips, AJumpOrFallClipHoldsItsLastPoseUntilTheLanding) {
    hero->CallAniNew(hero->aniFallNormal, TypeAniRun::fallNormal, false, 1, 0, -1);
    // Sixty frames are one second, by which time the clip has run out. The state still says
    // fallNormal because the end of this clip starts no return; the explicit SetReturnRunBasic
    // call does that.
    Frames(60);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::fallNormal);
    EXPECT_FALSE(hero->aniHero->isPlaying());
    hero->SetReturnRunBasic(false);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
}

TEST_F(HeroClips, SetAniAfterFallPicksTheFamilyFromBoardAndMagnet) {
    struct Case {
        bool skis, magnet;
        TypeAniRun family;
    };
    for (Case c :
         {Case{false, false, TypeAniRun::runNormal}, Case{true, false, TypeAniRun::runSkis},
          Case{false, true, TypeAniRun::runMagnet}, Case{true, true, TypeAniRun::runSkisMagnet}}) {
        Modules::useSkis = c.skis;
        Modules::useMagnet = c.magnet;
        // Starting each case from runRocket, which none of them expects, keeps the result of the
        // previous case from passing for a fresh choice.
        hero->typeAniRun = TypeAniRun::runRocket;
        hero->SetAniAfterFall();
        EXPECT_EQ(hero->typeAniRun, c.family);
    }
}

TEST_F(HeroClips, EveryFamilyHasItsClipsAndTheFallIsOnlyForTheGroundFamilies) {
    for (int f = 2; f <= 10; ++f) {
        const AnimationClipRef* run = hero->RunClipOf(static_cast<TypeAniRun>(f));
        // The assertion stops the test before the null pointer would be dereferenced; the next
        // line then checks that the reference itself holds a clip.
        ASSERT_NE(run, nullptr);
        EXPECT_TRUE(*run) << f;
    }
    hero->typeAniRun = TypeAniRun::runRocket;
    hero->mesAniRunNow = TypeAniRun::runRocket;
    // In the rocket family only the status turns to fall, while the recorded clip state stays on
    // the rocket run.
    hero->SetAniFalling();
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runRocket);
    EXPECT_EQ(hero->statusHero, StatusHero::fall);
}

}  // namespace
}  // namespace qv::test
