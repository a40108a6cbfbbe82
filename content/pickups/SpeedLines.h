#pragma once
// The speed lines of flights: white streaks rushing past both sides of the
// view, on the main camera. The root system is Modules::parSpeedFly; its
// child plays the other side.
namespace qv {

class ParticleSystem;
class Transform;
class World;

ParticleSystem* BuildSpeedLines(World& world, Transform* camera);

}  // namespace qv
