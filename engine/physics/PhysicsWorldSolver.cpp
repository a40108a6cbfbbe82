// The dynamics half of PhysicsWorld: integration and push-out.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace qv {

namespace {
constexpr float kPenetrationSlop = 1e-5f;
constexpr int kSolverPasses = 4;
// Counts steps in a row; one livelier step starts the count again.
constexpr int kStillStepsToSleep = 10;
constexpr int kMaxSubsteps = 16;

// Zero stands for a body that a push can't move: a kinematic one, or one whose mass is too small
// to divide by.
float InverseMass(const Rigidbody& rb) {
    return rb.isKinematic || rb.mass <= 1e-6f ? 0.0f : 1.0f / rb.mass;
}
}  // namespace

bool PhysicsWorld::IsOwnChild(const Proxy& other, const Body& body) const {
    // A static collider parented under a body after it joined the world.
    return other.body < 0 && other.transform->IsChildOf(&body.rb->transform());
}

// Notes the start pose before applying the targets, so that the drawn motion covers the move they
// cause. Each target is used up by one step.
void PhysicsWorld::ApplyTargets(Body& b) {
    Rigidbody& rb = *b.rb;
    Transform& t = rb.transform();
    rb.sim_.stepFrom = t.position();
    rb.sim_.stepFromRotation = t.rotation();
    if (rb.sim_.hasMoveTarget) t.SetPosition(rb.sim_.moveTarget);
    if (rb.sim_.hasRotationTarget) t.SetRotation(rb.sim_.rotationTarget);
    rb.sim_.hasMoveTarget = rb.sim_.hasRotationTarget = false;
}

// Moves only the proxy boxes. The caller must bring the transform and the sweep entries into line
// afterwards.
void PhysicsWorld::TranslateBody(Body& b, const Vector3& d) {
    for (int s : b.slots) proxies_[s].box.Translate(d);
}

// Advances one body by a fixed step: velocity first, then rotation, then the move in substeps with
// push-out after each, and last the transform, sleep state and sweep entries.
void PhysicsWorld::Simulate(int index, float dt) {
    Body& b = bodies_[index];
    Rigidbody& rb = *b.rb;
    Transform& t = rb.transform();
    auto& sim = rb.sim_;
    if (rb.isKinematic) {
        b.impactVelocity = rb.velocity;
        sim.stepTo = t.position();
        sim.stepToRotation = t.rotation();
        return;
    }
    // A script that set a velocity or force on a sleeping body wants it moving.
    if (sim.sleeping && (rb.velocity != Vector3::zero() || rb.angularVelocity != Vector3::zero() ||
                         sim.force != Vector3::zero() || sim.acceleration != Vector3::zero()))
        rb.WakeUp();

    Vector3 v = rb.velocity;
    if (!sim.sleeping) {
        float invMass = rb.mass > 1e-6f ? 1.0f / rb.mass : 0.0f;
        if (rb.useGravity) v += gravity * dt;
        v += (sim.force * invMass + sim.acceleration) * dt;
        // This factor stays between 0 and 1 however large the drag is, so drag can't reverse the
        // motion. Drag 2 with dt 0.5 halves the velocity.
        if (rb.drag > 0) v *= 1.0f / (1.0f + rb.drag * dt);
        Vector3 w = rb.angularVelocity;
        if (rb.angularDrag > 0) w *= 1.0f / (1.0f + rb.angularDrag * dt);
        rb.angularVelocity = w;
        float speed = w.Magnitude();
        if (speed > 1e-6f) {
            Quaternion turn = Quaternion::AngleAxis(speed * dt * Mathf::Rad2Deg, w);
            t.SetRotation((turn * t.rotation()).Normalized());
            for (int s : b.slots) Refresh(proxies_[s], proxies_[s].box);
        }
    }
    sim.force = sim.acceleration = {};
    // Must be stored before Resolve takes speed out of v, because QueueEvents reports this value.
    b.impactVelocity = v;

    // Split fast moves so that no step carries a box past half its thickness.
    Vector3 displacement = sim.sleeping ? Vector3::zero() : v * dt;
    // Triggers are never pushed out, so their size doesn't matter. A body with nothing but
    // triggers keeps INFINITY and moves in one go.
    float thinnest = INFINITY;
    for (int s : b.slots) {
        if (proxies_[s].trigger) continue;
        Vector3 size = proxies_[s].box.size();
        thinnest = std::min({thinnest, size.x, size.y, size.z});
    }
    int substeps = 1;
    float reach = displacement.Magnitude();
    if (thinnest < INFINITY && reach > 0) {
        // A thinnest side of 1 and a move of 2.2 give a maxStep of 0.5 and 5 substeps. The lower
        // limit keeps a flat box from causing a division by zero.
        float maxStep = std::max(thinnest * 0.5f, 1e-3f);
        substeps = std::clamp(static_cast<int>(std::ceil(reach / maxStep)), 1, kMaxSubsteps);
    }

    Vector3 start = t.position();
    Vector3 moved;
    bool pushed = false;
    for (int k = 0; k < substeps; ++k) {
        Vector3 d = displacement / static_cast<float>(substeps);
        TranslateBody(b, d);
        moved += d;
        pushed |= Resolve(index, v, moved);
    }
    // moved holds the planned motion plus all pushes, so the transform is written once, and not at
    // all when they add up to nothing.
    if (moved != Vector3::zero()) t.SetPosition(start + moved);
    rb.velocity = v;

    // A sleeping body goes through Resolve too, with no motion of its own, so something pressing
    // into it wakes it.
    if (pushed && sim.sleeping) rb.WakeUp();
    if (!sim.sleeping) {
        float energy = 0.5f * (v.SqrMagnitude() + rb.angularVelocity.SqrMagnitude());
        sim.stillSteps = energy < rb.sleepThreshold ? sim.stillSteps + 1 : 0;
        if (sim.stillSteps >= kStillStepsToSleep) rb.Sleep();
    }
    sim.stepTo = t.position();
    sim.stepToRotation = t.rotation();
    // Resolve skips the body's own slots, so their sweep entries can wait until the final boxes
    // are known.
    for (int s : b.slots) {
        sweep_.Move(s, proxies_[s].box);
    }
}

