#pragma once
// The look of a segment: the ground that is always there (street, track bed or
// the bonus road in the sky) and the decoration on both sides (buildings,
// lamps, trees, fences, platforms, side tracks, clouds), which the lowest
// graphics setting hides. Each code gets its own street, the same every run.
#include <memory>

#include "content/track/TrackArt.h"
#include "content/track/TrackData.h"

namespace qv {

// Shared by every segment of the same look and length.
std::shared_ptr<Mesh> GroundMesh(TrackArt& art, const LookEntry& look, float length);
void BuildScenery(MeshBuilder& m, const SegmentEntry& segment, const LookEntry& look);

// Half the width of the solid ground the hero runs on.
inline constexpr float kGroundHalfWidth = 9.0f;

}  // namespace qv
