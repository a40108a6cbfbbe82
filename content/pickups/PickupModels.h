#pragma once
// The look of everything the hero collects on the track, as coloured
// primitives for one composite mesh each: the coin, the key, every power-up in
// the colours of its HUD icon, the inventory items, the mystery box and the
// balloon. Models face the camera (-Z) and spin about their vertical axis.
#include "content/track/MeshBuilder.h"
#include "game/hero/TypeItems.h"

namespace qv {

// A gold disc with a raised rim and a star, standing on its edge.
void CoinModel(MeshBuilder& m);
// The pickup of a kind; the coin for coin, a plain orb for kinds without a model.
void PickupModel(MeshBuilder& m, TypeItems type);
// Rays round the bonus-road pickups, spun in their own plane.
void BonusHaloModel(MeshBuilder& m);

}  // namespace qv
