#pragma once
// --verify and --replay: the replay file read and held against this build, the
// verdict line, and the throw-away data directory a verification runs in.
#include <string>
#include <vector>

#include "game/replay/ReplayPlayer.h"
#include "server/protocol/Replay.h"

namespace qv {

// False with the reason the file cannot be played by this build.
bool LoadReplayForThisBuild(const std::string& path, protocol::Replay& out, std::string& refusal);

// One JSON line: score, coins, distance, frames, verdict, first differing frame.
std::string VerdictJson(const ReplayOutcome& outcome, double cpuMs);
std::string RefusalJson(const std::string& reason);

// A private directory under $TMPDIR (or /tmp), removed with everything in it.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The windows the game opens to play a board row's run: `quorvane --replay FILE`, each a
// process of ours, ended with the game.
class ReplayWindows {
public:
    ~ReplayWindows();
    bool Open(const std::string& replayPath);

private:
    std::vector<int> pids_;
};

}  // namespace qv
