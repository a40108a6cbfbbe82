#pragma once
// Axis-aligned box arithmetic shared by the solver, the contact builder and
// the queries. Boxes are min/max pairs in world space.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace qv {

struct Box3 {
    Vector3 min;
    Vector3 max;
    Vector3 size() const { return max - min; }
    Vector3 center() const { return (min + max) * 0.5f; }
    void Translate(const Vector3& d) {
        min += d;
        max += d;
    }
    Bounds ToBounds() const { return Bounds::FromMinMax(min, max); }
};

// Overlap of a and b along one axis: positive when they overlap, negative gap.
inline float AxisOverlap(const Box3& a, const Box3& b, int axis) {
    return std::min(a.max[axis], b.max[axis]) - std::max(a.min[axis], b.min[axis]);
}
inline bool Overlapping(const Box3& a, const Box3& b, float slop) {
    return AxisOverlap(a, b, 0) > slop && AxisOverlap(a, b, 1) > slop &&
           AxisOverlap(a, b, 2) > slop;
}

// How to push box a out of box b: along `axis`, by `depth` towards `sign`.
struct Separation {
    int axis = 1;
    float sign = 1;
    float depth = 0;
    Vector3 normal() const {
        Vector3 n;
        n[axis] = sign;
        return n;
    }
};

// Separation along the axis a came in through, judged from where both boxes
// were at the previous step; the axis of least penetration when they already
// overlapped then, when a is more than half way through, or when one jumped
// further than both are thick (a teleport).
Separation SeparateBoxes(const Box3& a, const Box3& aPrev, const Box3& b, const Box3& bPrev);
Separation LeastPenetration(const Box3& a, const Box3& b);

// The point where a touches b, on a's face across `axis`, centred on the
// overlap of the two other axes; `normal` points from b towards a.
void ContactOnFace(const Box3& a, const Box3& b, int axis, float sign, Vector3& point,
                   Vector3& normal);
inline float TouchSign(const Box3& a, const Box3& b, int axis) {
    return a.center()[axis] < b.center()[axis] ? -1.0f : 1.0f;
}
// Axis along which two touching boxes meet: the one with least overlap.
int TouchAxis(const Box3& a, const Box3& b);

// Ray against a box; a ray that starts inside the box does not hit it.
bool RayBox(const Vector3& origin, const Vector3& dir, const Box3& box, float maxDistance,
            float& distance, Vector3& normal);

// World bounds of a local box (centre, size) under a transform and its parents.
// Exact for rotations by multiples of 90 degrees; the enclosing box otherwise.
// Inline: it runs for every collider every step.
namespace detail {
// The rest of the walk once a rotation is met: p is the first rotated level,
// c and h the box centre and half size below it.
Box3 WorldBoxRotated(const Transform* p, Vector3 c, const Vector3& h);
}  // namespace detail

inline Box3 WorldBox(const Transform& t, const Vector3& center, const Vector3& size) {
    // Most colliders hang under unrotated parents: then the box stays axis
    // aligned and only scales and moves on the way up.
    Vector3 c = center;
    Vector3 h = size * 0.5f;
    for (const Transform* p = &t; p; p = p->parent()) {
        Quaternion q = p->localRotation();
        if (q.x != 0 || q.y != 0 || q.z != 0) return detail::WorldBoxRotated(p, c, h);
        Vector3 s = p->localScale();
        c = Vector3::Scale(s, c) + p->localPosition();
        h = Vector3::Scale(s, h);
    }
    Vector3 e{std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)};
    return {c - e, c + e};
}

}  // namespace qv
