#pragma once
// Drives a run of a game world from a replay: once the world's main page shows the menu,
// it sets the replay's starting state, starts the run (which takes the replay's seed) and
// before every frame queues that frame's inputs into the world's input layer, the path a
// player's touches take. Call BeforeFrame() before each World::Step (EngineHost::Frame).
#include <cstdint>
#include <string>
#include <vector>

#include "server/protocol/Replay.h"

namespace qv {

class World;

struct ReplayOutcome {
    int64_t score = 0, coins = 0, distance = 0;
    uint32_t frames = 0;
    // -1 when every check and claim holds, else the first frame found to differ.
    int64_t firstDifferingFrame = -1;
    std::string verdict;  // "verified", or why not
    bool ended = false;   // the run came to its end (else the world is left mid-run)
    bool verified() const { return verdict == "verified"; }
};

class ReplayPlayer {
public:
    enum class Phase { WaitingForMenu, Starting, Playing, Done };

    ReplayPlayer(World& world, protocol::Replay replay);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;

    void BeforeFrame();
    Phase phase() const { return phase_; }
    bool done() const { return phase_ == Phase::Done; }
    // Frames of the run played so far (0 before it starts).
    uint32_t runFrame() const;
    const protocol::Replay& replay() const { return replay_; }
    // Valid once done().
    const ReplayOutcome& outcome() const { return outcome_; }

    // Frames a world may spend on reaching the menu and starting the run.
    static constexpr long kStartFrameLimit = 60 * 60;

private:
    void StartRun();
    void QueueInputs(uint32_t frame);
    void Finish(std::string verdict);

    World& world_;
    protocol::Replay replay_;
    Phase phase_ = Phase::WaitingForMenu;
    long waitedFrames_ = 0;
    size_t nextInput_ = 0;
    std::vector<protocol::ReplayCheck> checks_;
    ReplayOutcome outcome_;
};

}  // namespace qv
