#pragma once
// A run as a ghost sees it: where the hero was and what it played, frame by
// frame, with the start the run came from (seed, scene) and how it ended.
// Kept beside a run's replay so a race plays it back without simulating it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qv {

struct GhostFrame {
    float time = 0;      // game seconds since the run started
    float x = 0, y = 0;  // the hero's position; it holds z = 0
    float distance = 0;  // metres run
    float score = 0;
    int32_t coins = 0;
    uint8_t clip = 0;    // index into GhostTrack::clips
    float clipTime = 0;  // seconds into that clip
    bool over = false;   // crashed: the save-me dialog or the end
};

struct GhostTrack {
    static constexpr uint16_t kVersion = 1;
    static constexpr size_t kMaxFrames = 60 * 60 * 60;  // an hour at 60 frames a second
    static constexpr size_t kMaxName = 64;

    uint64_t seed = 0;
    int32_t scene = 0;
    std::string name;       // the runner's public name
    std::string character;  // its hero's id ("001" …)
    // The saved values that lay out the street at the start (the track's resume point).
    std::vector<std::pair<std::string, std::string>> street;
    std::vector<std::string> clips;
    std::vector<GhostFrame> frames;
    int32_t finalScore = 0;
    int32_t finalCoins = 0;
    float finalDistance = 0;

    bool empty() const { return frames.empty(); }
    float duration() const { return frames.empty() ? 0 : frames.back().time; }
    // The index of the last frame at or before t (0 before the start).
    size_t FrameAt(float t) const;
    // Where the run ended for good: the last frame's place if it ended crashed.
    bool crashed() const { return !frames.empty() && frames.back().over; }
    uint8_t ClipIndex(const std::string& clip);
};

// The ghost file: "QVGHOST" and a version, the header, the frames, a CRC-32.
std::string EncodeGhostTrack(const GhostTrack& track);
// False with the reason in error when the bytes are not a whole, intact ghost.
bool DecodeGhostTrack(const std::string& bytes, GhostTrack& out, std::string& error);

bool SaveGhostTrack(const std::string& path, const GhostTrack& track, std::string& error);
bool LoadGhostTrack(const std::string& path, GhostTrack& out, std::string& error);

}  // namespace qv
