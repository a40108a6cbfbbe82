#pragma once
// A normal scene is left only by a balloon flight (the bonus road comes back to it), so a
// scene without a balloon on its street keeps the player in it for good, and the scenes
// after it are never seen.
#include <string>

#include "content/track/TrackData.h"

namespace qv {

// The first normal scene none of whose segments (variants included) carries a balloon, as a
// message; empty when every normal scene can be left.
std::string SceneWithoutExit(const TrackData& data);

}  // namespace qv
