#pragma once
// Obstacles of the track as parts of a segment template: barriers to jump or
// roll under, blocks, standing and oncoming trains, ramps up onto the roofs,
// the outer walls and tunnels. Every collider carries BarrierInformation whose
// parent is the obstacle's root, so an area clear switches off the whole thing.
#include "content/track/TrackArt.h"
#include "content/track/TrackData.h"

namespace qv {

class GameObject;
class Transform;
class World;

struct TrackBuild {
    World& world;
    TrackArt& art;
    const LookEntry& look;
    Transform* props = nullptr;  // where shared prop templates live
};

// Default length along Z of each kind.
float ObstacleLength(const ObstacleEntry& o);

// The obstacle root (with BarrierController) under parent, at its lane and z.
GameObject* BuildObstacle(TrackBuild& b, Transform* parent, const ObstacleEntry& o);
// A static side wall; never cleared by area clears.
GameObject* BuildWall(TrackBuild& b, Transform* parent, const WallEntry& w);
// The tunnel body: walls, the roof collider off the "Default" layer, and its look.
GameObject* BuildTunnel(TrackBuild& b, Transform* parent, const TunnelEntry& t);

}  // namespace qv
