#pragma once
// Proves that the track tables never build a stretch the hero cannot get through: for every
// two segments that can follow each other in a scene (variants and hidden obstacles
// included), for every run start (the resume point with the clearance ahead of the hero) and
// for the start of a new scene after a flight, some lane, jump, roll or ramp leads on, at
// every speed of the ramp.
#include <string>

#include "content/track/TrackData.h"

namespace qv {

struct FairnessTuning {
    float speedStart = 0.78f;        // Modules::speedGame at the start of a run
    float speedMax = 1.5f;           // and its ceiling
    int speedSteps = 5;              // speeds checked from start to ceiling
    float laneChangeSeconds = 0.2f;  // 5 units sideways at 25 units/s
    float fallSeconds = 0.35f;       // from a roof to the street
    float clearAhead = 30;           // Modules::rangeTakeOff
    float trainWakes = 100;          // Modules::rangeRunObj: moving trains start there
    float margin = 0.5f;             // half the hero's depth
    float fixedStep = 0.02f;         // moving trains drive speedMove per physics step
};

struct FairnessReport {
    bool ok = true;
    std::string failure;  // the first failing sequence, with where it closes
    int sequences = 0;    // sequences proved (pairs, run starts and scene starts, per speed)
};

// The tuning above with the game's own start speed, ceiling and ranges.
FairnessTuning FairnessFromGame();

FairnessReport CheckTrackFairness(const TrackData& data, const FairnessTuning& tuning = {});

}  // namespace qv
