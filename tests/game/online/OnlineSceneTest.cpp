// The whole game side of scores on the real main scene: a fresh launch takes
// today's mission, a run ends on the result pages, and the leaderboard shows
// the player in the country and world boards of a real score server.
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/platform/HttpSystem.h"
#include "engine/ui/Graphic.h"
#include "game/online/PageAchievement.h"
#include "game/online/PageHighScore.h"
#include "game/startup/StartupFixture.h"
#include "game/state/SaveLoadData.h"
#include "game/ui/PageMainGame.h"
#include "server/protocol/Records.h"
#include "server/score/ScoreServer.h"

namespace qv {
namespace {

class OnlineSceneTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        world().AddSystem<HttpSystem>();
        score::ScoreServerConfig config;
        config.port = 0;
        config.dataDir = dir_;
        config.threads = 4;
        config.listCacheTime = std::chrono::milliseconds(0);
        ASSERT_EQ(server_.Start(config), "");
        Modules::SetServerAddresses(server_.baseUrl(), server_.baseUrl());
    }
    void TearDown() override {
        StartupFixture::TearDown();
        server_.Stop();
    }
    // Game frames with real time for the transfers, until done() or 20 s of real time.
    template <class Done>
    bool Await(Done done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return true;
    }
    static bool Shown(const Ref<GameObject>& page) { return page && page->activeInHierarchy(); }
    static bool HasPlayer(GameObject* board) {
        if (!board) return false;
        const std::string score = std::to_string(std::lround(Modules::totalScore));
        for (Transform* row : board->transform().Find("Content")->children()) {
            auto text = [row](const char* n) {
                return row->Find(n)->gameObject()->GetComponent<Text>()->text;
            };
            if (row->gameObject()->activeSelf() && text("Name") == Modules::fbName &&
                text("Score") == score)
                return true;
        }
        return false;
    }

    score::ScoreServer server_;
};

TEST_F(OnlineSceneTest, ARunEndsOnBoardsThatShowThePlayer) {
    ASSERT_EQ(StartGame(world(), fonts_.get(), kMainGameScene), "");
    // What the country detector saves once the saved data is open.
    SaveLoadData::SaveData("CodeCountry", "FR", true);
    ASSERT_TRUE(Await(
        [] { return !Modules::dataMissionsUse.empty() && !Modules::dataChallengeUse.empty(); }));
    EXPECT_TRUE(protocol::MissionRecord::Parse(Modules::dataMissionsUse));
    EXPECT_TRUE(protocol::ChallengeRecord::Parse(Modules::dataChallengeUse));

    PageMainGame* main = PageMainGame::Find();
    ASSERT_NE(main, nullptr);
    RunFor(1);
    main->ClickPlayGame(false);
    RunFor(6);
    // A run long enough to beat the first best score, ended as a crash ends it.
    Modules::scorePlayer = std::max(Modules::scorePlayer, 2468.0f);
    Modules::statusGame = StatusGame::over;
    Modules::HandleGameOver();
    ASSERT_TRUE(Shown(Modules::containHighScore));
    RunFor(1);
    PageHighScore* best = Modules::containHighScore->GetComponentInChildren<PageHighScore>();
    ASSERT_NE(best, nullptr);
    best->TapToContinue();
    ASSERT_TRUE(Shown(Modules::containAchievement));

    auto* board = Modules::containAchievement->GetComponentInChildren<PageAchievement>();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(Await([&] { return HasPlayer(board->panelTopCountry); }));
    board->ButtonTopWorldClick();
    ASSERT_TRUE(Await([&] { return HasPlayer(board->panelTopWorld); }));
    EXPECT_TRUE(board->parentListWorld->activeInHierarchy());
}

}  // namespace
}  // namespace qv
