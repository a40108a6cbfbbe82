#pragma once
// The physics of one world, run as an engine system: after FixedUpdate of
// every fixed step it moves the dynamic bodies, pushes them out of solid
// colliders, and then, outside the solver, calls the trigger and contact
// callbacks (exits before enters, triggers before collisions).
//
// Contacts: a pair counts when one side has a body. Solid pairs need a dynamic
// body on one side (a kinematic body against a static collider makes no
// contact); trigger pairs need any body. Queries see colliders where the last
// fixed step (or SyncTransforms) found them, as engines usually do; set
// autoSyncTransforms to refresh before every query instead.
//
// Idle colliders cost nothing: a step re-reads only the colliders whose
// transform, or one above it, changed (the world's moved list), those that
// joined, and those on a body. A collider's own fields (center, size,
// isTrigger) are read at those times too; after changing them on a collider
// that stays put, call transform().MarkChanged() on it, or SyncTransforms(),
// which re-reads every collider. SetLayer marks the transform itself. After
// standing still for a few steps a collider also leaves the broadphase's
// sorted list for its idle one (see ZSweep), so moving boxes no longer pass it.
#include <cstdint>
#include <vector>

#include "engine/core/System.h"
#include "engine/physics/BoxMath.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ZSweep.h"

namespace qv {

class Collider;
class Component;
class GameObject;
class Rigidbody;
class Transform;

class PhysicsWorld : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = false;
    float contactOffset = 0.01f;  // solid boxes closer than this touch

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance, int layerMask, QueryTriggerInteraction q);
    // Every hit along the ray, nearest first.
    void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                    int layerMask, QueryTriggerInteraction q, std::vector<RaycastHit>& hits);
    void OverlapSphere(const Vector3& center, float radius, int layerMask,
                       QueryTriggerInteraction q, std::vector<Collider*>& out);
    void SyncTransforms();

    size_t colliderCount() const { return sweep_.size(); }
    // Colliders that stood still long enough to leave the broadphase's sorted work.
    size_t idleColliderCount() const { return sweep_.idleCount(); }
    size_t bodyCount() const { return bodies_.size(); }
    size_t touchingCount() const { return pairs_.size(); }

    void FixedStep(World& world) override;

    // The components enter and leave through these.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    Rigidbody* BodyOf(const Collider* c) const;

private:
    struct Proxy {
        Collider* collider = nullptr;  // null for a free slot
        Transform* transform = nullptr;
        const GameObject* object = nullptr;
        int body = -1;
        uint32_t id = 0;  // never reused, names the collider in pairs
        int layer = 0;
        bool trigger = false;
        int nextOnTransform = -1;  // the next collider slot on the same transform
        Box3 box;                  // as the current (or last) step sees it
        Box3 prevBox;              // at the end of the step before
    };
    struct Body {
        Rigidbody* rb = nullptr;
        std::vector<int> slots;
        Vector3 impactVelocity;  // before the solver took the push-back out
    };
    struct Pair {
        uint64_t key;
        int a, b;  // a is on the body that found the pair
        uint32_t idA, idB;
        bool trigger;
    };
    struct Resolved {
        uint32_t idA, idB;
        int axis;
        float sign;
    };
    struct Event {
        enum Kind : uint8_t { TriggerExit, TriggerEnter, CollisionExit, CollisionEnter };
        Kind kind;
        int a, b;
        uint32_t idA, idB;
        Vector3 point, normal;  // normal towards a
        Vector3 velocityA, velocityB;
    };

    void Adopt(World* world);
    void Prepare();
    void Sync(bool newStep);
    void Wake(int slot);
    void WakeMoved();
    void LinkTransform(int slot);
    void UnlinkTransform(int slot);
    Box3 ReadBox(Proxy& p, const Transform*& parent, bool& parentSimple);
    void Refresh(Proxy& p, Box3& box) const;
    int FindBody(const Collider* c) const;
    void DropPairs(int slot);
    bool Collides(int layerA, int layerB) const { return (collide_[layerA] >> layerB) & 1u; }
    bool HitsTriggers(QueryTriggerInteraction q) const;
    bool IsOwnChild(const Proxy& other, const Body& body) const;

    void ApplyTargets(Body& b);
    void Simulate(int body, float dt);
    bool Resolve(int body, Vector3& velocity, Vector3& moved);
    void TranslateBody(Body& b, const Vector3& d);
    void FindPairs();
    void QueueEvents();
    void Dispatch();
    Collider* Live(int slot, uint32_t id) const;
    template <class F>
    void Deliver(int self, uint32_t selfId, int other, uint32_t otherId, F&& call);
    template <class F>
    void WalkRay(const Vector3& origin, const Vector3& dir, const float& reach, F&& test) const;

    World* world_ = nullptr;
    bool adopted_ = false;
    uint32_t collide_[32];
    uint32_t nextId_ = 1;
    std::vector<Proxy> proxies_;
    std::vector<int> freeSlots_;
    std::vector<Body> bodies_;
    ZSweep sweep_;
    std::vector<Pair> pairs_, current_;
    std::vector<Resolved> resolved_;
    std::vector<Event> events_;
    std::vector<int> candidates_;
    std::vector<uint64_t> awake_;  // a bit per slot: the next Sync re-reads it
    size_t movedLast_ = 0;         // colliders the last step found moved
    std::vector<Transform*> moved_;
    std::vector<const Transform*> walk_;
    Vector3 parentScale_, parentOffset_;
};

}  // namespace qv
