// The public boards and players' pages, over HTTP from a real score server, and the client
// address the post limits see behind a proxy.
#include <gtest/gtest.h>
#include <httplib.h>

#include "RawHttp.h"
#include "ScoreServerFixture.h"
#include "server/score/PublicPages.h"

namespace qv::test {

namespace {

// Adds nothing to the fixture; the separate name lets this suite choose its own backends at the
// end.
class PublicPagesTest : public ScoreServerFixture {};

// Moves on by one character after each match, so overlapping matches count too; the row markers
// searched for here cannot overlap.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST_P(PublicPagesTest, BoardsArePagedEscapedAndCachedBriefly) {
    // 5000 puts this name at the top, so it is sure to be on page 1. The 29 others score 100 to
    // 128, which makes 30 rows in all.
    ASSERT_EQ(PostScore("dev-evil", "<b>&\"Eve", 5000, "FR").body, "Done");
    for (int i = 0; i < 29; ++i)
        ASSERT_EQ(PostScore("dev" + std::to_string(i), "P" + std::to_string(i), 100 + i, "DE").body,
                  "Done");

    Reply first = Get("boards/world");
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.contentType, "text/html; charset=utf-8");
    EXPECT_EQ(Count(first.body, "<tr><td class=\"rank\">"), size_t(score::kPageRows));
    // The hostile name is shown as text and its link is percent-encoded.
    EXPECT_NE(first.body.find("&lt;b&gt;&amp;&quot;Eve"), std::string::npos);
    // The escaped text being present doesn't rule out a raw copy elsewhere on the page, so that is
    // checked as well.
    EXPECT_EQ(first.body.find("<b>&"), std::string::npos);
    EXPECT_NE(first.body.find("href=\"/players/%3Cb%3E%26%22Eve\""), std::string::npos);
    EXPECT_NE(first.body.find("Page 1 of 2"), std::string::npos);

    Reply second = Get("boards/world?page=2");
    ASSERT_EQ(second.status, 200);
    // Five rows are left for page 2, and P0 with the lowest score, 100, is the 30th: ranks run on
    // across pages instead of starting again.
    EXPECT_EQ(Count(second.body, "<tr><td class=\"rank\">"), 5u);
    EXPECT_NE(second.body.find("<td class=\"rank\">30</td><td><a href=\"/players/P0\">P0</a>"),
              std::string::npos);
    EXPECT_NE(second.body.find("?page=1\">"), std::string::npos);

    // Pages past the end, page 0, a page that isn't a number, and country codes in lower case or
    // with three letters are all not found, rather than moved to the nearest valid one.
    for (const char* bad : {"boards/world?page=3", "boards/world?page=0", "boards/world?page=x",
                            "boards/country/fr", "boards/country/FRA"})
        EXPECT_EQ(Get(bad).status, 404) << bad;

    // A plain client is used here because the check is on a response header.
    httplib::Client client("127.0.0.1", server.port());
    auto res = client.Get("/boards/world");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->get_header_value("Cache-Control"), "public, max-age=5");
    EXPECT_EQ(Get("style.css").status, 200);
}

TEST_P(PublicPagesTest, CountryAndRaceBoardsShowTheirOwnRows) {
    // Ana beats Cyd on score, 300 to 100, but has fewer wins, 2 to 7. The two boards must
    // therefore list them in opposite order, and one sort used for both would fail.
    ASSERT_EQ(PostScore("a", "Ana", 300, "FR", 2).body, "Done");
    ASSERT_EQ(PostScore("b", "Ben", 900, "DE", 0).body, "Done");
    ASSERT_EQ(PostScore("c", "Cyd", 100, "FR", 7).body, "Done");

    std::string fr = Get("boards/country/FR").body;
    EXPECT_NE(fr.find(">Ana<"), std::string::npos);
    EXPECT_NE(fr.find(">Cyd<"), std::string::npos);
    EXPECT_EQ(fr.find(">Ben<"), std::string::npos);
    EXPECT_LT(fr.find(">Ana<"), fr.find(">Cyd<"));

    std::string races = Get("boards/races").body;
    EXPECT_LT(races.find(">Cyd<"), races.find(">Ana<"));
    EXPECT_EQ(races.find(">Ben<"), std::string::npos);  // no wins, not on the race board
    EXPECT_NE(races.find("<td class=\"num\">7</td>"), std::string::npos);

    // A well-formed code without players is an empty board with status 200, unlike the malformed
    // codes, which give 404.
    Reply empty = Get("boards/country/JP");
    EXPECT_EQ(empty.status, 200);
    EXPECT_NE(empty.body.find("No scores yet."), std::string::npos);
}

