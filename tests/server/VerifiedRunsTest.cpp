// Best scores proven by replays: the sandboxed verifier processes and what the score server
// lists, refuses and counts. Stand-in verifiers (small scripts) crash, hang and lie on
// purpose; the game's own verifier runs in VerifyingRealRunsTest.
#include <gtest/gtest.h>

#include <algorithm>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "ScoreServerFixture.h"
#include "server/protocol/Replay.h"
#include "server/score/VerifierPool.h"

namespace qv::test {
namespace {

using score::VerifierLimits;
using score::VerifierPool;
using score::VerifyResult;

// The temporary stream is destroyed at the end of its statement, so the script is flushed and
// closed before anyone runs it; Linux refuses to execute a file still open for writing. An
// existing file of the same name is overwritten, which lets the pool test write each case to "v".
std::string Script(const TempDir& dir, const std::string& name, const std::string& body) {
    const std::string path = dir.path() + "/" + name;
    std::ofstream(path) << "#!/bin/bash\n" << body << "\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

// The defaults fit the rest of the file: version 0.1 is the one Serve registers a verifier for,
// and 42 with 30 frames is what the approving scripts echo. It has no inputs or start values,
// which keeps it small enough for the size check in the crash test.
std::string SampleReplay(int64_t score = 42) {
    protocol::Replay r;
    r.gameVersion = "0.1";
    r.screenWidth = 540;
    r.screenHeight = 900;
    r.frames = 30;
    r.score = score;
    return protocol::WriteReplay(r);
}

// A loopback port that accepts: a verifier that can reach it has a network.
class Listener {
public:
    // The zeroed address asks for port 0, so the kernel picks a free one and getsockname reads it
    // back. Nothing calls accept: the kernel completes connections into the backlog by itself, so
    // a connect from a script would succeed.
    Listener() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 4);
        socklen_t n = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        port_ = ntohs(a.sin_port);
    }
    ~Listener() { close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1, port_ = 0;
};

// One pool runs the whole table in order, so each case after a crash or a timeout also shows that
// the pool still works. Refused means that the verifier gave its judgement or contradicted itself;
// Failed means that it gave none.
TEST(VerifierPoolTest, EachVerifierIsJudgedByItsVerdictAndStoppedByItsLimits) {
    TempDir dir;
    Listener listener;
    // Left open on purpose: each case appends the verdict string and the closing brace and quote.
    // With "verified" the script becomes echo '{"score":42,...,"verdict":"verified"}'.
    const std::string says =
        "echo '{\"score\":42,\"coins\":3,\"distance\":9,\"frames\":30,\"verdict\":";
    // The reason is a list of accepted fragments separated by '|', and one match is enough. An
    // empty reason accepts any text, leaving only the kind to be checked.
    const struct {
        const char* what;
        std::string body;
        VerifyResult::Kind kind;
        const char* reason;
    } cases[] = {
        {"holds", says + "\"verified\"}'", VerifyResult::Kind::Verified, "verified"},
        {"differs", says + "\"the score differs\"}'; exit 1", VerifyResult::Kind::Refused,
         "the score differs"},
        {"says verified but fails", says + "\"verified\"}'; exit 1", VerifyResult::Kind::Refused,
         ""},
        {"crashes", "kill -SEGV $$", VerifyResult::Kind::Failed, "crashed (signal 11)"},
        // On a busy machine the wall clock can run out before a second of CPU is spent.
        {"loops", "while :; do :; done", VerifyResult::Kind::Failed, "CPU time|out of time"},
        {"hangs", "exec sleep 60", VerifyResult::Kind::Failed, "out of time"},
        {"eats memory", "x=$(head -c 300000000 /dev/zero | tr '\\0' a); echo \"${#x}\"",
         VerifyResult::Kind::Failed, ""},
        {"says nothing", "exit 0", VerifyResult::Kind::Failed, "no verdict"},
        {"reaches the network",
         "if exec 3<>/dev/tcp/127.0.0.1/" + std::to_string(listener.port()) + "; then " + says +
             "\"verified\"}'; else " + says + "\"no network\"}'; exit 1; fi",
         VerifyResult::Kind::Refused, "no network"},
    };
    VerifierPool pool;
    VerifierLimits limits;
    // The CPU limit is below the wall limit, so a busy loop normally meets it first, while the
    // sleeping script uses no CPU and can only run into the 3 s wall. 256 MiB is 268435456 bytes,
    // less than the 300000000 characters the memory case tries to hold.
    limits.cpuSeconds = 1;
    limits.wall = std::chrono::milliseconds(3000);
    limits.memoryBytes = 256u << 20;
    ASSERT_EQ(pool.Start({}, 1, limits, dir.path() + "/scratch"), "");
    for (const auto& c : cases) {
        const VerifyResult r = pool.Run(Script(dir, "v", c.body), SampleReplay());
        EXPECT_EQ(r.kind, c.kind) << c.what << ": " << r.reason;
        const std::string reasons = c.reason;
        bool named = false;
        // For "CPU time|out of time" the first pass tests characters 0 to 7, the second starts at
        // 9 and runs to the end at 20, and 21 then stops the loop. The <= matters for an empty
        // reason: it gives one pass with an empty fragment, which is found in any string.
        for (size_t at = 0; !named && at <= reasons.size();) {
            size_t bar = std::min(reasons.find('|', at), reasons.size());
            named = r.reason.find(reasons.substr(at, bar - at)) != std::string::npos;
            at = bar + 1;
        }
        EXPECT_TRUE(named) << c.what << ": " << r.reason;
        if (c.kind == VerifyResult::Kind::Verified) EXPECT_EQ(r.score, 42);
    }
    // No job left its replay behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() + "/scratch"));
}

class VerifiedRunsTest : public ScoreServerFixture {
protected:
    // The server keeps its verifiers running (`--verify -`): `verdict` is run for each
    // replay path read from stdin, with the path in $f.
    void Serve(const std::string& verdict, bool trustClients = false) {
        // The directory is a member because the server goes on running the script from it after
        // Serve returns. The config has to be filled in before StartServer.
        verifierDir = std::make_unique<TempDir>();
        config.trustClients = trustClients;
        // The verdict text is the body of a read loop, so an exit or a kill in it ends the whole
        // long-lived process, not just one answer. Replays of a version other than 0.1 find no
        // verifier here.
        config.verifiers = {
            {"0.1", Script(*verifierDir, "verify", "while read -r f; do\n" + verdict + "\ndone")}};
        config.verifierWorkers = 2;
        StartServer();
    }
    // A 202 only says that the replay was accepted for checking; the outcome comes from Settled.
    Reply PostReplay(const std::string& device, const std::string& bytes) const {
        return Send("replays?device=" + device, bytes);
    }
    // Polls the device's status until it leaves "pending" (bounded: a verifier has 20 s).
    std::string Settled(const std::string& device) const {
        // 1000 polls with 25 ms between them allow at least 25 s, more than the verifier's 20. If
        // the time runs out, "pending" is returned and the caller's check fails. A second replay
        // from the same device must turn the status back to pending before its 202, or this would
        // return the previous outcome.
        std::string status = "pending";
        for (int i = 0; i < 1000 && status == "pending"; ++i) {
            status = Get("replays/status?device=" + device).body;
            if (status == "pending") std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return status;
    }
    std::string Metric(const std::string& name) const {
        const std::string text = Get("metrics").body;
        // The newline before and the space after make the whole name match at the start of a line,
        // so longer names and comment lines that mention it are passed over. The value begins
        // after newline, name and space, at + name.size() + 2. A missing metric gives "", which
        // fails the comparison.
        size_t at = text.find("\n" + name + " ");
        return at == std::string::npos
                   ? ""
                   : text.substr(at + name.size() + 2,
                                 text.find('\n', at + 1) - at - name.size() - 2);
    }
    std::unique_ptr<TempDir> verifierDir;
};

TEST_P(VerifiedRunsTest, APostAloneListsNothingAndAVerifiedReplayListsItsScore) {
    Serve(
        "echo '{\"score\":42,\"coins\":3,\"distance\":9,\"frames\":30,\"verdict\":\"verified\"}'");
    // The post is still answered "Done"; the claimed score just doesn't reach the board.
    ASSERT_EQ(PostScore("dev1", "Ann", 999999999).body, "Done");
    EXPECT_EQ(World().find("999999999"), std::string::npos);
    // A replay before any post has nobody to list.
    EXPECT_EQ(PostReplay("dev2", SampleReplay()).status, 409);

    const std::string replay = SampleReplay();
    EXPECT_EQ(PostReplay("dev1", replay).status, 202);
    EXPECT_EQ(Settled("dev1"), "verified 42");
    EXPECT_EQ(World(), "Ann;Null;42");
    // The row's replay is there to watch.
    const Reply watched = Get("replays/best?name=Ann&score=42");
    EXPECT_EQ(watched.status, 200);
    EXPECT_EQ(watched.body, replay);
    // The score is part of the lookup: Ann has a replay for 42 and none for 41.
    EXPECT_EQ(Get("replays/best?name=Ann&score=41").status, 404);
    // Boards mark the verified rows.
    EXPECT_EQ(Get("replays/marks").body, "Ann;42\n");
    // A later post cannot take the verified best down or up.
    ASSERT_EQ(PostScore("dev1", "Ann", 5).body, "Done");
    EXPECT_EQ(World(), "Ann;Null;42");
    EXPECT_EQ(Metric("qv_replays_verified_total"), "1.000000");
}

TEST_P(VerifiedRunsTest, DamagedReplaysAreRefusedWithTheirReasonAndCounted) {
    // This verifier approves whatever it is given, so a damaged replay that reached it would show
    // up as a listed 42.
    Serve("echo '{\"score\":42,\"verdict\":\"verified\"}'");
    ASSERT_EQ(PostScore("dev1", "Ann", 42).body, "Done");
    const std::string good = SampleReplay();
    protocol::Replay other;
    other.gameVersion = "9.9";
    other.screenWidth = other.screenHeight = 1;
    const struct {
        std::string bytes;
        int status;
        const char* reason;
    } cases[] = {
        {good.substr(0, good.size() / 2), 400, "truncated"},
        {good + "x", 400, ""},
        {protocol::WriteReplay(other), 400, "no verifier for game version 9.9"},
    };
    for (const auto& c : cases) {
        const Reply r = PostReplay("dev1", c.bytes);
        EXPECT_EQ(r.status, c.status) << r.body;
        // The empty reason of the trailing byte case matches any body, so only its status is
        // checked.
        EXPECT_NE(r.body.find(c.reason), std::string::npos) << r.body;
    }
    EXPECT_EQ(Metric("qv_replays_malformed_total"), "3.000000");
    // Ann is listed because she posted, but with 0, since nothing proved her 42.
    EXPECT_EQ(World(), "Ann;Null;0");
}

TEST_P(VerifiedRunsTest, AForgedRunOrACrashingVerifierIsRefusedAndTheServerGoesOn) {
    // One script plays both parts, chosen by the size of the replay file: above 60 bytes it kills
    // its own shell, otherwise it reports a differing score.
    Serve(
        "if [ \"$(stat -c %s \"$f\")\" -gt 60 ]; then kill -SEGV $$; fi\n"
        "echo '{\"score\":41,\"verdict\":\"the score differs\"}'");
    ASSERT_EQ(PostScore("dev1", "Ann", 42).body, "Done");
    ASSERT_EQ(PostReplay("dev1", SampleReplay()).status, 202);
    EXPECT_EQ(Settled("dev1"), "refused: the score differs");

    // Twenty start pairs carry 160 characters of text, which takes the file over the script's 60
    // bytes.
    protocol::Replay big;
    big.gameVersion = "0.1";
    big.screenWidth = big.screenHeight = 1;
    big.start.assign(20, {"key", "value"});
    ASSERT_EQ(PostReplay("dev1", protocol::WriteReplay(big)).status, 202);
    EXPECT_NE(Settled("dev1").find("crashed"), std::string::npos);
    // The next replay gets a fresh verifier; the server is still serving, nothing was listed.
    ASSERT_EQ(PostReplay("dev1", SampleReplay()).status, 202);
    EXPECT_EQ(Settled("dev1"), "refused: the score differs");
    // Still serving, and nothing was listed.
    EXPECT_EQ(World(), "Ann;Null;0");
    // The two small replays were judged and count as refused; the crash gave no verdict and counts
    // as failed.
    EXPECT_EQ(Metric("qv_replays_refused_total"), "2.000000");
    EXPECT_EQ(Metric("qv_replays_failed_total"), "1.000000");
}

TEST_P(VerifiedRunsTest, TrustedClientsAreListedAsTheyPost) {
    Serve("exit 1", true);  // never asked
    // The same kind of post lists nothing in the first test; here trustClients alone puts it on
    // the board.
    ASSERT_EQ(PostScore("dev1", "Ann", 777).body, "Done");
    EXPECT_EQ(World(), "Ann;Null;777");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, VerifiedRunsTest, ::testing::Values("sqlite"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace qv::test
