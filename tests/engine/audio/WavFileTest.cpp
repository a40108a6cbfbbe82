/*
 * Writes a clip to disk and checks the header and 16-bit samples byte by byte; a path that cannot
 * be opened must return false.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/WavFile.h"

using namespace qv;

namespace {
// Assembles little-endian bytes by hand, whatever the host's order. The top byte is widened first
// because shifting 128 or more by 24 would overflow an int.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}
}  // namespace

TEST(WriteWav, WritesAPlayable16BitFile) {
    auto path = std::filesystem::temp_directory_path() / "qv_wav_test.wav";
    AudioClip clip("t", {0.0f, 0.5f, -1.0f, 2.0f, 0.25f, -0.25f}, 2, 22050);
    ASSERT_TRUE(WriteWav(clip, path.string()));

    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), {});
    std::filesystem::remove(path);
    // 44 bytes of header, then six samples of two bytes.
    ASSERT_EQ(b.size(), 44u + 12u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(U32(b, 4), 36u + 12u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U16(b, 20), 1);  // PCM
    EXPECT_EQ(U16(b, 22), 2);
    EXPECT_EQ(U32(b, 24), 22050u);
    EXPECT_EQ(U32(b, 28), 22050u * 4);
    EXPECT_EQ(U16(b, 34), 16);
    EXPECT_EQ(U32(b, 40), 12u);
    // Samples start at byte 44, so this is the second one: 0.5 × 32767 = 16383.5, rounded up.
    EXPECT_EQ(int16_t(U16(b, 46)), 16384);   // 0.5
    EXPECT_EQ(int16_t(U16(b, 48)), -32767);  // -1
    EXPECT_EQ(int16_t(U16(b, 50)), 32767) << "overs are clamped, not wrapped";
}

TEST(WriteWav, FailsCleanlyOnAnUnwritablePath) {
    AudioClip clip("t", {0.1f});
    EXPECT_FALSE(WriteWav(clip, "/nonexistent-dir/x/out.wav"));
}