TEST_P(PublicPagesTest, PlayerPageShowsBestAndWinsByPublicName) {
    // The second run must leave the best score alone yet still add its counts: 3 + 2 makes 5 and 1
    // + 0 makes 1.
    ASSERT_EQ(PostScore("d1", "Zoë Lin", 1234567, "FR", 3, 1).body, "Done");
    ASSERT_EQ(PostScore("d1", "Zoë Lin", 10, "FR", 2, 0).body, "Done");  // a worse run

    // PlayerPath starts with a slash and encodes the name, while Get takes a path without the
    // slash, so the first character is dropped.
    Reply page = Get(score::PlayerPath("Zoë Lin").substr(1));
    ASSERT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("<h1>Zoë Lin</h1>"), std::string::npos);
    EXPECT_NE(page.body.find("1,234,567"), std::string::npos);
    EXPECT_NE(page.body.find("<td class=\"num\">5</td><td class=\"num\">1</td>"),
              std::string::npos);
    // The device id is never shown.
    EXPECT_EQ(page.body.find("d1"), std::string::npos);

    EXPECT_EQ(Get("players/Nobody").status, 404);
}

TEST_P(PublicPagesTest, PostLimitsCountTheAddressAProxyNames) {
    // Two posts per address are allowed in the window, so the third shows which address was
    // charged.
    config.postsPerAddressWindow = 2;
    config.trustedProxies = {"127.0.0.1"};
    StartServer();
    // Each call names a new device and opens a new connection, so only the address is shared
    // between posts.
    auto post = [&](const std::string& device, const std::string& realIp) {
        RawHttp http(server.port());
        http.Send(FormRequest("PostScoreQV.php", PostForm(device, "N", 1).Encode(),
                              "X-Real-IP: " + realIp + "\r\n"));
        return http.Read().status;
    };
    // Behind the proxy every player has an address of their own.
    EXPECT_EQ(post("p1", "198.51.100.1"), 200);
    EXPECT_EQ(post("p2", "198.51.100.2"), 200);
    EXPECT_EQ(post("p3", "198.51.100.3"), 200);
    EXPECT_EQ(post("p4", "198.51.100.1"), 200);
    EXPECT_EQ(post("p5", "198.51.100.1"), 429);

    // From a peer that is not a trusted proxy the header is ignored.
    config.trustedProxies = {"192.0.2.9"};
    StartServer();
    EXPECT_EQ(post("q1", "203.0.113.1"), 200);
    EXPECT_EQ(post("q2", "203.0.113.2"), 200);
    EXPECT_EQ(post("q3", "203.0.113.3"), 429);
}

// The settings dialog's link: a real page in each of the game's languages, English otherwise.
TEST_P(PublicPagesTest, PrivacyPolicyAnswersInEveryLanguage) {
    // XX stands for a code without a page of its own and gets the English title.
    const std::pair<const char*, const char*> titles[] = {
        {"EN", "Privacy policy"},
        {"RU", "Политика конфиденциальности"},
        {"FR", "Politique de confidentialité"},
        {"DE", "Datenschutzerklärung"},
        {"ES", "Política de privacidad"},
        {"PT", "Política de privacidade"},
        {"SA", "سياسة الخصوصية"},
        {"JP", "プライバシーポリシー"},
        {"KR", "개인정보 처리방침"},
        {"CN", "隐私政策"},
        {"VN", "Chính sách quyền riêng tư"},
        {"XX", "Privacy policy"},
    };
    for (const auto& [code, title] : titles) {
        Reply page = Get(std::string("Others/PrivacyPolicy.html?lang=") + code);
        ASSERT_EQ(page.status, 200) << code;
        EXPECT_NE(page.body.find(std::string("<h1>") + title + "</h1>"), std::string::npos) << code;
    }
    // Arabic is written from right to left, so its page has to say so in the markup.
    EXPECT_NE(Get("Others/PrivacyPolicy.html?lang=SA").body.find("dir=\"rtl\""), std::string::npos);
    EXPECT_EQ(Get("Others/PrivacyPolicy.html").status, 200);
}

// Each test runs once per backend, so the order of rows, the sums and the limits must come out the
// same on both.
INSTANTIATE_TEST_SUITE_P(Backends, PublicPagesTest, ::testing::Values("sqlite", "postgresql"),
                         BackendName);

}  // namespace qv::test
