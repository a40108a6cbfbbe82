#pragma once
// The bonus road's surface: a row of three loose pieces every few units, each
// its own ground that gives way some time after the hero has stepped on it.
#include "content/track/ObstacleBuilder.h"

namespace qv {

class BonusRoadDown;

// How the pieces move (shared by the builder and the content check).
struct BonusPieceMotion {
    // A shallow dip, so the hero running on steps onto the next piece.
    float timeDownStart = 0.2f, speedDownStart = 2.5f;
    float timeDownEnd = 0.4f, speedDownEnd = 1.25f;
    Vector2 timeFall{0.1f, 0.5f};
    // Seconds from the first touch until the piece is no ground.
    float Grace() const { return timeDownStart + timeDownEnd + timeFall.x; }
};
const BonusPieceMotion& BonusMotion();

// Every piece of the segment under root, gaps left out; the segment has no other floor.
void BuildBonusPieces(TrackBuild& b, GameObject* root, const SegmentEntry& s);

}  // namespace qv
