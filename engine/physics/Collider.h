#pragma once
// Base of the colliders. A collider belongs to the nearest active Rigidbody on
// its own object or above it; without one it is static, and a static collider
// may still be moved by its transform every frame (the whole track does).
// A collider takes part in physics while it is enabled and its object is
// active; when it leaves (disabled, deactivated, destroyed) its contacts end
// silently, with no exit callbacks.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qv {

class PhysicsWorld;
class Rigidbody;

// Where a component sits inside a physics world; a copy starts outside.
struct PhysicsHandle {
    PhysicsWorld* world = nullptr;
    int index = -1;
    PhysicsHandle() = default;
    PhysicsHandle(const PhysicsHandle&) {}
    PhysicsHandle& operator=(const PhysicsHandle&) { return *this; }
    void Reset() {
        world = nullptr;
        index = -1;
    }
};

class Collider : public Component {
public:
    bool isTrigger = false;

    // World bounds from the transform as it is now.
    Bounds bounds() const;
    Rigidbody* attachedRigidbody() const;
    // The collider's box in its object's local space.
    virtual void LocalBox(Vector3& center, Vector3& size) const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsHandle handle_;
};

}  // namespace qv
