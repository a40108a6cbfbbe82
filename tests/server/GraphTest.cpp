// The social graph over HTTP on a real database: accounts and their tokens, friends by code,
// stored scores, app requests and share pages, and what a token may not do.
#include <httplib.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <nlohmann/json.hpp>

#include "ScoreServerFixture.h"
#include "server/score/GraphApi.h"

namespace qv::test {
namespace {

using nlohmann::json;

// Declared ahead because SixteenBitPngHead uses it before its definition.
std::string SolidPng(int w, int h);

// A grey picture of three bytes a pixel. The encoder hands over its output in pieces, and the
// callback appends each to the string passed as context.
std::string SolidJpeg(int w, int h) {
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3, 90);
    std::string jpeg;
    stbi_write_jpg_to_func(
        [](void* c, void* d, int n) { static_cast<std::string*>(c)->append((char*)d, n); }, &jpeg,
        w, h, 3, pixels.data(), 90);
    return jpeg;
}

// Only a head: a picture bomb needs no valid data past it to be refused.
std::string JpegHead(int w, int h, int precision) {
    // The pieces with zero bytes are built with an explicit length; without it the string would
    // end at the first zero.
    std::string j = "\xFF\xD8\xFF\xE0" +
                    std::string("\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 16);
    // The frame header gives the height before the width, each as two bytes with the high one
    // first: 4096 becomes 16 and 0.
    j += std::string("\xFF\xC0\x00\x11", 4) + static_cast<char>(precision) +
         static_cast<char>(h >> 8) + static_cast<char>(h & 255) + static_cast<char>(w >> 8) +
         static_cast<char>(w & 255) + std::string(12, '\x01');
    return j;
}

std::string SixteenBitPngHead() {
    std::string png = SolidPng(8, 8);
    // The offset is 8 bytes of signature, 4 of chunk length, 4 of chunk name, then 4 each for
    // width and height.
    png[24] = 16;  // IHDR's bit depth
    return png;
}

// Four bytes a pixel, so a row is w * 4 bytes long. One flat colour packs very small, which lets a
// test send a picture with large dimensions in a small body.
std::string SolidPng(int w, int h) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 200);
    std::string png;
    stbi_write_png_to_func(
        [](void* c, void* d, int n) { static_cast<std::string*>(c)->append((char*)d, n); }, &png, w,
        h, 4, pixels.data(), w * 4);
    return png;
}

struct Answer {
    // Stays 0 when no reply came at all, so a failed connection cannot be mistaken for an HTTP
    // status.
    int status = 0;
    std::string body, type;
    // Exceptions are switched off: a body that is not JSON gives a discarded value instead of
    // throwing here.
    json Json() const { return json::parse(body, nullptr, false); }
};

// Talks to the fixture's server only through HTTP, as a game would. Login makes an account, and
// the other helpers act with its token. Every test runs once for each database backend.
class GraphTest : public ScoreServerFixture {
protected:
    Answer Call(const std::string& method, const std::string& path, const std::string& token,
                const protocol::Form& form = {}) const {
        // A new client for each call, so nothing but the token connects one request with the next.
        httplib::Client client("127.0.0.1", server.port());
        httplib::Headers headers;
        // An empty token sends no Authorization header at all, which is how the tests ask as an
        // unknown visitor.
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        // Anything other than GET goes out as a form POST; the form is ignored for GET.
        auto res = method == "GET" ? client.Get(path.c_str(), headers)
                                   : client.Post(path.c_str(), headers, form.Encode(),
                                                 "application/x-www-form-urlencoded");
        if (!res) return {};
        return {res->status, res->body, res->get_header_value("Content-Type")};
    }
    struct Account {
        std::string token, id, code;
    };
    // The name travels in the query and the picture is the raw body. The body is labelled
    // image/png even when a test sends a JPEG or rubbish, so the server has to judge the bytes
    // themselves.
    Answer SendLogin(const std::string& name, const std::string& png,
                     const std::string& token = "") const {
        httplib::Client client("127.0.0.1", server.port());
        // Encoding a second time would turn each % of the encoded name into %25.
        client.set_url_encode(false);  // the query is encoded already, as the game sends it
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        auto res =
            client.Post(("/graph/dialog/login?first_name=" + protocol::UrlEncode(name)).c_str(),
                        headers, png, "image/png");
        if (!res) return {};
        return {res->status, res->body, res->get_header_value("Content-Type")};
    }
    // Logs in and then asks /graph/me for the friend code, which is not taken from the log-in
    // answer. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
    // value.
    Account Login(const std::string& name, const std::string& token = "") const {
        Answer a = SendLogin(name, SolidPng(300, 200), token);
        EXPECT_EQ(a.status, 200) << a.body;
        json j = a.Json();
        Account account{j.value("access_token", ""), j.value("id", ""), ""};
        account.code = Call("GET", "/graph/me", account.token).Json().value("friend_code", "");
        return account;
    }
    // Each enters the other's code: the second entry accepts the first.
    void Befriend(const Account& a, const Account& b) const {
        // Runs twice with the roles swapped: first a enters b's code, which makes the request,
        // then b enters a's, which accepts it.
        for (auto [from, to] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
            protocol::Form form;
            form.Add("code", to->code);
            ASSERT_EQ(Call("POST", "/graph/me/friends", from->token, form).status, 200);
        }
    }
    // Takes the score as text so that malformed numbers can be sent too.
    int PostScore(const Account& a, const std::string& score) const {
        protocol::Form form;
        form.Add("score", score);
        return Call("POST", "/graph/me/scores", a.token, form).status;
    }
    // Reads the account's scores with its own token. Without a "data" entry the result is null,
    // for which empty() is true as well.
    json OwnScores(const Account& a) const {
        return Call("GET", "/graph/" + a.id + "/scores", a.token).Json()["data"];
    }
};

