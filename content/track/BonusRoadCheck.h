#pragma once
// Whether every bonus road can be ridden to its end: at each row of pieces the
// hero has a piece to stand on that it can reach from the one before, and no
// piece gives way under a hero running over it at the slowest street speed.
#include <string>

#include "content/track/TrackData.h"

namespace qv {

// Empty when every bonus scene is fair, else what is wrong and where.
std::string CheckBonusRoads(const TrackData& data, float slowestSpeed);

}  // namespace qv
