/*
 * Works out world poses from local ones. Only the local pose is stored; each world getter climbs
 * parent_ to the root on every call, so a moved parent needs no update in its children. The world
 * setters go the other way, converting through the parent before they store. SetParent and
 * SetSiblingIndex also edit the parent's children_ list and tell the world that the hierarchy
 * changed.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace qv {

Vector3 Transform::position() const {
    Vector3 p = localPosition_;
    // At each level the order is scale, rotate, then add. A local (1,0,0) under an unrotated
    // parent at (5,0,0) with scale 2 gives (7,0,0).
    for (const Transform* t = parent_; t; t = t->parent_)
        p = t->localPosition_ + t->localRotation_ * Vector3::Scale(t->localScale_, p);
    return p;
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
    return q;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    // Scales multiply per axis and rotations are ignored, so under a rotated, unevenly scaled
    // parent this is an approximation.
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
    return s;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkChanged();
}

void Transform::SetRotation(const Quaternion& q) {
    localRotation_ = parent_ ? parent_->rotation().Inverse() * q : q;
    MarkChanged();
}

void Transform::QueueMoved() {
    // A destroyed object's memory goes at the end of the frame.
    if (!owner_->isDestroyed()) owner_->world().NoteMoved(this);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    for (const Transform* t = parent_; t; t = t->parent_)
        m = Matrix4x4::TRS(t->localPosition_, t->localRotation_, t->localScale_) * m;
    return m;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 r = p;
    for (const Transform* t = this; t; t = t->parent_)
        r = t->localPosition_ + t->localRotation_ * Vector3::Scale(t->localScale_, r);
    return r;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 d = localRotation_.Inverse() * (local - localPosition_);
    // An axis scaled to zero has no inverse; it maps to 0 instead of dividing by zero.
    auto inv = [](float s) { return std::fabs(s) < 1e-12f ? 0.0f : 1.0f / s; };
    return {d.x * inv(localScale_.x), d.y * inv(localScale_.y), d.z * inv(localScale_.z)};
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* t) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == t) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    Vector3 wp;
    Quaternion wr;
    Vector3 ws;
    if (worldPositionStays) {
        // Read before the relinking below, which changes what these getters return.
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    if (parent_) {
        auto& c = parent_->children_;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
        owner_->world().HierarchyChanged(parent_);
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    owner_->world().HierarchyChanged(this);
    MarkChanged();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // Under a zero-scaled parent the old world scale becomes the local scale. Otherwise world
        // scale 6 under parent scale 2 stores 3.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    GameObject* go = owner_;
    bool parentActive = parent_ ? parent_->owner_->activeInHierarchy() : true;
    // Joining a template makes this object one too; leaving it does not clear the flag here.
    if (parent_ && parent_->owner_->isTemplate()) go->isTemplate_ = true;
    go->RefreshActive(parentActive && !go->isTemplate_);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_->name() == part) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path leaves cur at this and yields null, as does a missing step.
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& c = parent_->children_;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int i) {
    if (!parent_) return;
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    // The range is taken after the removal. In [A,B,C], moving A to 3 clamps to 2 and gives
    // [B,C,A], which is what SetAsLastSibling relies on.
    i = std::clamp(i, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + i, this);
    owner_->world().HierarchyChanged(this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

}  // namespace qv
