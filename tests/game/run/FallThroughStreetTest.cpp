// A hero that ends up below the street: the run ends as a crash with the save-me
// offer, and a continue or the next run starts on the street again.
#include "engine/physics/Rigidbody.h"
#include "game/run/RunFixture.h"

namespace qv {
namespace {

class FallThroughStreetTest : public RunFixture {
protected:
    // As if a gap in the colliders had let the hero drop out of the world.
    void DropBelowStreet(float y) {
        HeroController* hero = Hero();
        ASSERT_NE(hero, nullptr);
        const Vector3 p = hero->transform().position();
        hero->transform().SetPosition({p.x, y, p.z});
        if (Rigidbody* body = hero->GetComponent<Rigidbody>()) body->velocity = {0, -20, 0};
    }
    float HeroY() { return Hero()->transform().position().y; }
};

TEST_F(FallThroughStreetTest, AFallBelowTheStreetIsACrashAndTheContinueRunsOnTheStreet) {
    Launch();
    Modules::gameGuide = "NO";
    StartRun();
    RunFor(0.5);
    DropBelowStreet(-8);
    Frames(1);
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_NEAR(HeroY(), 0, 0.5f);
    // The crash screen's offer, not a silent jump to the results.
    ASSERT_TRUE(RunUntil([this] { return SaveMe() && SaveMe()->mesShow; }, 5));

    Modules::totalKey = 5;
    ASSERT_TRUE(Modules::HandleReborn());
    RunFor(2.0);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_GT(HeroY(), -1);
}

TEST_F(FallThroughStreetTest, ARestartFromBelowTheStreetPutsTheHeroOnIt) {
    Launch();
    Modules::gameGuide = "NO";
    StartRun();
    RunFor(0.5);
    // A hero still falling when the run restarts (the crash happened mid-drop).
    Modules::statusGame = StatusGame::over;
    DropBelowStreet(-41);
    Hero()->ReStart();
    EXPECT_NEAR(HeroY(), 0, 0.01f);
}

}  // namespace
}  // namespace qv
