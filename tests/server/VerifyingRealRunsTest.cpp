// The game's own verifier, run the way the score server runs it (sandboxed, with limits), on
// a run the bot recorded: it holds as recorded, and no change to what it started from, what
// was pressed or what it claims gets past.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ScoreServerFixture.h"
#include "server/protocol/Replay.h"
#include "server/score/VerifierPool.h"

namespace qv::test {
namespace {

using score::VerifyResult;

class VerifyingRealRunsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new TempDir;
        // A bot session long enough for its first run to end.
        const std::string command = std::string(QV_GAME_BINARY) +
                                    " --headless --bot --seed 12 --seconds 600 --data-dir " +
                                    dir->path() + "/game >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::string error;
        ASSERT_TRUE(protocol::LoadReplayFile(dir->path() + "/game/replays/run-000001.qvr",
                                             *recorded(), error))
            << error;
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static protocol::Replay* recorded() {
        static protocol::Replay r;
        return &r;
    }
    void SetUp() override {
        score::VerifierLimits limits;  // the server's own, with room for a sanitized build
        limits.cpuSeconds = 60;
        limits.wall = std::chrono::milliseconds(120000);
        ASSERT_EQ(pool.Start({}, 1, limits, dir->path() + "/scratch"), "");
    }
    VerifyResult Verify(const std::string& bytes) { return pool.Run(QV_GAME_BINARY, bytes); }
    static TempDir* dir;
    score::VerifierPool pool;
};

TempDir* VerifyingRealRunsTest::dir = nullptr;

TEST_F(VerifyingRealRunsTest, TheRecordedRunHoldsAndNoAlteredCopyDoes) {
    const protocol::Replay& run = *recorded();
    ASSERT_GT(run.inputs.size(), 4u);
    ASSERT_GT(run.frames, 120u);
    {
        const VerifyResult r = Verify(protocol::WriteReplay(run));
        EXPECT_EQ(r.kind, VerifyResult::Kind::Verified) << r.reason << " " << r.line;
        EXPECT_EQ(r.score, run.score);
    }
    // The first swipe that is not the run's first frame, one frame later.
    size_t moved = 0;
    while (moved + 1 < run.inputs.size() &&
           (run.inputs[moved].kind != protocol::ReplayInput::Kind::PointerDown ||
            run.inputs[moved].frame < 2))
        ++moved;
    const struct {
        const char* what;
        std::function<void(protocol::Replay&)> change;
    } cases[] = {
        {"a swipe one frame later",
         [moved](protocol::Replay& r) {
             for (size_t i = moved;
                  i < r.inputs.size() && r.inputs[i].frame == r.inputs[moved].frame; ++i)
                 r.inputs[i].frame += 1;
         }},
        {"the score one higher", [](protocol::Replay& r) { r.score += 1; }},
        {"another seed", [](protocol::Replay& r) { r.seed ^= 1; }},
        {"another starting point on the track",
         [](protocol::Replay& r) {
             for (auto& [key, value] : r.start)
                 if (key == "SaveIndexRunTerrain")
                     value = std::to_string(std::atoi(value.c_str()) + 3);
         }},
        {"more coins", [](protocol::Replay& r) { r.coins += 10; }},
    };
    for (const auto& c : cases) {
        protocol::Replay changed = run;
        c.change(changed);
        ASSERT_NE(changed, run) << c.what;
        const VerifyResult r = Verify(protocol::WriteReplay(changed));
        EXPECT_EQ(r.kind, VerifyResult::Kind::Refused)
            << c.what << ": " << r.reason << " " << r.line;
    }
    // Files it cannot read are refused with their reason.
    const std::string bytes = protocol::WriteReplay(run);
    const VerifyResult cut = Verify(bytes.substr(0, bytes.size() - 9));
    EXPECT_EQ(cut.kind, VerifyResult::Kind::Refused);
    EXPECT_NE(cut.line.find("refused: truncated"), std::string::npos) << cut.line;
    const VerifyResult huge = Verify(bytes + std::string(protocol::kReplayMaxBytes, '\0'));
    EXPECT_NE(huge.line.find("refused: oversized"), std::string::npos) << huge.line;
}

}  // namespace
}  // namespace qv::test
