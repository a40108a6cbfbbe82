#pragma once
// Static-style physics helpers acting on the current world's PhysicsWorld.
// Without a current world or without physics in it, queries find nothing.
// Queries see colliders as the last fixed step left them (SyncTransforms
// brings them up to date); a ray that starts inside a box does not hit it.
#include <cmath>
#include <vector>

#include "engine/physics/Collision.h"

namespace qv {

class PhysicsWorld;

class Physics {
public:
    static constexpr int AllLayers = ~0;
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;

    static PhysicsWorld* world();

    static Vector3 gravity();  // (0, -9.81, 0) until set
    static void setGravity(const Vector3& g);
    // Whether queries hit trigger colliders when they do not say (true at first).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);
    static void SyncTransforms();

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = INFINITY, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = INFINITY, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = INFINITY,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapSphere(
        const Vector3& center, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
};

}  // namespace qv
