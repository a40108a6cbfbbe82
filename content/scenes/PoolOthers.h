#pragma once
// The persistent pool of the high items (the sky coins and power-ups of the
// flights), made once at launch next to the terrain pool.
namespace qv {

class GameObject;
class World;

// The pool with its items, when withItems; else empty, for the launch to fill
// once the sounds are ready (BuildSkyItems).
GameObject* BuildPoolOthers(World& world, bool withItems = true);

}  // namespace qv
