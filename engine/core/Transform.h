#pragma once
// Position, rotation and scale of a game object relative to its parent, and
// the ordered list of its children. Every change to the pose or the parent
// puts the transform once on its world's list of moved transforms, so that the
// physics re-reads only what moved (see World::TakeMovedTransforms).
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace qv {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    GameObject* gameObject() const { return owner_; }

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        MarkChanged();
    }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = q;
        MarkChanged();
    }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        MarkChanged();
    }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void Translate(const Vector3& d) {
        localPosition_ += d;
        MarkChanged();
    }
    void Rotate(const Vector3& eulerDegrees) {
        localRotation_ = localRotation_ * Quaternion::Euler(eulerDegrees);
        MarkChanged();
    }
    // Puts this transform on the moved list; the setters call it. Also how a
    // change the transform cannot see (a collider's box or trigger flag, the
    // object's layer) is made known.
    void MarkChanged() {
        if (movedSlot_ < 0) QueueMoved();
    }
    // The physics' first collider slot on this transform, -1 for none; lets
    // it find the colliders under a moved transform without a lookup.
    int colliderSlot = -1;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return rotation().Inverse() * d; }

    Transform* parent() const { return parent_; }
    Transform* root();
    // worldPositionStays keeps the world pose; otherwise the local pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return i >= 0 && i < childCount() ? children_[i] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    // Direct child by name; "a/b" walks a path of children.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* t) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

private:
    friend class GameObject;
    friend class World;
    void QueueMoved();
    GameObject* owner_;
    int movedSlot_ = -1;  // index in the world's moved list, -1 when not on it
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
};

}  // namespace qv
