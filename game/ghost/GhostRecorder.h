#pragma once
// Writes down the player's run as a ghost, frame by frame, and keeps the best
// one in the data directory ("ghosts/best.qvghost") so there is always a run
// of one's own to race.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "game/ghost/GhostTrack.h"
#include "game/ghost/RunWatch.h"

namespace qv {

class HeroController;

class GhostRecorder : public Component {
    QV_COMPONENT(GhostRecorder)
public:
    // Where the best run's ghost is kept; empty: the data directory's.
    std::string bestPath;

    template <class V>
    void Reflect(V&) {}

    void LateUpdate() override;
    // A result page hides the main page, and this with it: that ends the run.
    void OnDisable() override;
    // The run being written, or the last one once it is over.
    const GhostTrack& track() const { return track_; }
    // Ends the run being written now, as its end would (a replay stops at its last frame).
    void FinishRun();
    // Whether the last finished run was kept as the best.
    bool keptBest() const { return keptBest_; }
    // The run written was the guide's first run, whose street no later run has.
    bool guided() const { return guided_; }
    static std::string DefaultBestPath();

private:
    void Begin();
    void Sample(float dt);
    void Finish();
    int BestScoreKept();

    RunWatch watch_;
    GhostTrack track_;
    float time_ = 0;
    bool keptBest_ = false;
    bool guided_ = false;  // the guide's first run, on a street of its own: never kept
    int bestScore_ = -1;   // -1: not read yet
};

// The hero a ghost is made of, found the documented way.
HeroController* MainHero();
// The saved values a ghost carries because they lay out the street.
bool IsStreetKey(const std::string& key);

}  // namespace qv
