#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace qv {

namespace {
int ValidLayer(int layer) {
    return layer >= 0 && layer < 32 ? layer : 0;
}
}  // namespace

PhysicsWorld::PhysicsWorld() {
    std::fill(std::begin(collide_), std::end(collide_), ~0u);
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the system must not call back into it.
    for (Proxy& p : proxies_)
        if (p.collider) {
            p.collider->handle_.Reset();
            p.transform->colliderSlot = -1;
        }
    for (Body& b : bodies_) b.rb->handle_.Reset();
}

// ------------------------------------------------------------------ layers

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        std::fprintf(stderr, "IgnoreLayerCollision: layers must be 0..31, got %d and %d\n", a, b);
        return;
    }
    if (ignore) {
        collide_[a] &= ~(1u << b);
        collide_[b] &= ~(1u << a);
    } else {
        collide_[a] |= 1u << b;
        collide_[b] |= 1u << a;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return !Collides(a, b);
}

// ------------------------------------------------------------ registration

int PhysicsWorld::FindBody(const Collider* c) const {
    for (const Transform* t = &c->transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        std::vector<Rigidbody*> bodies;
        go->GetComponents<Rigidbody>(bodies);
        for (Rigidbody* rb : bodies)
            if (rb->handle_.world == this) return rb->handle_.index;
    }
    return -1;
}

void PhysicsWorld::Refresh(Proxy& p, Box3& box) const {
    Vector3 c, s;
    p.collider->LocalBox(c, s);
    box = WorldBox(*p.transform, c, s);
    p.layer = ValidLayer(p.object->layer());
    p.trigger = p.collider->isTrigger;
}

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->handle_.world) return;
    if (!world_) world_ = &c->world();
    int slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int>(proxies_.size());
        proxies_.emplace_back();
    }
    Proxy& p = proxies_[slot];
    p = Proxy{};
    p.collider = c;
    p.transform = &c->transform();
    p.object = c->gameObject();
    p.id = nextId_++;
    Refresh(p, p.box);
    p.prevBox = p.box;
    c->handle_.world = this;
    c->handle_.index = slot;
    p.body = FindBody(c);
    if (p.body >= 0) bodies_[p.body].slots.push_back(slot);
    sweep_.Insert(slot, p.box, 1u << p.layer, p.trigger);
    LinkTransform(slot);
    Wake(slot);  // its fields are often set just after it joins
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    if (c->handle_.world != this) return;
    int slot = c->handle_.index;
    Proxy& p = proxies_[slot];
    if (p.body >= 0) {
        Body& b = bodies_[p.body];
        std::erase(b.slots, slot);
        b.rb->WakeUp();
    }
    DropPairs(slot);
    sweep_.Remove(slot);
    UnlinkTransform(slot);
    awake_[static_cast<size_t>(slot) >> 6] &= ~(uint64_t{1} << (slot & 63));
    p = Proxy{};
    freeSlots_.push_back(slot);
    c->handle_.Reset();
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (rb->handle_.world) return;
    if (!world_) world_ = &rb->world();
    int index = static_cast<int>(bodies_.size());
    bodies_.push_back({rb, {}, {}});
    rb->handle_.world = this;
    rb->handle_.index = index;
    Transform& t = rb->transform();
    rb->sim_.stepFrom = rb->sim_.stepTo = t.position();
    rb->sim_.stepFromRotation = rb->sim_.stepToRotation = t.rotation();
    // Colliders already in the world below this body now belong to it.
    std::vector<Collider*> below;
    rb->gameObject()->GetComponentsInChildren<Collider>(below);
    for (Collider* c : below) {
        if (c->handle_.world != this || FindBody(c) != index) continue;
        int slot = c->handle_.index;
        Proxy& p = proxies_[slot];
        if (p.body >= 0) std::erase(bodies_[p.body].slots, slot);
        DropPairs(slot);
        p.body = index;
        bodies_[index].slots.push_back(slot);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    if (rb->handle_.world != this) return;
    int index = rb->handle_.index;
    std::vector<int> slots = std::move(bodies_[index].slots);
    rb->handle_.Reset();
    for (int slot : slots) DropPairs(slot);
    int last = static_cast<int>(bodies_.size()) - 1;
    if (index != last) {
        bodies_[index] = std::move(bodies_[last]);
        bodies_[index].rb->handle_.index = index;
        for (int s : bodies_[index].slots) proxies_[s].body = index;
    }
    bodies_.pop_back();
    // Its colliders fall back to a body further up, or become static.
    for (int slot : slots) {
        Proxy& p = proxies_[slot];
        p.body = FindBody(p.collider);
        if (p.body >= 0) bodies_[p.body].slots.push_back(slot);
    }
}

