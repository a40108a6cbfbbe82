/*
 * Gives a collider a box in local space, a unit cube at the origin by default, handed out through
 * LocalBox.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace qv {

class BoxCollider : public Collider {
    QV_COMPONENT(BoxCollider)
public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

    void LocalBox(Vector3& c, Vector3& s) const override {
        c = center;
        s = size;
    }
    template <class V>
    void Reflect(V& v) {
        v("center", center)("size", size)("isTrigger", isTrigger);
    }
};

}  // namespace qv
