/*
 * Times the loading scene on a simulated clock, from the first frame through the pool build and
 * the filling bar to the main game. Each test sets up the pool before loading the scene, because
 * the scene takes it from the current game content. The fixture then steps frames of a sixtieth of
 * a second until a condition holds, and the tests compare the moments at which the stages were
 * reached.
 */
#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "game/startup/StartupFixture.h"
#include "game/state/LoadController.h"

namespace qv {
namespace {

class LoadingSceneTest : public StartupFixture {
protected:
    LoadController* Controller() { return world().FindObjectOfType<LoadController>(); }
    // Reads world_ directly because the fixture's world() accessor is not const.
    bool InMainGame() const { return world_->activeScene() == kMainGameScene; }
};

TEST_F(LoadingSceneTest, PoolOf150BuildsInThreeSecondsAndMainGameLoadsAfterTheBar) {
    CreatePoolTerrains* pool = UseFixturePool(150);
    world().LoadScene(kLoadingScene);
    LoadController* load = Controller();
    ASSERT_NE(load, nullptr);
    UIImage* bar = load->imgProgress;
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0);

    // Loading starts once the scene has been shown, and the pool a second later.
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(Modules::poolTerrains); }));
    const double shown = now();
    EXPECT_LT(shown, 0.1);
    ASSERT_TRUE(RunUntil([&] { return pool->mesStart; }));
    const double started = now();
    // The tolerance of 0.04 is a little over two frames, since a moment is noticed only at the end
    // of a frame.
    EXPECT_NEAR(started - shown, 1.0, 0.04);

    // Half way the bar shows the blend at its fill.
    ASSERT_TRUE(RunUntil([&] { return bar->fillAmount >= 0.5f; }));
    // The expected colour is computed from the bar's actual fill, so the check holds even if the
    // frame that crossed one half overshot it.
    const Color mid = Color::Lerp(load->colorStart, load->colorEnd, bar->fillAmount);
    EXPECT_NEAR(bar->color.r, mid.r, 1e-4f);
    EXPECT_NEAR(bar->color.g, mid.g, 1e-4f);

    ASSERT_TRUE(RunUntil([&] { return pool->GetPercent() >= 1; }));
    EXPECT_NEAR(now() - started, 3.0, 0.04);  // 150 segments at 50 steps a second
    ASSERT_TRUE(RunUntil([&] { return bar->fillAmount >= 1; }));
    const double filled = now();
    EXPECT_NEAR(bar->color.g, load->colorEnd.g, 1e-4f);
    GameObject* panel = load->effectPanel;
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeSelf());

    ASSERT_TRUE(RunUntil([&] { return InMainGame(); }));
    EXPECT_NEAR(now() - filled, 1.2, 0.06);

    // The pool and its 150 segments came along.
    GameObject* kept = Modules::poolTerrains;
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->transform().childCount(), 150);
    // The same component pointer shows that the pool survived the scene change and was not
    // rebuilt.
    EXPECT_EQ(kept->GetComponent<CreatePoolTerrains>(), pool);
}

TEST_F(LoadingSceneTest, ThePoolWaitsForTemplatesTheLaunchIsStillMaking) {
    CreatePoolTerrains* pool = UseFixturePool(10);
    pool->templatesPending = true;
    world().LoadScene(kLoadingScene);
    // This runs half a second past the one-second delay after which the pool would normally start,
    // so the pending templates are what holds it back.
    RunFor(1.5);
    EXPECT_FALSE(pool->mesStart);
    EXPECT_FLOAT_EQ(Controller()->imgProgress->fillAmount, 0);
    pool->templatesPending = false;
    // The limit of 0.05 seconds is about three frames: once the flag clears, the pool must start
    // almost at once, without a second full delay.
    EXPECT_TRUE(RunUntil([&] { return pool->mesStart; }, 0.05));
}

TEST_F(LoadingSceneTest, WithoutAPoolTheBarCountsFullAndTheGameStillStarts) {
    world().LoadScene(kLoadingScene);
    LoadController* load = Controller();
    ASSERT_NE(load, nullptr);
    ASSERT_TRUE(RunUntil([&] { return load->imgProgress->fillAmount >= 1; }));
    // The clock starts at zero with the fixture's new world, so this is the time since launch: the
    // usual delay of a second, then a bar that fills at once.
    EXPECT_NEAR(now(), 1.05, 0.06);
    EXPECT_TRUE(RunUntil([&] { return InMainGame(); }, 2));
}

}  // namespace
}  // namespace qv
