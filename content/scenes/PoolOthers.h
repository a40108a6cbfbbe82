#pragma once
// The persistent pool of the high items (the sky coins and power-ups of the
// flights), made once at launch next to the terrain pool.
namespace qv {

class GameObject;
class World;

GameObject* BuildPoolOthers(World& world);

}  // namespace qv