Rigidbody* PhysicsWorld::BodyOf(const Collider* c) const {
    if (c->handle_.world != this) return nullptr;
    int b = proxies_[c->handle_.index].body;
    return b >= 0 ? bodies_[b].rb : nullptr;
}

void PhysicsWorld::DropPairs(int slot) {
    std::erase_if(pairs_, [&](const Pair& p) {
        if (p.a != slot && p.b != slot) return false;
        for (int s : {p.a, p.b})
            if (int body = proxies_[s].body; body >= 0) bodies_[body].rb->WakeUp();
        return true;
    });
}

// Colliders and bodies enabled before the system was added join on first use.
void PhysicsWorld::Adopt(World* w) {
    if (adopted_) return;
    if (!w) w = world_ ? world_ : World::Current();
    if (!w) return;
    adopted_ = true;
    world_ = w;
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    for (auto& o : w->objects()) {
        if (o->isTemplate() || o->isDestroyed() || !o->activeInHierarchy()) continue;
        o->GetComponents<Rigidbody>(bodies);
        o->GetComponents<Collider>(colliders);
    }
    // Only what would have joined this system had it been there.
    for (Rigidbody* rb : bodies)
        if (rb->isActiveAndEnabled() && w->GetSystem<PhysicsWorld>() == this) AddBody(rb);
    for (Collider* c : colliders)
        if (c->isActiveAndEnabled() && w->GetSystem<PhysicsWorld>() == this) AddCollider(c);
}

// ------------------------------------------------------------------- step

namespace {
// Maps a point in t's space to world space as scale then offset, when no
// level from t up is rotated; siblings share it, so it is worked out once.
bool UnrotatedPose(const Transform* t, Vector3& scale, Vector3& offset) {
    scale = Vector3::one();
    offset = Vector3::zero();
    for (; t; t = t->parent()) {
        Quaternion q = t->localRotation();
        if (q.x != 0 || q.y != 0 || q.z != 0) return false;
        Vector3 s = t->localScale();
        scale = Vector3::Scale(s, scale);
        offset = t->localPosition() + Vector3::Scale(s, offset);
    }
    return true;
}
}  // namespace

Box3 PhysicsWorld::ReadBox(Proxy& p, const Transform*& parent, bool& parentSimple) {
    const Transform& t = *p.transform;
    Vector3 center, size;
    p.collider->LocalBox(center, size);
    Quaternion q = t.localRotation();
    bool simple = q.x == 0 && q.y == 0 && q.z == 0;
    if (simple && t.parent() != parent) {
        parent = t.parent();
        parentSimple = UnrotatedPose(parent, parentScale_, parentOffset_);
    }
    if (!simple || !parentSimple) return WorldBox(t, center, size);
    Vector3 s = Vector3::Scale(parentScale_, t.localScale());
    Vector3 c =
        Vector3::Scale(s, center) + Vector3::Scale(parentScale_, t.localPosition()) + parentOffset_;
    Vector3 h = Vector3::Scale(s, size) * 0.5f;
    Vector3 e{std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)};
    return {c - e, c + e};
}

void PhysicsWorld::Wake(int slot) {
    size_t word = static_cast<size_t>(slot) >> 6;
    if (word >= awake_.size()) awake_.resize(word + 1, 0);
    awake_[word] |= uint64_t{1} << (slot & 63);
}

