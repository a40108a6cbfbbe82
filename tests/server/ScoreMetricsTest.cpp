// The score server's /metrics and /healthz, after a known mix of requests.
#include <gtest/gtest.h>

#include "ScoreServerFixture.h"

namespace qv::test {

namespace {

class ScoreMetricsTest : public ScoreServerFixture {};

// The line breaks on both sides force a match of the whole line, so a count of 2 is not found
// inside 20. The very first line of a text cannot match.
bool Has(const std::string& text, const std::string& line) {
    return text.find("\n" + line + "\n") != std::string::npos;
}

}  // namespace

TEST_P(ScoreMetricsTest, CountsRequestsCommitsCacheAndRefusals) {
    // With one post allowed per window, the second one from dev1 is refused, which gives the 429
    // counted below.
    config.postsPerWindow = 1;
    StartServer();
    ASSERT_EQ(PostScore("dev1", "Ann", 10).body, "Done");
    ASSERT_EQ(PostScore("dev2", "Bob", 20).body, "Done");
    ASSERT_EQ(PostScore("dev1", "Ann", 30).status, 429);
    ASSERT_EQ(Send("GetScoreQV.php", "table=useQuorvane&limit=0").status, 400);
    World();
    World();  // the second read comes from the cache
    // No post falls between the three reads of the world list, so the first one misses the cache
    // and the other two hit it. The HTML page shares that cache with the script.
    ASSERT_EQ(Get("boards/world").status, 200);

    Reply metrics = Get("metrics");
    ASSERT_EQ(metrics.status, 200);
    EXPECT_EQ(metrics.contentType, "text/plain; version=0.0.4; charset=utf-8");
    const std::string& m = metrics.body;
    // Refused requests are timed too: the three timings for posts are two stored and one limited,
    // and the three for GetScoreQV.php are two answered and one bad. The commit count leaves the
    // limited post out.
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
    // The text searched for is 27 characters long with its line break and space, so the number
    // starts right behind it.
    EXPECT_GE(std::stoi(m.substr(open + 27)), 1);

    Reply health = Get("healthz");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.body, "ok\n");
}

INSTANTIATE_TEST_SUITE_P(Backends, ScoreMetricsTest, ::testing::Values("sqlite", "postgresql"),
                         BackendName);

}  // namespace qv::test
