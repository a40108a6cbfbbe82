#pragma once
// Turns one segment entry of the track tables into a segment template:
// ground, two-sided decoration, walls and tunnels, and the holders of its
// obstacles, pickups, coins and their alternates.
#include "content/track/ObstacleBuilder.h"

namespace qv {

GameObject* BuildSegmentTemplate(TrackBuild& b, Transform* holder, const SegmentEntry& segment);

}  // namespace qv
