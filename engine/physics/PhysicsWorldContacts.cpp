// The contact half of PhysicsWorld: which pairs touch, what began and ended
// this step, and the callbacks.
#include <algorithm>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace qv {

namespace {
// The smaller id always takes the high half, so ids (7, 3) and (3, 7) both give 3 << 32 | 7 and a
// pair has one key whichever side finds it.
uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}
}  // namespace

// Rebuilds current_ by sweeping outward from the slots of each body, so two colliders without a
// body never form a pair. The result is sorted by key with no key twice, which the merge in
// QueueEvents relies on.
void PhysicsWorld::FindPairs() {
    current_.clear();
    // A negative contactOffset counts as zero, otherwise the Z range of the query would shrink
    // below the box itself.
    float offset = std::max(contactOffset, 0.0f);
    // Dynamic bodies first, so a pair of two bodies is seen from the dynamic one.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < static_cast<int>(bodies_.size()); ++i) {
            const Body& body = bodies_[i];
            bool dynamic = !body.rb->isKinematic;
            // Pass 0 takes the dynamic bodies and pass 1 the kinematic ones.
            if (dynamic != (pass == 0)) continue;
            for (int a : body.slots) {
                const Proxy& A = proxies_[a];
                sweep_.Query(
                    A.box.min.z - offset, A.box.max.z + offset, [&](const ZSweep::Entry& e) {
                        const Proxy& B = proxies_[e.slot];
                        if (e.slot == a || B.body == i || !Collides(A.layer, B.layer)) return;
                        bool trigger = A.trigger || B.trigger;
                        if (trigger) {
                            if (!Overlapping(A.box, B.box, 0)) return;
                        } else {
                            bool otherDynamic = B.body >= 0 && !bodies_[B.body].rb->isKinematic;
                            // Solid contact needs a dynamic body on at least one side. Triggers
                            // don't come through here, so a kinematic body still meets them.
                            if (!dynamic && !otherDynamic) return;
                            if (!Overlapping(A.box, B.box, -offset)) return;
                        }
                        if (IsOwnChild(B, body)) return;
                        current_.push_back({PairKey(A.id, B.id), a, e.slot, A.id, B.id, trigger});
                    });
            }
        }
    }
    // Two touching bodies are found once from each side. The stable sort keeps equal keys in the
    // order they were found, so unique drops the later one and the dynamic body stays in the role
    // of a.
    std::stable_sort(current_.begin(), current_.end(),
                     [](const Pair& x, const Pair& y) { return x.key < y.key; });
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                   current_.end());
}

void PhysicsWorld::QueueEvents() {
    events_.clear();
    auto velocityOf = [&](int slot) {
        int b = proxies_[slot].body;
        return b >= 0 ? bodies_[b].impactVelocity : Vector3::zero();
    };
    auto wake = [&](const Pair& p) {
        for (int s : {p.a, p.b})
            if (int b = proxies_[s].body; b >= 0) bodies_[b].rb->WakeUp();
    };
    auto ended = [&](const Pair& p) {
        wake(p);
        Event e{p.trigger ? Event::TriggerExit : Event::CollisionExit,
                p.a,
                p.b,
                p.idA,
                p.idB,
                {},
                {},
                velocityOf(p.a),
                velocityOf(p.b)};
        events_.push_back(e);
    };
    auto began = [&](const Pair& p) {
        wake(p);
        Event e{p.trigger ? Event::TriggerEnter : Event::CollisionEnter,
                p.a,
                p.b,
                p.idA,
                p.idB,
                {},
                {},
                velocityOf(p.a),
                velocityOf(p.b)};
        if (!p.trigger) {
            const Box3& a = proxies_[p.a].box;
            const Box3& b = proxies_[p.b].box;
            // The axis the solver pushed along, else the one they touch across.
            int axis = TouchAxis(a, b);
            float sign = TouchSign(a, b, axis);
            // A ledge the body will step onto is met as ground, also before it is pushed.
            int body = proxies_[p.a].body;
            float ledge = b.max.y - a.min.y;
            if (axis != 1 && body >= 0 && ledge > 0 && ledge <= bodies_[body].rb->stepOffset) {
                axis = 1;
                sign = 1;
            }
            for (const Resolved& r : resolved_) {
                if (r.idA == p.idA && r.idB == p.idB) {
                    axis = r.axis;
                    sign = r.sign;
                } else if (r.idA == p.idB && r.idB == p.idA) {
                    axis = r.axis;
                    sign = -r.sign;
                }
            }
            ContactOnFace(a, b, axis, sign, e.point, e.normal);
        }
        events_.push_back(e);
    };
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < current_.size()) {
        if (j == current_.size() || (i < pairs_.size() && pairs_[i].key < current_[j].key)) {
            ended(pairs_[i++]);
        } else if (i == pairs_.size() || current_[j].key < pairs_[i].key) {
            began(current_[j++]);
        } else if (pairs_[i].trigger != current_[j].trigger) {
            // isTrigger was switched while touching: one kind of contact ends, the other begins.
            ended(pairs_[i++]);
            began(current_[j++]);
        } else {
            current_[j++] = pairs_[i++];  // a lasting pair keeps its roles
        }
    }
    std::swap(pairs_, current_);
    // Contacts that begin in one step are handed out by where their colliders stand, not by
    // when the colliders were made: the order must not follow the game's history, or a
    // replayed run could take a coin and a crash of the same step the other way round.
    auto place = [&](const Event& e) {
        const Box3& a = proxies_[e.a].box;
        const Box3& b = proxies_[e.b].box;
        return std::tuple(a.min.x + a.max.x, a.min.y + a.max.y, a.min.z + a.max.z, b.min.x + b.max.x,
                          b.min.y + b.max.y, b.min.z + b.max.z);
    };
    std::stable_sort(events_.begin(), events_.end(), [&](const Event& x, const Event& y) {
        if (x.kind != y.kind) return x.kind < y.kind;
        if (x.kind != Event::TriggerEnter && x.kind != Event::CollisionEnter) return false;
        return place(x) < place(y);
    });
}

