#pragma once
// A traffic light on a pole by the street, its lamp changing colour on its own timer.
#include "content/track/ObstacleBuilder.h"

namespace qv {

void BuildTrafficLight(TrackBuild& b, Transform* parent, float z);

}  // namespace qv