TEST_P(GraphTest, LoginIssuesATokenAndTheSameDeviceKeepsItsAccount) {
    Account first = Login("Anna Maria");
    EXPECT_EQ(first.token.size(), 64u);
    EXPECT_EQ(first.code.size(), 8u);
    json me = Call("GET", "/graph/me?fields=first_name", first.token).Json();
    EXPECT_EQ(me["first_name"], "Anna Maria");
    EXPECT_EQ(me["id"], first.id);

    // Logging in with a known token keeps the id and token but takes over the new name.
    Account again = Login("Anna", first.token);
    EXPECT_EQ(again.id, first.id);
    EXPECT_EQ(again.token, first.token);
    EXPECT_EQ(Call("GET", "/graph/me", first.token).Json()["first_name"], "Anna");
    // An unknown token at log-in is another device: a new account.
    EXPECT_NE(Login("Bo", std::string(64, 'a')).id, first.id);

    // The picture comes back as our own 128 x 128 PNG, to anyone.
    Answer picture = Call("GET", "/graph/" + first.id + "/picture?g&width=128&height=128", "");
    ASSERT_EQ(picture.status, 200);
    EXPECT_EQ(picture.type, "image/png");
    int w = 0, h = 0, n = 0;
    // Reads only the size from the picture's header. The upload was 300 x 200, so 128 x 128 shows
    // that the server made its own picture.
    ASSERT_TRUE(stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(picture.body.data()),
                                      static_cast<int>(picture.body.size()), &w, &h, &n));
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 128);
}

TEST_P(GraphTest, NewAccountsFromOneAddressAreLimitedButLogInsAgainAreNot) {
    Account first = Login("Ann");
    // Starts at 1 because Ann already used one account of the allowance. With a limit of 5 this
    // loop would make four more, and the next new one is refused with 429. Ann's log-in with her
    // token makes no account and still works.
    for (int i = 1; i < score::GraphApi::kNewAccountsPerAddressDay; ++i)
        ASSERT_EQ(SendLogin("P" + std::to_string(i), SolidPng(8, 8)).status, 200);
    EXPECT_EQ(SendLogin("One too many", SolidPng(8, 8)).status, 429);
    EXPECT_EQ(SendLogin("Ann", SolidPng(8, 8), first.token).status, 200);
}

