/*
 * Forwards static calls to the PhysicsWorld of the current World, looked up again on every call,
 * so settings live in that world and do not follow a switch to another. With no such system,
 * setters do nothing and queries come back empty.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace qv {

PhysicsWorld* Physics::world() {
    World* w = World::Current();
    return w ? w->GetSystem<PhysicsWorld>() : nullptr;
}

Vector3 Physics::gravity() {
    PhysicsWorld* pw = world();
    // Matches the initial gravity in PhysicsWorld; change both together, or the answer shifts once
    // a system exists.
    return pw ? pw->gravity : Vector3{0, -9.81f, 0};
}

void Physics::setGravity(const Vector3& g) {
    // With no system the value is dropped, not kept for one added later.
    if (PhysicsWorld* pw = world()) pw->gravity = g;
}

bool Physics::queriesHitTriggers() {
    PhysicsWorld* pw = world();
    return pw ? pw->queriesHitTriggers : true;
}

void Physics::setQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* pw = world()) pw->queriesHitTriggers = hit;
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* pw = world()) pw->SyncTransforms();
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* pw = world()) pw->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* pw = world();
    // False means the layers collide; a missing system and layers outside 0..31 also give false.
    return pw && pw->GetIgnoreLayerCollision(a, b);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction q) {
    PhysicsWorld* pw = world();
    // With no system, hit keeps whatever the caller had in it, so read it only after true.
    return pw && pw->Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
    RaycastHit hit;
    // Passing hit third selects the overload above; its details are then discarded.
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    if (PhysicsWorld* pw = world())
        pw->RaycastAll(origin, direction, maxDistance, layerMask, q, hits);
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    if (PhysicsWorld* pw = world()) pw->OverlapSphere(center, radius, layerMask, q, out);
    return out;
}

}  // namespace qv
