/*
 * Gives a component its link to the rest of the scene. Lookups go through the owning game object,
 * while enabling, timed calls and sequences are handed to the world and its scheduler. Calls by
 * name are resolved in the table from Methods(). Before an owner is set, most of these calls
 * quietly do nothing.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace qv {

// The owner, pending invokes and running sequences are not carried over; AttachComponent gives the
// copy its owner.
Component::Component(const Component& o) : Object(o), enabled_(o.enabled_), hooks_(o.hooks_) {}

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }
const std::string& Component::name() const { return gameObject_->name(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyed_;
}

// Without an owner the flag is just stored; with one, the world carries out the change.
void Component::SetEnabled(bool e) {
    if (e == enabled_) return;
    if (!gameObject_) {
        enabled_ = e;
        return;
    }
    gameObject_->world().SetComponentEnabled(this, e);
}

// With this empty table CallMethod finds nothing and returns false.
const MethodTable& Component::Methods() const {
    static const MethodTable empty;
    return empty;
}

bool Component::CallMethod(const std::string& method, const MethodArg& arg) {
    const MethodTable::Invoker* f = Methods().Find(method);
    if (!f) return false;
    (*f)(this, arg);
    return true;
}

void Component::Invoke(const std::string& method, float delay) {
    if (!gameObject_ || destroyed_) return;
    World& w = world();
    // The due time is absolute: delay 2 at time 10 gives 12, and a negative delay counts as 0. The
    // -1 cannot be mistaken for a rate from InvokeRepeating, which is at least 0.
    w.scheduler().Add(this, method, w.time().time + std::max(0.0f, delay), -1);
}

void Component::InvokeRepeating(const std::string& method, float delay, float rate) {
    if (!gameObject_ || destroyed_) return;
    World& w = world();
    w.scheduler().Add(this, method, w.time().time + std::max(0.0f, delay), std::max(0.0f, rate));
}

void Component::CancelInvoke(const std::string& method) {
    if (!gameObject_) return;
    Scheduler& s = world().scheduler();
    // Walk a copy, so the loop stays valid if cancelling edits invokes_.
    std::vector<uint32_t> ids = invokes_;
    for (uint32_t id : ids)
        if (s.IsPending(id, method)) s.Cancel(id);
}

void Component::CancelInvoke() {
    if (!gameObject_) return;
    Scheduler& s = world().scheduler();
    std::vector<uint32_t> ids = invokes_;
    for (uint32_t id : ids) s.Cancel(id);
}

bool Component::IsInvoking(const std::string& method) const {
    if (!gameObject_) return false;
    const Scheduler& s = gameObject_->world().scheduler();
    for (uint32_t id : invokes_)
        if (s.IsPending(id, method)) return true;
    return false;
}

bool Component::IsInvoking() const { return !invokes_.empty(); }

void Component::SendMessage(const std::string& method, const MethodArg& arg) {
    if (gameObject_) gameObject_->SendMessage(method, arg);
}

uint32_t Component::StartSequence(Sequence seq) {
    // An id of 0 means nothing was started. enabled_ is not tested, so a disabled component on an
    // active object still gets through.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) return 0;
    return world().StartSequence(this, std::move(seq));
}

void Component::StopSequence(uint32_t id) {
    if (gameObject_) world().StopSequence(id);
}

void Component::StopAllSequences() {
    if (!gameObject_) return;
    std::vector<uint32_t> ids = sequences_;
    for (uint32_t id : ids) world().StopSequence(id);
}

}  // namespace qv
