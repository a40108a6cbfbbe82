// The score server's /metrics and /healthz, after a known mix of requests.
#include <gtest/gtest.h>

#include <stdexcept>

#include "RawHttp.h"
#include "ScoreServerFixture.h"
#include "server/score/http/HttpRouter.h"

namespace qv::test {

namespace {

// A class of its own gives these tests their own suite name, which the instantiation at the end
// needs.
class ScoreMetricsTest : public ScoreServerFixture {};

// Matches a whole line. The newline on both sides keeps a wanted count of 2 from matching 20, and
// means that the very first line of the text can't be found.
bool Has(const std::string& text, const std::string& line) {
    return text.find("\n" + line + "\n") != std::string::npos;
}

}  // namespace

TEST_P(ScoreMetricsTest, CountsRequestsCommitsCacheAndRefusals) {
    // SetUp has already started a server with the default limits; the new value counts only after
    // the restart below. With one post per window, the second post from dev1 is refused while dev2
    // is unaffected.
    config.postsPerWindow = 1;
    StartServer();
    ASSERT_EQ(PostScore("dev1", "Ann", 10).body, "Done");
    ASSERT_EQ(PostScore("dev2", "Bob", 20).body, "Done");
    ASSERT_EQ(PostScore("dev1", "Ann", 30).status, 429);
    // The refused request still counts in the script's timing, so GetScoreQV.php reaches three:
    // this one and two good reads. It adds neither a hit nor a miss to the board cache.
    ASSERT_EQ(Send("GetScoreQV.php", "table=useQuorvane&limit=0").status, 400);
    World();
    World();  // the second read comes from the cache
    // This read is served from the same cache, so the totals come to one miss and two hits.
    ASSERT_EQ(Get("boards/world").status, 200);

    Reply metrics = Get("metrics");
    ASSERT_EQ(metrics.status, 200);
    EXPECT_EQ(metrics.contentType, "text/plain; version=0.0.4; charset=utf-8");
    const std::string& m = metrics.body;
    for (const char* line : {
             "qv_score_requests_total{script=\"PostScoreQV.php\",status=\"200\"} 2",
             "qv_score_requests_total{script=\"PostScoreQV.php\",status=\"429\"} 1",
             "qv_score_requests_total{script=\"GetScoreQV.php\",status=\"200\"} 2",
             "qv_score_requests_total{script=\"GetScoreQV.php\",status=\"400\"} 1",
             "qv_score_requests_total{script=\"boards\",status=\"200\"} 1",
             "qv_score_request_seconds_count{script=\"PostScoreQV.php\"} 3",
             "qv_score_request_seconds_bucket{script=\"GetScoreQV.php\",le=\"+Inf\"} 3",
             "qv_score_posts_committed_total 2",
             "qv_score_rate_limited_total 1",
             "qv_score_board_cache_total{result=\"hit\"} 2",
             "qv_score_board_cache_total{result=\"miss\"} 1",
         })
        EXPECT_TRUE(Has(m, line)) << line << "\n" << m;
    // This very request's connection is open; closed ones may not have been noticed yet.
    size_t open = m.find("\nqv_score_open_connections ");
    ASSERT_NE(open, std::string::npos);
    // The searched text is 27 characters long with its newline and trailing space, so the number
    // starts right after it; stoi stops at the end of the line.
    EXPECT_GE(std::stoi(m.substr(open + 27)), 1);

    Reply health = Get("healthz");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.body, "ok\n");
}

// Every refusal (the listener's own before any route sees the request included) and every
// failure is counted by status and reason; a route that throws is said once on stderr.
TEST_P(ScoreMetricsTest, RefusalsAndFailuresAreCountedByReason) {
    config.postsPerWindow = 1;
    // The route belongs to none of the known scripts, so its request is counted under the name
    // "other".
    config.extraRoutes.push_back([](score::HttpRouter& router) {
        router.Add("GET", "/boom", [](const score::HttpRequest&, score::HttpResponse&) {
            throw std::runtime_error("disk on fire");
        });
    });
    StartServer();
    // The server runs inside this process, so what its threads write to stderr is captured too.
    testing::internal::CaptureStderr();
    Reply boom = Get("boom");
    EXPECT_EQ(boom.status, 500);
    // The client gets a fixed text; the exception's own message goes to stderr and not into the
    // answer.
    EXPECT_EQ(boom.body, "Error: internal error");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("GET /boom failed: disk on fire"), std::string::npos) << said;
    // The first and the last match are at the same place only when the text occurs once.
    EXPECT_EQ(said.find("disk on fire"), said.rfind("disk on fire")) << "said once";

    std::string manyHeaders;
    // Seventy extra headers exceed the limit of 64 named in the refusal reason expected below.
    for (int i = 0; i < 70; ++i) manyHeaders += "X-" + std::to_string(i) + ": v\r\n";
    RawHttp raw(server.port());
    raw.Send(FormRequest("GetScoreQV.php", "table=useQuorvane&limit=30", manyHeaders));
    ASSERT_EQ(raw.Read().status, 431);
    ASSERT_EQ(PostScore("dev1", "Ann", 10).body, "Done");
    ASSERT_EQ(PostScore("dev1", "Ann", 30).status, 429);
    ASSERT_EQ(Get("nowhere").status, 404);

    const std::string m = Get("metrics").body;
    // The two neighbouring literals of the 429 line join into one entry; a comma between them
    // would make two lines, neither of which would be found.
    for (const char* line : {
             "qv_score_requests_total{script=\"other\",status=\"500\"} 1",
             "qv_score_refusals_total{status=\"500\",reason=\"internal error\"} 1",
             "qv_score_refusals_total{status=\"431\",reason=\"more than 64 headers\"} 1",
             "qv_score_refusals_total{status=\"429\",reason=\"too many posts from this device, "
             "try again later\"} 1",
             "qv_score_refusals_total{status=\"404\",reason=\"not found\"} 1",
         })
        EXPECT_TRUE(Has(m, line)) << line << "\n" << m;
}

// The parameter picks the database in SetUp and also ends up in the test name, so a new value may
// contain only characters that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Backends, ScoreMetricsTest, ::testing::Values("sqlite", "postgresql"),
                         BackendName);

}  // namespace qv::test