// A slot can be given to another collider later, so the id must match as well. Null means the
// collider an event was queued for is no longer there.
Collider* PhysicsWorld::Live(int slot, uint32_t id) const {
    if (slot < 0 || static_cast<size_t>(slot) >= proxies_.size()) return nullptr;
    const Proxy& p = proxies_[slot];
    return p.collider && p.id == id ? p.collider : nullptr;
}

// Calls `call(component, self, other)` on every component of self's object and,
// when self sits below its body, of the body's object. A callback may switch
// objects off or destroy them, so both colliders are checked before each call.
template <class F>
void PhysicsWorld::Deliver(int self, uint32_t selfId, int other, uint32_t otherId, F&& call) {
    Collider* s = Live(self, selfId);
    if (!s || !Live(other, otherId)) return;
    Ref<GameObject> own = s->gameObject();
    Ref<GameObject> owner;
    if (Rigidbody* rb = BodyOf(s); rb && rb->gameObject() != s->gameObject())
        owner = rb->gameObject();
    // The components are gathered before the first call, since a callback may change the list that
    // is being walked.
    std::vector<Ref<Component>> receivers;
    for (const Ref<GameObject>& target : {own, owner}) {
        GameObject* go = target.get();
        if (!go) continue;
        receivers.clear();
        for (auto& c : go->components()) receivers.emplace_back(c.get());
        for (auto& r : receivers) {
            Collider* sc = Live(self, selfId);
            Collider* oc = Live(other, otherId);
            // Once either collider is gone, the remaining receivers are skipped too, those on the
            // body's object included.
            if (!sc || !oc) return;
            if (Component* c = r.get()) call(*c, *sc, *oc);
        }
    }
}

void PhysicsWorld::Dispatch() {
    if (events_.empty()) return;
    // The queue is moved to a local so that a callback reaching events_ can't disturb this loop. A
    // moved-from vector has no guaranteed content, hence the clear.
    std::vector<Event> events = std::move(events_);
    events_.clear();
    for (const Event& e : events) {
        switch (e.kind) {
            case Event::TriggerEnter:
            case Event::TriggerExit: {
                bool enter = e.kind == Event::TriggerEnter;
                auto call = [enter](Component& c, Collider&, Collider& other) {
                    enter ? c.OnTriggerEnter(other) : c.OnTriggerExit(other);
                };
                Deliver(e.a, e.idA, e.b, e.idB, call);
                Deliver(e.b, e.idB, e.a, e.idA, call);
                break;
            }
            case Event::CollisionEnter:
            case Event::CollisionExit: {
                bool enter = e.kind == Event::CollisionEnter;
                auto side = [&](bool fromA) {
                    return [&, fromA](Component& c, Collider& self, Collider& other) {
                        Collision col;
                        col.collider = &other;
                        col.gameObject = other.gameObject();
                        col.rigidbody = BodyOf(&other);
                        // Velocity of the other side as seen from self: if A falls at (0, -5, 0)
                        // onto a resting B, A is told (0, 5, 0) and B (0, -5, 0). The normal is
                        // flipped for B in the same way.
                        col.relativeVelocity =
                            fromA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
                        if (enter)
                            col.contacts.push_back(
                                {e.point, fromA ? e.normal : -e.normal, &self, &other});
                        enter ? c.OnCollisionEnter(col) : c.OnCollisionExit(col);
                    };
                };
                Deliver(e.a, e.idA, e.b, e.idB, side(true));
                Deliver(e.b, e.idB, e.a, e.idA, side(false));
                break;
            }
        }
    }
}

}  // namespace qv
