// The replay file: what the game writes the server and the verifier read back, and every
// way a damaged or forged file is refused with its reason.
#include <gtest/gtest.h>

#include <algorithm>

#include "server/protocol/Replay.h"

namespace qv::protocol {
namespace {

// The sample holds an input of each kind used by these tests, a hex float and an empty value among
// the start settings, and check values at the ends of the 64-bit range, so a field cut short or
// dropped shows up in the round trip.
Replay SampleReplay() {
    Replay r;
    r.gameVersion = "0.1";
    r.contentHash = 0x0123456789abcdefull;
    r.seed = 0xfedcba9876543210ull;
    r.screenWidth = 540;
    r.screenHeight = 900;
    r.start = {{"SaveLevelMagnet", "3"}, {"SavePointHeroTerrain", "0x1.8p+2"}, {"empty", ""}};
    using K = ReplayInput::Kind;
    r.inputs = {{1, K::PointerDown, 0, 270.5f, 450.25f, {}},
                {1, K::PointerMove, 0, 300.0f, 450.25f, {}},
                {4, K::PointerUp, 0, 400.0f, 451.0f, {}},
                {200, K::KeyDown, 1, 0, 0, {}},
                {201, K::KeyUp, 1, 0, 0, {}},
                {130, K::Text, 0, 0, 0, "é"}};
    // The text input is listed last but belongs to frame 130, so sorting moves it between frame 4
    // and frame 200. The reader refuses replays whose contents do not fit together, so the sample
    // has to be consistent.
    std::sort(r.inputs.begin(), r.inputs.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    r.frames = 250;
    r.checks = {{12, 1, 7}, {40, 3, ~0ull}, {77, 9, 0}, {101, 12, 1ull << 63}};
    r.score = 1234;
    r.coins = 56;
    r.distance = 4321;
    return r;
}

TEST(ReplayFormatTest, ComesBackAsWritten) {
    const Replay r = SampleReplay();
    Replay back;
    std::string error;
    ASSERT_TRUE(ReadReplay(WriteReplay(r), back, error)) << error;
    EXPECT_EQ(back, r);
}

TEST(ReplayFormatTest, FiveMinutesOfSwipesTakeAFewKilobytes) {
    Replay r = SampleReplay();
    r.inputs.clear();
    r.frames = 5 * 60 * 60;
    // The number of checks has to match the run length, or ReadReplay would refuse such a file.
    // They are included so that their share counts towards the size.
    r.checks.assign(r.frames / kReplayCheckFrames, {5000, 300, 0x0123456789abcdefull});
    // A swipe a second: down, three moves, up.
    for (uint32_t f = 60; f + 4 < r.frames; f += 60)
        for (uint32_t k = 0; k < 5; ++k)
            r.inputs.push_back({f + k,
                                k == 0   ? ReplayInput::Kind::PointerDown
                                : k == 4 ? ReplayInput::Kind::PointerUp
                                         : ReplayInput::Kind::PointerMove,
                                0,
                                100.0f + 30 * k,
                                400.0f,
                                {}});
    EXPECT_LT(WriteReplay(r).size(), 20u * 1024);
}

TEST(ReplayFormatTest, RefusesDamagedAndForgedFilesWithAReason) {
    const std::string good = WriteReplay(SampleReplay());
    // Flips one bit and keeps the length, so the damage can't be noticed as a missing or extra
    // byte.
    auto flip = [&](size_t at) {
        std::string s = good;
        s[at] ^= 0x10;
        return s;
    };
    // The checksum is not redone after this change, so the expected version message also shows
    // that a later format is reported as such and not as damage.
    std::string wrongVersion = good;
    wrongVersion[4] = 9;
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "truncated"},
        {"cut in the header", good.substr(0, 20), "truncated"},
        {"cut in the inputs", good.substr(0, good.size() / 2), "truncated"},
        {"last byte gone", good.substr(0, good.size() - 1), ""},
        {"oversized", good + std::string(kReplayMaxBytes, '\0'), "oversized"},
        {"not a replay", "PK\x03\x04 and then some more bytes", "bad magic"},
        {"later format", wrongVersion, "format version 9"},
        {"a claim altered", flip(good.size() - 6), "checksum"},
        {"a seed altered", flip(20), "checksum"},
        {"stray bytes", good.substr(0, good.size() - 4) + "xx" + good.substr(good.size() - 4), ""},
    };
    for (const auto& c : cases) {
        Replay out;
        std::string error;
        // The reason is looked up as a part of the message, so the wording around it is free to
        // change.
        EXPECT_FALSE(ReadReplay(c.bytes, out, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

// WriteReplay writes these inconsistent replays without complaint, so the refusal has to come from
// the reader comparing the counts with the run length.
TEST(ReplayFormatTest, RefusesCountsThatDoNotAddUp) {
    Replay r = SampleReplay();
    r.checks.pop_back();  // a run of 250 frames has four checks
    Replay out;
    std::string error;
    EXPECT_FALSE(ReadReplay(WriteReplay(r), out, error));
    EXPECT_NE(error.find("check count"), std::string::npos) << error;

    r = SampleReplay();
    r.frames = 100;  // inputs past the end
    // One check fits 100 frames, so the count test passes and the inputs at frames 130, 200 and
    // 201 are what gets refused.
    r.checks.resize(1);
    EXPECT_FALSE(ReadReplay(WriteReplay(r), out, error));
    EXPECT_NE(error.find("after the end"), std::string::npos) << error;
}

}  // namespace
}  // namespace qv::protocol
