// Shared recordings on the score server: upload checks, the per-device limit, the share page.
#include <httplib.h>

#include <filesystem>

#include "ScoreServerFixture.h"
#include "server/score/Videos.h"

namespace qv::test {

namespace {

// 32 hex digits, the form an upload's device must have; the refusal table tries others.
const std::string kDevice = "0123456789abcdef0123456789abcdef";

// Enough of an MP4 for the server: it only looks for the leading "ftyp" box.
std::string FakeMp4(size_t size) {
    // The explicit length of 24 is needed because the data begins with a zero byte, where a plain
    // C string would end. The literal is split after \x18 because the f of "ftyp" is a hex digit
    // and would be read as part of the escape. 0x18 is 24, the size of the box itself.
    std::string mp4(
        "\0\0\0\x18"
        "ftypisom\0\0\x02\0isomiso2",
        24);
    // The size must be at least 24, or the cut would reach into the box.
    mp4.resize(size, '\x5a');
    return mp4;
}

class VideoServerTest : public ScoreServerFixture {
protected:
    // The defaults make a valid upload, so a test passes only what it wants to vary. The
    // parameters are percent-encoded into the query, which lets names carry markup or broken
    // UTF-8.
    Reply Upload(const std::string& body, const std::string& device = kDevice,
                 const std::string& name = "Quorvane", const std::string& score = "1234") {
        httplib::Client client("127.0.0.1", server.port());
        httplib::Params query{{"device", device}, {"name", name}, {"score", score}};
        auto res = client.Post(httplib::append_query_params("/videos", query), body, "video/mp4");
        // Without a response there is nothing to dereference, so the caller gets a default Reply.
        if (!res) return {};
        return {res->status, res->body, res->get_header_value("Content-Type"), ""};
    }
};

}  // namespace

TEST_P(VideoServerTest, RefusesBadUploads) {
    config.videoMaxBytes = 64 * 1024;
    StartServer();
    // Each row breaks one rule and keeps the other fields valid, so its status can only come from
    // that rule. The last body is a single byte over the 64 KiB cap.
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
    // The limit belongs to the device: the same one is refused at once, another passes, and 61 s
    // later the first may upload again.
    EXPECT_EQ(Upload(FakeMp4(5000)).status, 429);
    EXPECT_EQ(Upload(FakeMp4(5000), "fedcba9876543210fedcba9876543210").status, 200);
    AdvanceClock(std::chrono::seconds(61));
    Reply later = Upload(FakeMp4(5000));
    EXPECT_EQ(later.status, 200);
    // The bytes are the same both times, so an id can't be derived from the content alone.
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
    // The uploaded name holds a script tag, so it has to arrive escaped. This check also means
    // that the page can't have a plain script tag of its own.
    EXPECT_EQ(page.body.find("<script>"), std::string::npos);
    EXPECT_NE(page.body.find("Q&lt;script&gt;"), std::string::npos);

    Reply file = Get("videos/" + id + ".mp4");
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.contentType, "video/mp4");
    EXPECT_EQ(file.body, body);

    // In order: an id that is too short, a well-formed id nobody was given, an encoded slash
    // leading out of the folder, and a real id with an extra character.
    for (const std::string& bad :
         {std::string("videos/0123"), std::string("videos/") + std::string(32, 'a'),
          std::string("videos/..%2Fscores.db"), std::string("videos/") + id + "x.mp4"})
        EXPECT_EQ(Get(bad).status, 404) << bad;
}

// The allowances live in the database: a restart forgets none of them. A refused body gives
// back what its head took.
TEST_P(VideoServerTest, AnAddressHasADailyCountAndByteAllowance) {
    // Each upload uses its own device, so the one-a-minute limit stays out of the way and only the
    // address allowances can refuse.
    config.videosPerAddressDay = 3;
    config.videoBytesPerAddressDay = 40000;
    StartServer();
    EXPECT_EQ(Upload(std::string(5000, 'x'), "a0000000000000000000000000000000").status, 400);
    for (int i = 1; i <= 2; ++i)
        ASSERT_EQ(Upload(FakeMp4(10000), std::string(31, 'a') + char('0' + i)).status, 200) << i;
    // 20000 bytes are spent, and 25000 more would make 45000, over the 40000. The next upload
    // passes as the third video only if neither this refusal nor the 400 above used up a place.
    Reply tooBig = Upload(FakeMp4(25000), std::string(31, 'a') + '3');
    EXPECT_EQ(tooBig.status, 429);
    EXPECT_NE(tooBig.body.find("bytes"), std::string::npos) << tooBig.body;
    ASSERT_EQ(Upload(FakeMp4(10000), std::string(31, 'a') + '4').status, 200);
    StartServer();
    // 30000 + 1000 bytes would fit, so this refusal comes from the count, which survived the
    // restart.
    Reply fourth = Upload(FakeMp4(1000), std::string(31, 'a') + '5');
    EXPECT_EQ(fourth.status, 429);
    EXPECT_NE(fourth.body.find("too many videos"), std::string::npos) << fourth.body;
    AdvanceClock(std::chrono::hours(24));
    EXPECT_EQ(Upload(FakeMp4(1000), std::string(31, 'a') + '6').status, 200);
}

// Past the total, the least watched videos (then the oldest) make room for a new one.
TEST_P(VideoServerTest, TheDiskQuotaExpiresTheLeastWatchedFirst) {
    config.videoTotalBytes = 30000;
    StartServer();
    // The video to be kept is uploaded first: were age alone to decide, it would be the one to go.
    Reply watched = Upload(FakeMp4(10000), std::string(31, 'b') + '1');
    Reply ignored = Upload(FakeMp4(10000), std::string(31, 'b') + '2');
    ASSERT_EQ(watched.status, 200);
    ASSERT_EQ(ignored.status, 200);
    // Opening the share page counts as watching. The third upload would bring the total to 35000;
    // dropping one video leaves 25000, within the 30000.
    ASSERT_EQ(Get("videos/" + watched.body).status, 200);
    ASSERT_EQ(Upload(FakeMp4(15000), std::string(31, 'b') + '3').status, 200);
    EXPECT_EQ(Get("videos/" + watched.body + ".mp4").status, 200);
    EXPECT_EQ(Get("videos/" + ignored.body + ".mp4").status, 404);
    EXPECT_EQ(Get("videos/" + ignored.body).status, 404);
    // One byte more than the whole quota: no expiry could make room, so it is refused as too
    // large.
    EXPECT_EQ(Upload(FakeMp4(30001), std::string(31, 'b') + '4').status, 413);
}

TEST_P(VideoServerTest, VideoNamesFollowTheNameRule) {
    // The bytes are U+202E, which reverses text direction, and U+200B, a space of zero width. Both
    // are dropped, leaving "Evil". The second name has only spaces left after that and falls back
    // to "Quorvane". Two devices are used because one may not upload twice within a minute.
    Reply hidden = Upload(FakeMp4(2000), kDevice, "Ev\xE2\x80\xAEil\xE2\x80\x8B");
    Reply blank = Upload(FakeMp4(2000), "fedcba9876543210fedcba9876543210", "  \xE2\x80\x8B ");
    ASSERT_EQ(hidden.status, 200) << hidden.body;
    ASSERT_EQ(blank.status, 200) << blank.body;
    EXPECT_NE(Get("videos/" + hidden.body).body.find("<h1>Evil</h1>"), std::string::npos);
    EXPECT_NE(Get("videos/" + blank.body).body.find("<h1>Quorvane</h1>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, VideoServerTest, ::testing::Values("sqlite"), BackendName);

}  // namespace qv::test