TEST_P(GraphTest, LoginRefusesBadNamesAndPictures) {
    // 300 KB, above the limit of 256 KB.
    const std::string big(300 * 1024, 'x');
    // Several entries sit just past a limit: 65 letters, or 513 pixels of width. The wide pictures
    // are small files, so they must be refused for their dimensions and not for their size in
    // bytes. In the invalid UTF-8 name, the first byte promises a second one that does not follow.
    struct Case {
        std::string name, picture, why;
    } cases[] = {
        {"", SolidPng(8, 8), "empty name"},
        {"\xC3\x28", SolidPng(8, 8), "invalid UTF-8"},
        {"Tab\tName", SolidPng(8, 8), "control character"},
        {std::string(65, 'a'), SolidPng(8, 8), "name too long"},
        {"Ann", "GIF89a not a png", "not a PNG"},
        {"Ann", "\x89PNG\r\n\x1A\n" + big, "larger than 256 KB"},
        {"Ann", "\x89PNG\r\n\x1A\nbroken", "broken PNG"},
        {"Ann", SolidPng(5000, 1), "wider than 4096"},
        {"Ann", SolidPng(513, 8), "wider than the 512 decoded"},
        {"Ann", SixteenBitPngHead(), "16 bits a sample"},
        {"Ann", JpegHead(4096, 4096, 8), "a JPEG frame of 4096 x 4096"},
        {"Ann", JpegHead(64, 64, 12), "a 12-bit JPEG"},
        {"Ann", "\xFF\xD8\xFF\xE0\x00\x10JFIF", "a JPEG without a frame"},
    };
    for (const Case& c : cases) {
        const int status = SendLogin(c.name, c.picture).status;
        // Both refusals count: 413 for a body that is too large, 400 for content that is not
        // accepted.
        EXPECT_TRUE(status == 400 || status == 413) << c.why << ": " << status;
    }
    // The counterpart to the refused JPEGs: the format as such is welcome.
    EXPECT_EQ(SendLogin("Jo", SolidJpeg(64, 48)).status, 200) << "a JPEG photo";
}

TEST_P(GraphTest, MissingOrForgedTokensAreRefusedAndStoreNothing) {
    Account ann = Login("Ann");
    // 64 characters, as long as a real token, so it cannot be refused for its length. The other
    // two cover a missing header and a wrong length.
    const std::string forged = std::string(63, '0') + "1";
    for (const std::string& token : {std::string(), forged, std::string("short")}) {
        for (const std::string& path :
             {std::string("/graph/me"), std::string("/graph/me/picture"),
              std::string("/graph/app/scores"), std::string("/graph/me/friends"),
              "/graph/" + ann.id + "/scores"})
            EXPECT_EQ(Call("GET", path, token).status, 401) << path;
        protocol::Form form;
        form.Add("score", "500");
        EXPECT_EQ(Call("POST", "/graph/me/scores", token, form).status, 401);
        protocol::Form friendForm;
        friendForm.Add("code", ann.code);
        EXPECT_EQ(Call("POST", "/graph/me/friends", token, friendForm).status, 401);
    }
    // Read with Ann's real token after all the refused calls: neither the score nor the friendship
    // may have been stored.
    EXPECT_TRUE(OwnScores(ann).empty());
    EXPECT_TRUE(Call("GET", "/graph/me/friends", ann.token).Json()["data"].empty());
}

TEST_P(GraphTest, ATokenReadsOnlyItsOwnAndFriendsScoresAndPostsOnlyForItself) {
    Account ann = Login("Ann"), bo = Login("Bo"), stranger = Login("Cy");
    // The stranger gets a score first, so that there is something to be refused and, later,
    // something that would top the boards if it leaked in.
    ASSERT_EQ(PostScore(stranger, "900"), 200);
    EXPECT_EQ(Call("GET", "/graph/" + stranger.id + "/scores", ann.token).status, 403);
    protocol::Form form;
    form.Add("score", "999999");
    EXPECT_EQ(Call("POST", "/graph/" + stranger.id + "/scores", ann.token, form).status, 403);
    // The refused post for another account must leave the 900 as it was.
    EXPECT_EQ(OwnScores(stranger)[0]["score"], 900);

    Befriend(ann, bo);
    ASSERT_EQ(PostScore(bo, "300"), 200);
    json bos = Call("GET", "/graph/" + bo.id + "/scores", ann.token).Json()["data"];
    ASSERT_EQ(bos.size(), 1u);
    EXPECT_EQ(bos[0]["score"], 300);
    EXPECT_EQ(bos[0]["user"]["name"], "Bo");
    // The friendship goes both ways; the stranger stays out of both boards.
    ASSERT_EQ(PostScore(ann, "200"), 200);
    // Both friends must see the same board, highest score first: Bo with 300, then Ann with 200.
    // The stranger's 900 would stand before both, and the size of 2 rules it out.
    for (const Account* viewer : {&ann, &bo}) {
        json data = Call("GET", "/graph/app/scores?fields=score,user.limit(30)", viewer->token)
                        .Json()["data"];
        ASSERT_EQ(data.size(), 2u);
        EXPECT_EQ(data[0]["user"]["id"], bo.id);
        EXPECT_EQ(data[1]["user"]["id"], ann.id);
    }
}

