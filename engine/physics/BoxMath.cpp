/*
 * Computes world bounds, push-out directions, contact points and ray hits for axis-aligned boxes.
 * WorldBoxRotated turns a local box into a world Box3, the form the other functions take.
 * SeparateBoxes uses the previous boxes to find the side of entry and falls back on
 * LeastPenetration when the motion does not settle it. In a Separation, the sign is the direction
 * along the axis in which a must move by depth to leave b.
 */
#include "engine/physics/BoxMath.h"

namespace qv {

namespace {
// Lets boxes that rest against each other, overlapping by a rounding error, still count as apart
// at the start of a step.
constexpr float kTouchSlop = 1e-5f;

// Rows of the rotation matrix of q.
void ToMatrix(const Quaternion& q, Vector3 r[3]) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r[0] = {1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)};
    r[1] = {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)};
    r[2] = {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)};
}
}  // namespace

// Walks from p to the root, applying scale, rotation and translation at each level. h holds half
// sizes; a null p gives c - h to c + h.
Box3 detail::WorldBoxRotated(const Transform* p, Vector3 c, const Vector3& h) {
    // Carry the three half-axes as the columns of m (stored by rows).
    Vector3 m[3] = {{h.x, 0, 0}, {0, h.y, 0}, {0, 0, h.z}};
    for (; p; p = p->parent()) {
        Vector3 s = p->localScale();
        c = Vector3::Scale(s, c);
        m[0] *= s.x;
        m[1] *= s.y;
        m[2] *= s.z;
        Quaternion q = p->localRotation();
        // An unrotated level skips the matrix work.
        if (q.x != 0 || q.y != 0 || q.z != 0) {
            c = q * c;
            Vector3 r[3];
            ToMatrix(q, r);
            Vector3 col0{m[0].x, m[1].x, m[2].x}, col1{m[0].y, m[1].y, m[2].y},
                col2{m[0].z, m[1].z, m[2].z};
            for (int i = 0; i < 3; ++i)
                m[i] = {Vector3::Dot(r[i], col0), Vector3::Dot(r[i], col1),
                        Vector3::Dot(r[i], col2)};
        }
        c += p->localPosition();
    }
    // Summing absolute values gives the tightest enclosing box: half sizes 1 and 1 turned by 45
    // degrees reach 0.707 + 0.707 = 1.414.
    Vector3 e{std::fabs(m[0].x) + std::fabs(m[0].y) + std::fabs(m[0].z),
              std::fabs(m[1].x) + std::fabs(m[1].y) + std::fabs(m[1].z),
              std::fabs(m[2].x) + std::fabs(m[2].y) + std::fabs(m[2].z)};
    return {c - e, c + e};
}

// Tries both ways out on each axis. With a at 0 to 2 and b at 1.5 to 4, up is 4 and down 0.5, so
// that axis offers sign -1, depth 0.5.
Separation LeastPenetration(const Box3& a, const Box3& b) {
    Separation best;
    best.depth = INFINITY;
    for (int i = 0; i < 3; ++i) {
        float up = b.max[i] - a.min[i];
        float down = a.max[i] - b.min[i];
        if (up < best.depth) best = {i, 1.0f, up};
        if (down < best.depth) best = {i, -1.0f, down};
    }
    return best;
}

Separation SeparateBoxes(const Box3& a, const Box3& aPrev, const Box3& b, const Box3& bPrev) {
    // Work in b's frame: where a started relative to where b is now.
    Vector3 bMove = b.center() - bPrev.center();
    Vector3 startMin = aPrev.min + bMove;
    Vector3 startMax = aPrev.max + bMove;
    // Motion of a as seen from b, so a moving b counts as well.
    Vector3 relMove = a.center() - aPrev.center() - bMove;
    Vector3 as = a.size(), bs = b.size();
    for (int i = 0; i < 3; ++i)
        if (std::fabs(relMove[i]) > as[i] + bs[i]) return LeastPenetration(a, b);

    // Boxes overlap only once all axes do, so the axis that closes last is the one they hit on.
    int axis = -1;
    float sign = 1, latest = -INFINITY;
    for (int i = 0; i < 3; ++i) {
        float gap, approach, s;
        if (startMax[i] <= b.min[i] + kTouchSlop) {
            gap = b.min[i] - startMax[i];
            approach = a.max[i] - startMax[i];
            s = -1;
        } else if (startMin[i] >= b.max[i] - kTouchSlop) {
            gap = startMin[i] - b.max[i];
            approach = startMin[i] - a.min[i];
            s = 1;
        } else {
            continue;  // already overlapping on this axis
        }
        // Fraction of the step at which the gap closes: gap 1 with approach 2 gives 0.5. Almost no
        // approach counts as 0, avoiding a division by zero.
        float t = approach > 1e-9f ? std::max(gap, 0.0f) / approach : 0.0f;
        if (t > latest) {
            latest = t;
            axis = i;
            sign = s;
        }
    }
    // They already overlapped on all axes at the start, so there is no side of entry.
    if (axis < 0) return LeastPenetration(a, b);
    float depth = sign < 0 ? a.max[axis] - b.min[axis] : b.max[axis] - a.min[axis];
    float through = sign < 0 ? b.max[axis] - a.min[axis] : a.max[axis] - b.min[axis];
    // More than half way through: it is nearer to the far side than to where it came in.
    if (through < depth) return LeastPenetration(a, b);
    return {axis, sign, depth};
}

// On a tie the lower axis wins.
int TouchAxis(const Box3& a, const Box3& b) {
    int axis = 0;
    float least = AxisOverlap(a, b, 0);
    for (int i = 1; i < 3; ++i) {
        float o = AxisOverlap(a, b, i);
        if (o < least) {
            least = o;
            axis = i;
        }
    }
    return axis;
}

// Puts the point on a's face towards b, in the middle of the shared span on the other two axes: 0
// to 2 and 1 to 5 give 1.5.
void ContactOnFace(const Box3& a, const Box3& b, int axis, float sign, Vector3& point,
                   Vector3& normal) {
    normal = {};
    normal[axis] = sign;
    for (int j = 0; j < 3; ++j) {
        if (j == axis) {
            point[j] = sign < 0 ? a.max[j] : a.min[j];
        } else {
            float lo = std::max(a.min[j], b.min[j]);
            float hi = std::min(a.max[j], b.max[j]);
            point[j] = (lo + hi) * 0.5f;
        }
    }
}

// Narrows the ray to the span inside all three slabs. Distances are in lengths of dir, and the
// outputs are written only on a hit.
bool RayBox(const Vector3& origin, const Vector3& dir, const Box3& box, float maxDistance,
            float& distance, Vector3& normal) {
    float tNear = -INFINITY, tFar = INFINITY;
    int nearAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this slab: the ray misses unless it starts within it, and dividing would
        // blow up.
        if (std::fabs(dir[i]) < 1e-12f) {
            if (origin[i] < box.min[i] || origin[i] > box.max[i]) return false;
            continue;
        }
        float inv = 1.0f / dir[i];
        float t1 = (box.min[i] - origin[i]) * inv;
        float t2 = (box.max[i] - origin[i]) * inv;
        // A negative direction meets max first: from 5 towards a box at 2 to 3, t is 3 and 2
        // before the swap.
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = i;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (nearAxis < 0 || tNear < 0 || tNear > maxDistance) return false;  // inside, or too far
    distance = tNear;
    normal = {};
    // The normal faces back against the ray on the last slab entered.
    normal[nearAxis] = dir[nearAxis] > 0 ? -1.0f : 1.0f;
    return true;
}

}  // namespace qv
