// Shared recordings on the score server: upload checks, the per-device limit, the share page.
#include <httplib.h>

#include <filesystem>

#include "ScoreServerFixture.h"
#include "server/score/Videos.h"

namespace qv::test {

namespace {

// Has the form the server accepts, 32 hex digits. It is the default device, so uploads that name
// no other device share one rate limit within a test.
const std::string kDevice = "0123456789abcdef0123456789abcdef";

// Enough of an MP4 for the server: it only looks for the leading "ftyp" box.
std::string FakeMp4(size_t size) {
    // The length 24 is passed because the header starts with zero bytes, and a plain C string
    // would end at the first one. The literal is split after \x18 because the "f" of "ftyp" is
    // itself a hex digit and would be read as part of the escape.
    std::string mp4(
        "\0\0\0\x18"
        "ftypisom\0\0\x02\0isomiso2",
        24);
    mp4.resize(size, '\x5a');
    return mp4;
}

class VideoServerTest : public ScoreServerFixture {
protected:
    // Sends the video as the raw body and the other fields in the query string. If no HTTP
    // response arrives, the result is an empty Reply, so the caller's status check has to catch
    // it.
    Reply Upload(const std::string& body, const std::string& device = kDevice,
                 const std::string& name = "Quorvane", const std::string& score = "1234") {
        httplib::Client client("127.0.0.1", server.port());
        httplib::Params query{{"device", device}, {"name", name}, {"score", score}};
        auto res = client.Post(httplib::append_query_params("/videos", query), body, "video/mp4");
        if (!res) return {};
        return {res->status, res->body, res->get_header_value("Content-Type"), ""};
    }
};

}  // namespace

TEST_P(VideoServerTest, RefusesBadUploads) {
    // Set before StartServer so that the server runs with it. The cap is 65536 bytes, and the last
    // case sends 65537.
    config.videoMaxBytes = 64 * 1024;
    StartServer();
    struct Case {
        const char* what;
        std::string body, device, name, score;
        int status;
    } cases[] = {
        {"device not 32 hex digits", FakeMp4(2000), "dev-1", "Q", "1", 400},
        {"no device", FakeMp4(2000), "", "Q", "1", 400},
        {"score not a number", FakeMp4(2000), kDevice, "Q", "12e4", 400},
        {"name too long", FakeMp4(2000), kDevice, std::string(101, 'n'), "1", 400},
        {"name not UTF-8", FakeMp4(2000), kDevice, "\xff\xfe", "1", 400},
        {"not an MP4", std::string(2000, 'x'), kDevice, "Q", "1", 400},
        {"empty body", "", kDevice, "Q", "1", 400},
        {"over the cap", FakeMp4(64 * 1024 + 1), kDevice, "Q", "1", 413},
    };
    // Each case spoils a single input and keeps the rest acceptable, so a wrong status points at
    // one check.
    for (const Case& c : cases) {
        Reply r = Upload(c.body, c.device, c.name, c.score);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
        EXPECT_TRUE(r.body.starts_with("Error: ")) << c.what << ": " << r.body;
    }
    // None of them counted against the device's one a minute.
    EXPECT_EQ(Upload(FakeMp4(2000)).status, 200);
    // Score scripts keep their own small cap.
    EXPECT_EQ(PostScore("dev-big", std::string(9000, 'n'), 100).status, 413);
    EXPECT_EQ(PostScore("dev-ok", "Runner", 100).body, "Done");
}

TEST_P(VideoServerTest, OneUploadPerDevicePerMinute) {
    Reply first = Upload(FakeMp4(5000));
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_TRUE(score::VideoShelf::IsVideoId(first.body)) << first.body;
    EXPECT_EQ(Upload(FakeMp4(5000)).status, 429);
    EXPECT_EQ(Upload(FakeMp4(5000), "fedcba9876543210fedcba9876543210").status, 200);
    // Moves the test clock just past the minute instead of sleeping.
    AdvanceClock(std::chrono::seconds(61));
    Reply later = Upload(FakeMp4(5000));
    EXPECT_EQ(later.status, 200);
    // The same bytes from the same device still get a new id, so an id can't be a plain hash of
    // the content.
    EXPECT_NE(later.body, first.body);
}

TEST_P(VideoServerTest, SharePageAndFile) {
    const std::string body = FakeMp4(300 * 1024);  // larger than a form may be
    Reply up = Upload(body, kDevice, "Q<script>alert(1)</script>", "98765");
    ASSERT_EQ(up.status, 200) << up.body;
    const std::string id = up.body;
    EXPECT_TRUE(std::filesystem::exists(dir->path() + "/videos/" + id + ".mp4"));

    Reply page = Get("videos/" + id);
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
    // The source is relative: from /videos/<id> it resolves to /videos/<id>.mp4, the address
    // fetched below.
    EXPECT_NE(page.body.find("<video src=\"" + id + ".mp4\""), std::string::npos);
    EXPECT_NE(page.body.find("98765"), std::string::npos);
    // This searches the whole page, so adding a bare script tag to the page itself would fail here
    // too.
    EXPECT_EQ(page.body.find("<script>"), std::string::npos);
    EXPECT_NE(page.body.find("Q&lt;script&gt;"), std::string::npos);

    Reply file = Get("videos/" + id + ".mp4");
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.contentType, "video/mp4");
    EXPECT_EQ(file.body, body);

    // In order: an id that is too short, a well-formed id that was never issued, an encoded slash
    // reaching for a file one directory up, and a real id with an extra character.
    for (const std::string& bad :
         {std::string("videos/0123"), std::string("videos/") + std::string(32, 'a'),
          std::string("videos/..%2Fscores.db"), std::string("videos/") + id + "x.mp4"})
        EXPECT_EQ(Get(bad).status, 404) << bad;
}

INSTANTIATE_TEST_SUITE_P(Sqlite, VideoServerTest, ::testing::Values("sqlite"), BackendName);

}  // namespace qv::test
