// The query half of PhysicsWorld: rays and overlaps against the broadphase.
#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace qv {

// An explicit Collide wins over the world setting, UseGlobal follows queriesHitTriggers, and any
// other value leaves triggers out.
bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
}

// Visits the entries a ray may reach; `reach` may shrink while walking (the
// nearest hit so far), which ends the walk early along Z.
template <class F>
void PhysicsWorld::WalkRay(const Vector3& origin, const Vector3& dir, const float& reach,
                           F&& test) const {
    float z0 = origin.z, dz = dir.z;
    // A ray flat in Z stays at z0. Without this case a dz of 0 times an infinite reach would give
    // NaN.
    auto zAt = [&](float t) { return std::fabs(dz) < 1e-12f ? z0 : z0 + dz * t; };
    auto end = [&] { return zAt(reach); };
    if (dz >= 0) {
        sweep_.Ascend(z0, end, [&](const ZSweep::Entry& e) {
            if (e.box.max.z >= z0) test(e);
        });
    } else {
        sweep_.Descend(z0, end, [&](const ZSweep::Entry& e) {
            // The ray runs toward lower Z, so a box ending below its current end is out of reach.
            // From z 10 with dz -1 and reach 4 the end is 6, and a box whose far side is at 5 is
            // skipped.
            if (e.box.max.z >= zAt(reach)) test(e);
        });
    }
    // Loose entries are not sorted, so each is tested. A negative slot marks a removed one.
    for (const ZSweep::Entry& e : sweep_.loose())
        if (e.slot >= 0) test(e);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, int layerMask, QueryTriggerInteraction q) {
    Prepare();
    float length = direction.Magnitude();
    // The negated comparisons turn away NaN as well as a zero direction or negative distance. On
    // every false return, hit is left as it was.
    if (!(length > 1e-12f) || !(maxDistance >= 0)) return false;
    Vector3 dir = direction / length;
    bool triggers = HitsTriggers(q);
    uint32_t mask = static_cast<uint32_t>(layerMask);
    // WalkRay holds this by reference as its reach, so each nearer hit also shortens the walk.
    float best = maxDistance;
    int bestSlot = -1;
    Vector3 bestNormal;
    WalkRay(origin, dir, best, [&](const ZSweep::Entry& e) {
        if (!(e.layerBit & mask) || (e.trigger && !triggers)) return;
        float t;
        Vector3 n;
        // The first reported hit counts even at exactly maxDistance; after that only a strictly
        // nearer one replaces it.
        if (RayBox(origin, dir, e.box, best, t, n) && (bestSlot < 0 || t < best)) {
            best = t;
            bestSlot = e.slot;
            bestNormal = n;
        }
    });
    if (bestSlot < 0) return false;
    hit.distance = best;
    hit.point = origin + dir * best;
    hit.normal = bestNormal;
    hit.collider = proxies_[bestSlot].collider;
    hit.rigidbody = BodyOf(hit.collider);
    return true;
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                              int layerMask, QueryTriggerInteraction q,
                              std::vector<RaycastHit>& hits) {
    hits.clear();
    Prepare();
    float length = direction.Magnitude();
    if (!(length > 1e-12f) || !(maxDistance >= 0)) return;
    Vector3 dir = direction / length;
    bool triggers = HitsTriggers(q);
    uint32_t mask = static_cast<uint32_t>(layerMask);
    // The reach stays at maxDistance here, since every hit is wanted. Boxes come in walk order,
    // not by distance, which is why the hits are sorted afterwards.
    WalkRay(origin, dir, maxDistance, [&](const ZSweep::Entry& e) {
        if (!(e.layerBit & mask) || (e.trigger && !triggers)) return;
        float t;
        Vector3 n;
        if (!RayBox(origin, dir, e.box, maxDistance, t, n)) return;
        Collider* c = proxies_[e.slot].collider;
        hits.push_back({origin + dir * t, n, t, c, BodyOf(c)});
    });
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

// Fills out in sweep order, not by distance. It is emptied first, so a negative or NaN radius
// gives an empty result.
void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                 QueryTriggerInteraction q, std::vector<Collider*>& out) {
    out.clear();
    Prepare();
    if (!(radius >= 0)) return;
    bool triggers = HitsTriggers(q);
    uint32_t mask = static_cast<uint32_t>(layerMask);
    float r2 = radius * radius;
    sweep_.Query(center.z - radius, center.z + radius, [&](const ZSweep::Entry& e) {
        if (!(e.layerBit & mask) || (e.trigger && !triggers)) return;
        // Clamping the center to the box gives its nearest point. For a center at the origin,
        // radius 2 and a box from (1, 1, 0) to (3, 3, 3) that is (1, 1, 0), and 2 <= 4 is a hit. A
        // center inside the box has distance 0, and just touching counts.
        Vector3 closest = Vector3::Min(Vector3::Max(center, e.box.min), e.box.max);
        if ((closest - center).SqrMagnitude() <= r2) out.push_back(proxies_[e.slot].collider);
    });
}

}  // namespace qv