// Pushes the body out of the solids it overlaps and takes the blocked speed out of v. A push may
// lead into another box, hence several passes, ending early at one without a push. The pushes are
// added to moved; the caller writes the transform.
bool PhysicsWorld::Resolve(int index, Vector3& v, Vector3& moved) {
    bool pushedAny = false;
    for (int pass = 0; pass < kSolverPasses; ++pass) {
        bool pushed = false;
        for (size_t k = 0; k < bodies_[index].slots.size(); ++k) {
            int a = bodies_[index].slots[k];
            if (proxies_[a].trigger) continue;
            // The candidates are copied out first because the loop below calls sweep_.Move, which
            // can reorder the entries a query is walking.
            candidates_.clear();
            const Box3& query = proxies_[a].box;
            sweep_.Query(query.min.z, query.max.z, [&](const ZSweep::Entry& e) {
                if (e.slot != a && !e.trigger) candidates_.push_back(e.slot);
            });
            for (int c : candidates_) {
                Body& b = bodies_[index];
                Proxy& A = proxies_[a];
                Proxy& B = proxies_[c];
                if (B.body == index || B.trigger || !Collides(A.layer, B.layer)) continue;
                if (!Overlapping(A.box, B.box, kPenetrationSlop) || IsOwnChild(B, b)) continue;
                Separation sep = SeparateBoxes(A.box, A.prevBox, B.box, B.prevBox);
                float ledge = B.box.max.y - A.box.min.y;
                // Turns a sideways hit into a lift by exactly the ledge height, which puts the
                // body's bottom level with the top of the other box.
                if (sep.axis != 1 && ledge > 0 && ledge <= b.rb->stepOffset) sep = {1, 1.0f, ledge};
                Vector3 n = sep.normal();
                Rigidbody* other = B.body >= 0 ? bodies_[B.body].rb : nullptr;
                float ia = InverseMass(*b.rb), ib = other ? InverseMass(*other) : 0.0f;
                // The lighter body gives way more: masses 1 and 3 have inverses 1 and 1/3, so this
                // body takes 0.75 of the depth and the other 0.25. Against anything immovable it
                // takes all of it.
                float share = ib > 0 && ia + ib > 0 ? ia / (ia + ib) : 1.0f;

                Vector3 push = n * (sep.depth * share);
                TranslateBody(b, push);
                moved += push;
                if (share < 1.0f) {
                    // Two dynamic bodies share the push and the stop.
                    Body& ob = bodies_[B.body];
                    Vector3 back = n * (-sep.depth * (1.0f - share));
                    TranslateBody(ob, back);
                    // The caller only learns about this body's motion, so the other one's
                    // transform and sweep entries are updated on the spot.
                    other->transform().SetPosition(other->transform().position() + back);
                    for (int s : ob.slots) sweep_.Move(s, proxies_[s].box);
                    float vn = Vector3::Dot(v - other->velocity, n);
                    if (vn < 0) {
                        // Removes exactly the closing speed. With masses 1 and 3 and vn -4, j is
                        // 3: this body changes by 3, the other by 1, and they no longer approach.
                        float j = -vn / (ia + ib);
                        v += n * (j * ia);
                        other->velocity -= n * (j * ib);
                    }
                    other->WakeUp();
                } else {
                    float vn = Vector3::Dot(v, n);
                    // Only the part of v heading into the surface goes; sliding along it or moving
                    // away is kept.
                    if (vn < 0) v -= n * vn;
                }
                // QueueEvents reads these to give the contact the same face the push used.
                resolved_.push_back({A.id, B.id, sep.axis, sep.sign});
                pushed = true;
            }
        }
        if (!pushed) break;
        pushedAny = true;
    }
    return pushedAny;
}

}  // namespace qv
