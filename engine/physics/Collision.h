#pragma once
// What a contact callback receives. Contact points are in world space; the
// normal points from the other collider towards this one.
#include <vector>

#include "engine/core/Math.h"

namespace qv {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Seen from one side of a contact: everything here describes the other side.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    std::vector<ContactPoint> contacts;  // empty when a contact ends
    Vector3 relativeVelocity;            // other's velocity minus this one's
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[i]; }
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace qv
