/*
 * Joins a collider to its world's PhysicsWorld on enable and leaves it on disable; in between,
 * handle_ ties the two together.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace qv {

Bounds Collider::bounds() const {
    Vector3 c, s;
    LocalBox(c, s);
    return WorldBox(transform(), c, s).ToBounds();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (handle_.world) return handle_.world->BodyOf(this);
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::OnEnable() {
    if (PhysicsWorld* pw = world().GetSystem<PhysicsWorld>()) pw->AddCollider(this);
}

void Collider::OnDisable() {
    // Goes by the handle, not GetSystem: a destroyed PhysicsWorld has reset it, so a late disable
    // does nothing.
    if (handle_.world) handle_.world->RemoveCollider(this);
}

}  // namespace qv
