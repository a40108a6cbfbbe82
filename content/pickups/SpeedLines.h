#pragma once
// The speed lines of flights: white streaks rushing past both sides of the
// view, on the main camera. The root system is Modules::parSpeedFly and plays
// the two streams under it; each stream's aim is held at the screen's yaw by
// RotateParticleSpeed.
namespace qv {

class ParticleSystem;
class Transform;
class World;

ParticleSystem* BuildSpeedLines(World& world, Transform* camera);

}  // namespace qv
