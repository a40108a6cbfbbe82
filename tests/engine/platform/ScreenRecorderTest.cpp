// Recording the game's window: real frames from a GL window under a display (Xvfb in the
// tests), encoded to an MP4 that ffprobe reads back.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "engine/platform/EngineHost.h"
#include "engine/platform/ScreenRecorder.h"
#include "engine/platform/VideoEncoder.h"

using namespace qv;

namespace {

// The zeros and the empty codec remain when ffprobe cannot run or prints nothing, so a failed
// probe shows up as failed expectations.
struct Probe {
    std::string codec;
    int width = 0, height = 0;
    int frames = 0;
};

// Width, height, codec and the decoded frame count, as ffprobe reads the file.
Probe ProbeVideo(const std::string& path) {
    // Counting frames makes ffprobe decode the stream instead of trusting the header, and dropping
    // the wrappers leaves plain key=value lines for the loop below.
    const std::string command =
        "ffprobe -v error -select_streams v:0 -count_frames -show_entries "
        "stream=codec_name,width,height,nb_read_frames -of default=noprint_wrappers=1 '" +
        path + "' 2>/dev/null";
    Probe p;
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return p;
    char line[256];
    while (std::fgets(line, sizeof line, out)) {
        std::string l(line);
        if (!l.empty() && l.back() == '\n') l.pop_back();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test: for "width=540" it returns "540". The pointer leads into the current line,
        // so it must be used before the next one is read.
        auto value = [&](const char* key) -> const char* {
            const std::string k = std::string(key) + "=";
            return l.rfind(k, 0) == 0 ? l.c_str() + k.size() : nullptr;
        };
        if (const char* v = value("codec_name")) p.codec = v;
        if (const char* v = value("width")) p.width = std::atoi(v);
        if (const char* v = value("height")) p.height = std::atoi(v);
        if (const char* v = value("nb_read_frames")) p.frames = std::atoi(v);
    }
    ::pclose(out);
    return p;
}

class ScreenRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp leaves out the test body, but TearDown still runs, so Shutdown is also
        // called on a host that never started.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        EngineConfig config;
        config.headless = false;
        config.dataDir = dir.path();
        config.width = 540;
        config.height = 900;
        std::string error;
        if (!host.Init(config, error)) GTEST_SKIP() << error;
        ScreenRecorder::Instance().SubscribeReady([this](bool r) { ready = r; });
        host.Frame(1.0f / 60);
    }
    // The stuck upload test has already shut the host down by the time this runs, so Shutdown has
    // to accept a second call.
    void TearDown() override { host.Shutdown(); }

    // Frames for `seconds` of real time, as the game's loop runs them.
    void RunFor(double seconds) {
        // The wall clock decides when to stop, while each frame is told 1/60 s. The number of host
        // frames therefore varies with the machine, and the tests expect a video length that
        // follows real time instead.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) host.Frame(1.0f / 60);
    }
    // Stops, waits for the file, and probes it.
    Probe Finish() {
        ScreenRecorder& sdk = ScreenRecorder::Instance();
        sdk.StopRecording();
        // Frames keep running while the file is completed. The limit of 20 seconds turns a
        // recorder that stays busy into a failed expectation, not a hung test.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (sdk.busy() && std::chrono::steady_clock::now() < end) host.Frame(1.0f / 60);
        EXPECT_FALSE(sdk.busy());
        EXPECT_TRUE(std::filesystem::exists(sdk.lastRecording())) << sdk.lastRecording();
        EXPECT_EQ(std::filesystem::path(sdk.lastRecording()).parent_path(),
                  std::filesystem::path(ScreenRecorder::RecordingsDir(dir.path())));
        return ProbeVideo(sdk.lastRecording());
    }

    test::TempDir dir;
    EngineHost host;
    bool ready = false;
};

}  // namespace

TEST_F(ScreenRecorderTest, ThreeSecondsMakeAnMp4OfNinetyFrames) {
    ASSERT_TRUE(ready);
    ScreenRecorder& sdk = ScreenRecorder::Instance();
    sdk.StartRecording();
    ASSERT_TRUE(sdk.IsRecording());
    RunFor(3.0);
    Probe p = Finish();
    EXPECT_EQ(p.codec, "h264");
    EXPECT_EQ(p.width, 540);
    EXPECT_EQ(p.height, 900);
    // Three seconds at 30 frames a second give 90; the margin of 5 absorbs timing at the start and
    // stop.
    EXPECT_NEAR(p.frames, 90, 5);
    EXPECT_GT(sdk.captures(), 0);
}

