#pragma once
// Every run is recorded: where it turns into play the run draws its own seed, notes the
// starting state that changes play, and from the next frame on the input layer's events
// are kept by frame; where it ends the replay is finished with the run's claims and kept
// in the data directory (the best run and the last ten). A replay being played back
// takes the recorder's place: the run then starts from the replay's seed instead.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/protocol/Replay.h"

namespace qv {

class World;

class RunReplay {
public:
    RunReplay() = delete;

    // The build every replay is stamped with; set once by the executable.
    static void SetBuild(std::string gameVersion, uint64_t contentHash);
    static const std::string& gameVersion();
    static uint64_t contentHash();

    // Called by the game where the main page resets for the next run (before the track is
    // laid: the run's seed is drawn and seeds the generator), where the run turns into play,
    // and where it ends (game over, home from the pause dialog, the race result).
    static void PrepareRun();
    // Runs prepared from now on take this seed (a ghost race's street), until unpinned.
    static void PinSeed(std::optional<uint64_t> seed);
    static void RunStarted();
    static void RunEnded();

    // Whether a run is under way and being recorded (or played back).
    static bool running();
    // Folds the state before this frame into the run's trail; once a frame, before it runs.
    static void FoldTrail();
    // The run's state as a check of the replay records it.
    static protocol::ReplayCheck Check();
    // Frames since the current run started.
    static uint32_t runFrame();

    // Plays `replay` back: the next run starts from its seed and no replay is kept.
    // Null returns to recording.
    static void PlayBack(const protocol::Replay* replay);
    // The last finished run (recorded or played back), with its claims filled in.
    static const std::optional<protocol::Replay>& lastRun();

    // Keeping replays in the data directory ("replays/"); off for tests and verification.
    static void SetKeepFiles(bool keep);
    // The replay of the best run kept on disk, if any.
    static std::string BestReplayPath();
    // The best run's replay still to go with a score post; cleared once posted.
    static bool TakeUnpostedBest(std::string& bytes);
    static void MarkBestPosted();

    // Off between runs; state of the recorder starts afresh.
    static void Reset();
};

}  // namespace qv
