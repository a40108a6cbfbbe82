#pragma once
// Coins and pickups as parts of a segment template. A coin is one
// ItemInformation of kind coin whose child is its spinning disc; a coin group
// (a line or an arc) is a holder of such coins.
#include "content/track/ObstacleBuilder.h"

namespace qv {

// A holder with the coins of c under parent.
GameObject* BuildCoins(TrackBuild& b, Transform* parent, const CoinEntry& c);
// A pickup at its lane and z; its model spins (mission and challenge tokens get theirs at set-up).
GameObject* BuildItem(TrackBuild& b, Transform* parent, const ItemEntry& item);
// A trigger across all lanes at z: tunnel entry or exit.
GameObject* BuildTunnelMarker(TrackBuild& b, Transform* parent, TypeItems type, float z);

// Where the coins of a group sit, in segment space.
std::vector<Vector3> CoinPoints(const CoinEntry& c);

}  // namespace qv