TEST_F(ScreenRecorderTest, PausedTimeIsLeftOut) {
    ASSERT_TRUE(ready);
    ScreenRecorder& sdk = ScreenRecorder::Instance();
    sdk.StartRecording();
    RunFor(1.0);
    sdk.PauseRecording();
    EXPECT_TRUE(sdk.IsPaused());
    RunFor(1.0);
    sdk.ResumeRecording();
    EXPECT_TRUE(sdk.IsRecording());
    RunFor(1.0);
    // Three seconds pass but the middle one is paused, so 2 * 30 = 60 frames remain. Had the pause
    // been recorded, the count would be near 90, well outside the margin.
    EXPECT_NEAR(Finish().frames, 60, 5);
}

// A server that takes the connection and never answers holds the upload; quitting must not
// wait for it, and the file stays to be shared again.
TEST_F(ScreenRecorderTest, QuittingDoesNotWaitForAStuckUpload) {
    ASSERT_TRUE(ready);
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so the kernel picks a free one at bind, and getsockname then writes it
    // back into this structure for the upload address. Nothing ever calls accept: the kernel
    // completes connections for a listening socket by itself, so the client connects and then
    // waits for a reply.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);

    ScreenRecorder& sdk = ScreenRecorder::Instance();
    sdk.settings().uploadBase = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/";
    sdk.settings().uploadTimeoutMs = 3600 * 1000;  // only quitting can end it
    sdk.StartRecording();
    RunFor(0.5);
    // Finish checks that the recorder is no longer busy, so the busy state seen after the share
    // call comes from the upload and not from encoding.
    Finish();
    sdk.ShowShareDialog();
    ASSERT_TRUE(sdk.busy());
    testing::internal::CaptureStderr();
    host.Shutdown();
    // The message shows that Shutdown cut the upload short, rather than the upload having ended on
    // its own.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("stopped by quitting"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(sdk.lastRecording()));
    // The settings belong to the shared recorder instance, so the address of this test's server
    // must not carry over to later tests.
    sdk.settings().uploadBase.clear();
    ::close(fd);
}

// No window needed: the encoder alone, with a source wider than a video may be.
TEST(VideoEncoder, CapsTheWidthAndFillsSlowFrames) {
    test::TempDir dir;
    VideoEncoder encoder;
    std::string error;
    const std::string path = dir / "wide.mp4";
    // The width is capped at 720 and the height follows in proportion: 901 * 720 / 1001 is about
    // 648.07, giving 648.
    ASSERT_TRUE(encoder.Open(path, 1001, 901, 30, error)) << error;
    EXPECT_EQ(encoder.width(), 720);
    EXPECT_EQ(encoder.height(), 648);
    for (int i = 0; i < 6; ++i) {
        VideoFrame frame;
        frame.width = 1001;
        frame.height = 901;
        // Four bytes a pixel, all set to one value per frame, from 0 up to 200, so successive
        // frames differ and the value still fits a byte.
        frame.pixels.assign(static_cast<size_t>(1001) * 901 * 4, static_cast<uint8_t>(i * 40));
        // Five frames of one tick and one of five make ten ticks, so six pushes must yield ten
        // video frames.
        frame.ticks = i == 5 ? 5 : 1;  // a slow frame stands for five
        encoder.Push(std::move(frame));
    }
    std::string finished = "(not called)";
    // Joining path and error lets one comparison check both that the path is right and that the
    // error is empty, while the initial text reveals a callback that never ran. The callback
    // writes to a local by reference, so Wait has to come before the result is read.
    encoder.Finish([&](const std::string& p, const std::string& e) { finished = p + e; });
    encoder.Wait();
    EXPECT_EQ(finished, path);
    // Once finished, the video is under its final name and no partial file is left beside it.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    Probe p = ProbeVideo(path);
    EXPECT_EQ(p.codec, "h264");
    EXPECT_EQ(p.width, 720);
    EXPECT_EQ(p.height, 648);
    EXPECT_EQ(p.frames, 10);
    // The sum is checked, not the split: each of the ten ticks must be accounted for as either
    // written or dropped.
    EXPECT_EQ(encoder.framesWritten() + encoder.framesDropped(), 10);
}
