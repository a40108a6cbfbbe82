/*
 * Runs the complete launch through StartGame, with the game's real content in place of the small
 * fixture pool. The launch can go by way of the loading scene, where track templates and pool are
 * made over several frames, or straight into the main game, where the pool must be complete on
 * return. StartGame reports trouble as a returned text, which the tests check before they touch
 * the world.
 */
#include "content/scenes/GameScenes.h"

#include <gtest/gtest.h>

#include "engine/platform/PlayerPrefs.h"
#include "game/localization/AllLanguages.h"
#include "game/startup/StartupFixture.h"
#include "game/state/ListResourcesGame.h"

namespace qv {
namespace {

using StartGameTest = StartupFixture;

TEST_F(StartGameTest, HeadlessLaunchReachesMainGameWithSaveAndResources) {
    ASSERT_EQ(StartGame(world(), fonts_.get()), "");
    EXPECT_EQ(world().activeScene(), kLoadingScene);
    // The limit counts simulated seconds, so it does not depend on how fast the machine runs the
    // frames.
    ASSERT_TRUE(RunUntil([&] { return world().activeScene() == kMainGameScene; }, 15));
    // RunUntil stops as soon as the main scene is active; one more frame lets its first-frame work
    // finish before the hub is read.
    Step();

    EXPECT_EQ(PlayerPrefs::GetInt("SaveTotalUseGame", 0), 1);
    EXPECT_EQ(Modules::totalHeadStart, 3);  // the saved data's first-launch value
    EXPECT_TRUE(Modules::listResources);
    EXPECT_EQ(AllLanguages::listIconLang.size(), size_t(kLanguageCount));
    EXPECT_TRUE(Modules::audioBackgrond);

    // The whole track pool was built in the loading scene and is with us.
    GameObject* pool = Modules::poolTerrains;
    ASSERT_NE(pool, nullptr);
    auto* builder = pool->GetComponent<CreatePoolTerrains>();
    ASSERT_NE(builder, nullptr);
    // A positive total shows that there was something to build, so the full percentage below is
    // not that of an empty pool.
    EXPECT_GT(builder->totalObject, 0);
    EXPECT_FLOAT_EQ(builder->GetPercent(), 1);
    EXPECT_TRUE(Modules::poolOthers);
}

TEST_F(StartGameTest, TheTrackTemplatesAreMadeBehindTheBarBeforeThePoolIsDue) {
    ASSERT_EQ(StartGame(world(), fonts_.get()), "");
    const GameContent& content = CurrentGameContent();
    GameObject* poolObject = content.poolTerrains;
    ASSERT_NE(poolObject, nullptr);
    auto* pool = poolObject->GetComponent<CreatePoolTerrains>();
    // The first frame of the loading scene does not wait for them.
    EXPECT_TRUE(pool->templatesPending);
    // No frame has been stepped since StartGame, so the flag and the empty list describe the pool
    // before any template work.
    EXPECT_TRUE(pool->listTypeTerrain.empty());

    ASSERT_TRUE(RunUntil([&] { return pool->mesStart; }, 5));
    EXPECT_NEAR(now(), 1.0, 0.05);  // the loading takes no longer for them
    EXPECT_FALSE(pool->templatesPending);
    // One template is expected for each segment of the track, so none may be missing when building
    // starts.
    EXPECT_EQ(pool->listTypeTerrain.size(), content.track.segments.size());
    GameObject* items = content.poolOthers;
    ASSERT_NE(items, nullptr);
    EXPECT_GT(items->transform().childCount(), 0);
}

TEST_F(StartGameTest, StartingInMainGameBuildsThePoolAtOnce) {
    ASSERT_EQ(StartGame(world(), fonts_.get(), kMainGameScene), "");
    EXPECT_EQ(world().activeScene(), kMainGameScene);
    GameObject* pool = Modules::poolTerrains;
    ASSERT_NE(pool, nullptr);
    // Nothing is stepped here either: without a loading scene to spread the work over, the pool
    // must be finished when StartGame returns.
    EXPECT_FLOAT_EQ(pool->GetComponent<CreatePoolTerrains>()->GetPercent(), 1);
}

TEST_F(StartGameTest, AnUnknownSceneStopsTheLaunch) {
    const std::string error = StartGame(world(), fonts_.get(), "Nowhere");
    EXPECT_NE(error.find("Nowhere"), std::string::npos) << error;
    // The failure must come before any scene is entered, and the message must name the scene that
    // was asked for.
    EXPECT_EQ(world().activeScene(), "");
}

}  // namespace
}  // namespace qv
