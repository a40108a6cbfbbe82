/*
 * Holds an object's identity, flags, transform and components, and finds components by type on the
 * object, below it or above it. Searches use dynamic_cast, skip destroyed components and follow
 * the order of attachment. Additions go through AttachComponent, which takes ownership and informs
 * the world. The template bodies sit at the end, where both GameObject and Component are complete,
 * so Component's own lookups can forward to its owner.
 */
#pragma once
// A named object in a scene: a transform, an ordered list of components,
// a tag, a layer and an active flag.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace qv {

class World;

class GameObject : public Object {
public:
    GameObject(World* world, std::string name);
    ~GameObject() override;
    // The transform and the components point back at this object, so a member-wise copy would
    // refer to the wrong owner.
    GameObject(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) {
        // Setting the same layer again must not mark the transform as changed.
        if (l == layer_) return;
        layer_ = l;
        transform_.MarkChanged();  // the physics reads the layer with the pose
    }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Templates are never part of the running scene; they are copied by Instantiate.
    bool isTemplate() const { return isTemplate_; }
    // Lookups and messages test the component's own destroyed flag, not this one.
    bool isDestroyed() const { return destroyed_; }
    // A watched tree (a UI canvas) moves World::watchedTreeVersion() on every change under it,
    // so caches of that tree ignore the churn of the rest of the scene.
    void WatchTree() { watchesTree_ = true; }
    bool watchesTree() const { return watchesTree_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    // Dereferenced without a check, so the object must be built with a valid world.
    World& world() const { return *world_; }

    template <class T>
    T* AddComponent();
    // A base class or interface works as T too. The first match in attach order wins; nullptr when
    // there is none.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto p = dynamic_cast<T*>(c.get()); p && !c->destroyed_) return p;
        return nullptr;
    }
    // Appends to `out` without clearing it, which lets GetComponentsInChildren gather a whole tree
    // into one vector.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto p = dynamic_cast<T*>(c.get()); p && !c->destroyed_) out.push_back(p);
    }
    // Searches depth first, this object before its children, and stops at the first match.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    void SendMessage(const std::string& method, const MethodArg& arg = {});

    // Attaches an already-made component (used by cloning and scene loading).
    Component* AttachComponent(std::unique_ptr<Component> c, uint8_t hooks);

private:
    // destroyed_, isTemplate_, persistent_ and worldIndex_ have no public setter; changing them is
    // left to this class and its friends.
    friend class World;
    friend class Transform;
    friend class Component;
    void RefreshActive(bool parentActive);
    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    // The object's own switch. It keeps its value while a parent is inactive, so the object comes
    // back when the parent does.
    bool activeSelf_ = true;
    // Result worked out by RefreshActive. It starts false so that the first refresh of an active
    // object counts as a change and activates its components.
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool destroyed_ = false;
    bool persistent_ = false;
    bool watchesTree_ = false;
    int worldIndex_ = -1;
    Transform transform_{this};
    // Owns the components. Their order decides which one GetComponent returns and who gets a
    // message first.
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    // T's constructor runs before there is an owner, so it must not use transform(), world() or
    // name().
    auto c = std::make_unique<T>();
    // The cast holds because AttachComponent returns the very pointer it was given.
    return static_cast<T*>(AttachComponent(std::move(c), T::EngineHooks()));
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // RefreshActive never makes a template active, so templates are let through here to keep them
    // searchable.
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
    if (T* p = GetComponent<T>()) return p;
    for (Transform* child : transform_.children()) {
        GameObject* go = child->gameObject();
        // An inactive child hides its whole subtree.
        if (!includeInactive && !go->activeSelf()) continue;
        if (T* p = go->GetComponentInChildren<T>(includeInactive)) return p;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    // Tests the object's own flag, not the hierarchy: a call made directly on a self-active object
    // under an inactive parent still collects.
    if (!includeInactive && !activeSelf_) return;
    GetComponents<T>(out);
    for (Transform* child : transform_.children())
        child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    // Starts with this object itself and pays no heed to active flags on the way up.
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* p = t->gameObject()->GetComponent<T>()) return p;
    return nullptr;
}

// These three forwarders dereference the owner unchecked, so the component must already be
// attached.
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::AddComponent() {
    return gameObject_->AddComponent<T>();
}

}  // namespace qv