// Every collider at or below a transform that moved since the last Sync.
void PhysicsWorld::WakeMoved() {
    if (!world_) return;
    world_->TakeMovedTransforms(moved_);
    // When most of the world moved the walk costs more than reading everything.
    if (movedLast_ * 2 > sweep_.size()) {
        std::fill(awake_.begin(), awake_.end(), ~uint64_t{0});
        return;
    }
    for (const Transform* t : moved_) {
        if (!t) continue;
        walk_.push_back(t);
        while (!walk_.empty()) {
            const Transform* n = walk_.back();
            walk_.pop_back();
            for (int s = n->colliderSlot; s >= 0; s = proxies_[s].nextOnTransform) Wake(s);
            walk_.insert(walk_.end(), n->children().begin(), n->children().end());
        }
    }
}

void PhysicsWorld::LinkTransform(int slot) {
    Proxy& p = proxies_[slot];
    p.nextOnTransform = p.transform->colliderSlot;
    p.transform->colliderSlot = slot;
}

void PhysicsWorld::UnlinkTransform(int slot) {
    Proxy& p = proxies_[slot];
    int* link = &p.transform->colliderSlot;
    while (*link >= 0 && *link != slot) link = &proxies_[*link].nextOnTransform;
    if (*link == slot) *link = p.nextOnTransform;
}

void PhysicsWorld::Sync(bool newStep) {
    // Only awake colliders are read: those that moved, joined, or ride on a
    // body (the solver moves their boxes itself). One that a step finds where
    // it was the step before goes back to sleep. Colliders made together
    // mostly share a parent (a track segment), so its pose is worked out once.
    WakeMoved();
    for (const Body& b : bodies_)
        for (int s : b.slots) Wake(s);
    const Transform* parent = nullptr;
    bool parentSimple = UnrotatedPose(nullptr, parentScale_, parentOffset_);
    // In slot order, as the colliders lie in memory.
    size_t moved = 0;
    for (size_t word = 0; word < awake_.size(); ++word) {
        for (uint64_t bits = awake_[word]; bits; bits &= bits - 1) {
            int i = static_cast<int>(word * 64 + std::countr_zero(bits));
            const uint64_t bit = uint64_t{1} << (i & 63);
            if (static_cast<size_t>(i) >= proxies_.size() || !proxies_[i].collider) {
                awake_[word] &= ~bit;
                continue;
            }
            Proxy& p = proxies_[i];
            Box3 box = ReadBox(p, parent, parentSimple);
            p.layer = ValidLayer(p.object->layer());
            p.trigger = p.collider->isTrigger;
            // Between steps only the queries' copy moves on, so that the step
            // still sees where everything was at the step before.
            if (newStep) {
                p.prevBox = p.box;
                p.box = box;
                if (p.prevBox.min == p.box.min && p.prevBox.max == p.box.max)
                    awake_[word] &= ~bit;
                else
                    ++moved;
            }
            sweep_.Refresh(i, box, 1u << p.layer, p.trigger);
        }
    }
    if (newStep) movedLast_ = moved;
    sweep_.Resort(newStep);
}

void PhysicsWorld::SyncTransforms() {
    Adopt(nullptr);
    for (size_t i = 0; i < proxies_.size(); ++i)
        if (proxies_[i].collider) Wake(static_cast<int>(i));
    Sync(false);
}

void PhysicsWorld::Prepare() {
    Adopt(nullptr);
    if (autoSyncTransforms) Sync(false);
}

void PhysicsWorld::FixedStep(World& w) {
    Adopt(&w);
    float dt = w.time().fixedDeltaTime;
    resolved_.clear();
    for (Body& b : bodies_) ApplyTargets(b);
    Sync(true);
    for (int i = 0; i < static_cast<int>(bodies_.size()); ++i) Simulate(i, dt);
    FindPairs();
    QueueEvents();
    Dispatch();
}

}  // namespace qv
