#pragma once
// The replay of one run: what it started from, the player's inputs by fixed frame, and
// what it claims to have scored. The game writes it, the score server stores and serves
// it, and `quorvane --verify` runs it again. The byte layout is in the README.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::protocol {

inline constexpr uint16_t kReplayFormatVersion = 1;
// Half an hour of play is about 100 KB; nothing honest comes near this.
inline constexpr size_t kReplayMaxBytes = 1 << 20;
inline constexpr uint32_t kReplayMaxFrames = 60u * 60u * 60u * 4u;  // four hours at 60 Hz

// One input event, taken at the start of a frame exactly as the input layer saw it.
struct ReplayInput {
    enum class Kind : uint8_t {
        PointerDown = 0,
        PointerMove = 1,
        PointerUp = 2,
        KeyDown = 3,
        KeyUp = 4,
        Text = 5
    };
    uint32_t frame = 0;  // frames since the run started (0 = the first frame of play)
    Kind kind = Kind::PointerDown;
    uint8_t code = 0;    // pointer id, or the key
    float x = 0, y = 0;  // screen pixels, for pointer events
    std::string text;    // for text input

    bool operator==(const ReplayInput&) const = default;
};

// The run's score and coins at the start of every kReplayCheckFrames-th frame, and a trail:
// a digest of the hero's place and the random numbers drawn on every frame so far. A replay
// that goes astray says where, and an input moved by a frame shows even where the score
// does not.
inline constexpr uint32_t kReplayCheckFrames = 60;
struct ReplayCheck {
    int64_t score = 0;
    int64_t coins = 0;
    uint64_t trail = 0;
    bool operator==(const ReplayCheck&) const = default;
};

struct Replay {
    uint16_t formatVersion = kReplayFormatVersion;
    std::string gameVersion;
    uint64_t contentHash = 0;
    uint64_t seed = 0;
    uint16_t screenWidth = 0, screenHeight = 0;
    // The starting state that changes play, as named values (saved values and the like).
    std::vector<std::pair<std::string, std::string>> start;
    std::vector<ReplayInput> inputs;  // in frame order
    uint32_t frames = 0;              // frames from the start to the end of the run
    std::vector<ReplayCheck> checks;  // check i is taken before frame (i + 1) * kReplayCheckFrames
    int64_t score = 0;
    int64_t coins = 0;
    int64_t distance = 0;  // whole metres

    // The value of a starting-state entry, or `fallback` when absent.
    std::string StartValue(std::string_view key, std::string_view fallback = {}) const;
    bool operator==(const Replay&) const = default;
};

// The file's bytes, checksum included.
std::string WriteReplay(const Replay& replay);
// False with a one-line reason ("truncated …", "checksum …", "oversized …") on any bad input.
bool ReadReplay(std::string_view bytes, Replay& out, std::string& error);

// Reads and checks a file; larger files than kReplayMaxBytes are refused unread.
bool LoadReplayFile(const std::string& path, Replay& out, std::string& error);

// CRC-32 (IEEE), the file's checksum.
uint32_t Crc32(std::string_view bytes, uint32_t crc = 0);

}  // namespace qv::protocol
