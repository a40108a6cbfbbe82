#pragma once
// How every character moves: a lane change in about 0.2 s, a normal jump 5
// units up in about 0.35 s landing about 0.8 s after take-off, and a sneaker
// jump of 7 units. The fall is under the world's gravity, which the scenes
// with a running hero set to kHeroGravity.
#include "engine/core/Math.h"

namespace qv {

class HeroController;

inline constexpr Vector3 kHeroGravity{0, -38, 0};

void ApplyHeroTuning(HeroController& hero);

}  // namespace qv