TEST_P(GraphTest, AStoredScoreIsOnlyEverRaised) {
    Account ann = Login("Ann");
    EXPECT_TRUE(OwnScores(ann).empty());
    ASSERT_EQ(PostScore(ann, "500"), 200);
    // A lower score is answered with 200 like any other; it just does not replace the 500.
    ASSERT_EQ(PostScore(ann, "120"), 200);
    EXPECT_EQ(OwnScores(ann)[0]["score"], 500);
    // A leading zero is allowed and the number stays decimal: 501, one above the stored 500.
    ASSERT_EQ(PostScore(ann, "0501"), 200);
    EXPECT_EQ(OwnScores(ann)[0]["score"], 501);
    // Refused are an empty text, a sign, an exponent, a trailing letter, a tenth digit and a
    // leading space. None of them may change the stored score, as the last check shows.
    for (const char* bad : {"", "-5", "1e5", "12a", "1000000000", " 7"})
        EXPECT_EQ(PostScore(ann, bad), 400) << bad;
    EXPECT_EQ(OwnScores(ann)[0]["score"], 501);
}

// A code makes a request that shows a name only; the friendship, and with it the scores and
// app requests, begins when the other side enters the first one's code too.
TEST_P(GraphTest, FriendCodesNeedBothSidesAndAppRequestsGoToFriends) {
    Account ann = Login("Ann"), bo = Login("Bo"), cy = Login("Cy");
    protocol::Form own, unknown, typed, back;
    own.Add("code", ann.code);
    unknown.Add("code", "ZZZZZZZZ");
    // A code as someone might type it: ABCD2345 becomes abcd-2345. The server must still find the
    // account behind it.
    std::string lower = bo.code.substr(0, 4) + "-" + bo.code.substr(4);
    for (char& c : lower) c = static_cast<char>(std::tolower(c));
    typed.Add("code", lower);
    // The same code as in own. Sent by Ann it is her own and refused; sent by Bo it accepts her
    // request.
    back.Add("code", ann.code);
    EXPECT_EQ(Call("POST", "/graph/me/friends", ann.token, own).status, 400);
    EXPECT_EQ(Call("POST", "/graph/me/friends", ann.token, unknown).status, 404);
    // Posted before the friendship, so the later 403 comes from the missing consent and not from a
    // missing score.
    ASSERT_EQ(PostScore(bo, "777"), 200);
    Answer asked = Call("POST", "/graph/me/friends", ann.token, typed);
    ASSERT_EQ(asked.status, 200);
    EXPECT_EQ(asked.Json()["pending"], true);
    json pending = Call("GET", "/graph/me/friends", bo.token).Json();
    EXPECT_TRUE(pending["data"].empty());
    ASSERT_EQ(pending["requests"].size(), 1u);
    EXPECT_EQ(pending["requests"][0]["name"], "Ann");
    EXPECT_EQ(pending["requests"][0].size(), 2u) << "id and name, nothing more";
    EXPECT_EQ(Call("GET", "/graph/" + bo.id + "/scores", ann.token).status, 403);

    // Sends an app request from Ann; to is a list of ids separated by commas.
    auto request = [&](const std::string& to) {
        protocol::Form form;
        form.Add("message", "Come play this great game!").Add("title", "INVITE FRIENDS");
        form.Add("data", "").Add("to", to);
        return Call("POST", "/graph/me/apprequests", ann.token, form);
    };
    // A pending request gives Ann no more rights than a stranger has.
    EXPECT_EQ(request(bo.id).status, 400) << "not accepted yet";

    Answer accepted = Call("POST", "/graph/me/friends", bo.token, back);
    ASSERT_EQ(accepted.status, 200);
    EXPECT_EQ(accepted.Json()["pending"], false);
    json friends = Call("GET", "/graph/me/friends", bo.token).Json();
    ASSERT_EQ(friends["data"].size(), 1u);
    EXPECT_EQ(friends["data"][0]["name"], "Ann");
    EXPECT_TRUE(friends["requests"].empty());
    EXPECT_EQ(friends["friend_code"], bo.code);
    EXPECT_EQ(Call("GET", "/graph/" + bo.id + "/scores", ann.token).status, 200);

    // The same friend named twice is answered as one recipient.
    Answer ok = request(bo.id + "," + bo.id);
    ASSERT_EQ(ok.status, 200);
    EXPECT_EQ(ok.Json()["to"], bo.id);
    // One id that is no friend refuses the whole list, although Bo alone would be accepted.
    EXPECT_EQ(request(bo.id + "," + cy.id).status, 400);  // Cy is no friend
    EXPECT_EQ(request("").status, 400);
}

