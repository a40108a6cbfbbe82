#pragma once
// The chaser as the main page creates it (its `enemyLeft` template): the
// guard and his dog with their clips and an EnemyController tuned to keep him
// just behind the hero when near and out of sight when far. And the police car
// parked on the menu street (its `policeCar` template).
namespace qv {

class GameObject;
class World;

// Where the guard runs: across the track, and behind the hero when near and far.
inline constexpr float kGuardPointX = -1.2f;
inline constexpr float kGuardPointZNear = -4.5f;
inline constexpr float kGuardPointZFar = -22.0f;

// Template "EnemyLeft".
GameObject* BuildGuard(World& world);
// Template "PoliceCar", facing the track (+Z), wheels on the ground.
GameObject* BuildPoliceCar(World& world);

}  // namespace qv
