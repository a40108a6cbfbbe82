#include "game/bot/TrackView.h"
#include "game/track/TerrainController.h"
#include "tests/game/hero/HeroFixture.h"

namespace qv::test {
namespace {

// A hero that once fell through the world left the bot's street at its depth, and every block
// then passed overhead: the rest of the session crashed within seconds of each start.
TEST_F(HeroTest, BotFindsTheStreetAgainAfterAFallThroughTheWorld) {
    auto* track = world.CreateObject("Track")->AddComponent<TerrainController>();
    TrackView view;
    hero->doneJumpHero = true;
    hero->checkFalling = false;
    for (float y : {0.0f, -41.0f, 0.0f}) {
        hero->transform().SetPosition({0, y, 0});
        view.Scan(*track, *hero);
        EXPECT_FLOAT_EQ(view.ground(), y);
    }
}

}  // namespace
}  // namespace qv::test