// Guessing codes runs out within the hour, for the account and across a new one.
TEST_P(GraphTest, FriendCodeGuessesAreLimited) {
    Account guesser = Login("Guess");
    protocol::Form wrong;
    wrong.Add("code", "ZZZZZZZZ");
    int refusedAt = 0;
    // Tries one guess more than allowed and stops at the first 429. With a limit of 10 the guesses
    // 1 to 10 are answered otherwise and the 11th is refused. A limit that set in earlier would
    // fail the check as well as one that came late.
    for (int i = 1; i <= score::GraphApi::kCodeTriesPerAccountHour + 1 && !refusedAt; ++i)
        if (Call("POST", "/graph/me/friends", guesser.token, wrong).status == 429) refusedAt = i;
    EXPECT_EQ(refusedAt, score::GraphApi::kCodeTriesPerAccountHour + 1);
    Account victim = Login("Victim");
    protocol::Form right;
    right.Add("code", victim.code);
    EXPECT_EQ(Call("POST", "/graph/me/friends", guesser.token, right).status, 429)
        << "a right code after the limit is refused too";
}

// The page shows only what the game makes: the sharer's name and best score, our own
// picture and our own store link, whatever the client sent.
TEST_P(GraphTest, ASharePageShowsOnlyWhatTheGameMakes) {
    // The markup in the name passes the log-in, so it is the page that has to escape it.
    Account ann = Login("Ann <b>");
    ASSERT_EQ(PostScore(ann, "1234"), 200);
    protocol::Form form;
    form.Add("link", "https://phish.example/login").Add("title", "FREE COINS");
    form.Add("description", "Enter your password");
    form.Add("picture", "https://phish.example/logo.png");
    Answer made = Call("POST", "/graph/me/shares", ann.token, form);
    ASSERT_EQ(made.status, 200) << made.body;
    const std::string url = made.Json()["url"];
    ASSERT_TRUE(url.starts_with(server.baseUrl() + "share/"));
    // The base address ends with a slash. Cutting one character less than its length keeps that
    // slash, which leaves the path Call needs. The page is fetched without a token, as anyone
    // given the link would.
    Answer page = Call("GET", url.substr(server.baseUrl().size() - 1), "");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.type, "text/html; charset=utf-8");
    // Also holds the page's own markup to this: a <b> tag anywhere in it would fail the test.
    for (const char* foreign : {"phish.example", "FREE COINS", "password", "<b>"})
        EXPECT_EQ(page.body.find(foreign), std::string::npos) << foreign;
    EXPECT_NE(page.body.find("Ann &lt;b&gt; scored 1234"), std::string::npos);
    EXPECT_NE(page.body.find("href=\"" + server.baseUrl() + "Others/ChangeLink.php?index=0\""),
              std::string::npos);
    EXPECT_NE(page.body.find("src=\"" + server.baseUrl() + "Others/Icons/IconVelmora.png\""),
              std::string::npos);
    EXPECT_EQ(Call("GET", "/share/0123456789abcdef01234567", "").status, 404);
}

TEST_P(GraphTest, OnlyTheLoginTakesALargeBody) {
    Account ann = Login("Ann");
    protocol::Form form;
    // The score itself is valid, so only the 9000 bytes of padding can be the reason for the
    // refusal. The older score address must keep the same limit.
    form.Add("score", "5").Add("pad", std::string(9000, 'x'));
    EXPECT_EQ(Call("POST", "/graph/me/scores", ann.token, form).status, 413);
    EXPECT_EQ(Send("PostScoreQV.php", std::string(9000, 'x')).status, 413);
}

// Runs each test of GraphTest on both databases; BackendName supplies the ending of the test's
// name that tells them apart.
INSTANTIATE_TEST_SUITE_P(Backends, GraphTest, ::testing::Values("sqlite", "postgresql"),
                         BackendName);

}  // namespace
}  // namespace qv::test
