/*
 * Keeps an object's effective active state in step with its own flag and its parents, and spreads
 * each change to its components and then down the tree. It also attaches components and passes
 * named messages to them. Callbacks may change the lists during these walks, so the loops are
 * written to bear that.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Wiring.h"
#include "engine/core/World.h"

namespace qv {

GameObject::GameObject(World* world, std::string name) : world_(world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    // A root has no parent to hold it back, so it counts as having an active one.
    bool parentActive = transform_.parent_ ? transform_.parent_->owner_->activeInHierarchy_ : true;
    RefreshActive(parentActive);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = activeSelf_ && parentActive && !isTemplate_ && !destroyed_;
    // Children depend on this result alone, so when it has not changed the subtree needs no visit.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        // Index and size are read afresh each turn, because a callback may attach components and
        // move the vector's storage.
        for (size_t i = 0; i < components_.size(); ++i) world_->ActivateComponent(components_[i].get());
    } else {
        for (size_t i = 0; i < components_.size(); ++i) world_->DeactivateComponent(components_[i].get());
    }
    // Children may be reparented by callbacks; walk a copy.
    std::vector<Transform*> kids = transform_.children_;
    // A child moved away meanwhile is skipped. The field is passed rather than `now`, as a
    // callback may have flipped it.
    for (Transform* c : kids)
        if (c->parent_ == &transform_) c->owner_->RefreshActive(activeInHierarchy_);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c, uint8_t hooks) {
    Component* raw = c.get();
    // Owner and hooks must be set before the world is told of the component.
    raw->gameObject_ = this;
    raw->hooks_ = hooks;
    components_.push_back(std::move(c));
    world_->HierarchyChanged(&transform_);
    world_->OnComponentAttached(raw);
    return raw;
}

void GameObject::SendMessage(const std::string& method, const MethodArg& arg) {
    // Components added by the call itself are not called this time.
    size_t n = components_.size();
    bool taken = false;
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // CallMethod stands left of || so later components are still called after one has taken
        // the message.
        if (!c->destroyed_) taken = c->CallMethod(method, arg) || taken;
    }
    if (!taken && wiring::kTrace) wiring::Report("SendMessage", this, "no component takes '" + method + "'");
}

}  // namespace qv
