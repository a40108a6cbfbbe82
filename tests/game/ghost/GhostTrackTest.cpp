// The ghost file: what is written reads back, and a file that is not a whole,
// intact ghost is refused with a reason.
#include <gtest/gtest.h>

#include <functional>

#include "game/ghost/GhostTrack.h"

namespace qv {
namespace {

// Builds a fixed two-second run of 120 frames at 60 a second, with lane, height, clip and coins
// changing along the way so that a lost or shifted field shows up when compared.
GhostTrack SmallGhost() {
    GhostTrack t;
    t.seed = 0x1234567890ABCDEFull;
    t.scene = 2;
    t.name = "Ana";
    t.character = "003";
    // The order of these calls matters: the read-back test expects the clip list to be Run, then
    // Jump.
    const uint8_t run = t.ClipIndex("Run");
    const uint8_t jump = t.ClipIndex("Jump");
    for (int i = 1; i <= 120; ++i) {
        GhostFrame f;
        // Counting starts at 1, so the first frame is at 1/60 s and time 0 falls before the ghost
        // begins.
        f.time = i / 60.0f;
        f.x = i > 60 ? -2.5f : 0.0f;
        f.y = 0.3f + (i % 30) * 0.01f;
        f.distance = i * 0.2f;
        f.score = i * 0.2f;
        f.coins = i / 10;
        // Frames 1 to 19 run, 20 to 39 jump, 40 to 59 run again, and so on.
        f.clip = i % 40 < 20 ? run : jump;
        f.clipTime = i * 0.01f;
        f.over = i == 120;
        t.frames.push_back(f);
    }
    // The totals agree with the last frame: 120 * 0.2 = 24 and 120 / 10 = 12.
    t.finalScore = 24;
    t.finalCoins = 12;
    t.finalDistance = 24;
    return t;
}

TEST(GhostTrack, ReadsBackWhatWasWrittenAndFindsFramesByTime) {
    const GhostTrack t = SmallGhost();
    GhostTrack back;
    std::string error;
    ASSERT_TRUE(DecodeGhostTrack(EncodeGhostTrack(t), back, error)) << error;
    EXPECT_EQ(back.seed, t.seed);
    EXPECT_EQ(back.scene, 2);
    EXPECT_EQ(back.name, "Ana");
    EXPECT_EQ(back.character, "003");
    EXPECT_EQ(back.clips, (std::vector<std::string>{"Run", "Jump"}));
    ASSERT_EQ(back.frames.size(), t.frames.size());
    // Exact equality, so the encoding may not round the floats.
    for (size_t i = 0; i < t.frames.size(); ++i) {
        EXPECT_EQ(back.frames[i].x, t.frames[i].x) << i;
        EXPECT_EQ(back.frames[i].distance, t.frames[i].distance) << i;
        EXPECT_EQ(back.frames[i].clip, t.frames[i].clip) << i;
    }
    EXPECT_TRUE(back.crashed());
    EXPECT_EQ(back.finalScore, 24);
    // Between two frames the earlier one shows; before the first, the first.
    EXPECT_EQ(back.FrameAt(0), 0u);
    // Index 9 holds time 10/60 and index 10 holds 11/60, so 10.5/60 gives 9.
    EXPECT_EQ(back.FrameAt(10.5f / 60.0f), 9u);
    // A time past the end stays on the last frame, index 119.
    EXPECT_EQ(back.FrameAt(99), 119u);
}

TEST(GhostTrack, RefusesWhatIsNotAWholeIntactGhost) {
    const std::string good = EncodeGhostTrack(SmallGhost());
    struct Case {
        const char* what;
        std::function<std::string()> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", [] { return std::string(); }, "not a ghost file"},
        {"a replay or any other file", [] { return std::string("QVREPLAY and more"); },
         "not a ghost file"},
        {"a later format",
         [&] {
             // Works on a copy, as the other cases still need the good bytes.
             std::string b = good;
             b[8] = 9;
             return b;
         },
         "format 9 is not supported"},
        {"cut short", [&] { return good.substr(0, good.size() / 2); }, "cut short"},
        {"one byte short", [&] { return good.substr(0, good.size() - 1); }, "cut short"},
        {"bytes after the end", [&] { return good + "x"; }, "damaged"},
        {"a position changed",
         [&] {
             std::string b = good;
             // XOR changes the byte whatever its value and keeps the length, so only a check of
             // the contents can notice.
             b[b.size() / 2] ^= 0x40;
             return b;
         },
         "damaged"},
    };
    for (const Case& c : cases) {
        GhostTrack out;
        // A marker that would be lost if decoding wrote to the output before refusing.
        out.name = "kept";
        std::string error;
        EXPECT_FALSE(DecodeGhostTrack(c.bytes(), out, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(out.name, "kept") << c.what << ": a refused file leaves the ghost alone";
    }
}

}  // namespace
}  // namespace qv
