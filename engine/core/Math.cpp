/*
 * Holds the longer rotation and matrix routines behind the value types. Quaternions are turned
 * into angles, blended, or built from a viewing direction; matrices are multiplied, inverted and
 * built for object placement and cameras. Vectors are columns, so in a product the right-hand
 * matrix acts first. Many matrix builders start from the default identity and fill in the cells
 * that differ.
 */
#include "engine/core/Math.h"

namespace qv {

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): rotation = Y * X * Z.
    Quaternion q = Normalized();
    // The sine of the X angle, read from the rotation matrix as minus the entry in row 1, column
    // 2.
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float ex, ey, ez;
    // Within about 0.8 degrees of straight up or down, Y and Z turn about nearly the same axis and
    // cannot be told apart. Z is set to 0 and Y takes the whole turn.
    if (std::fabs(sinX) >= 0.9999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) *
             Mathf::Rad2Deg;
        ez = 0.0f;
    } else {
        ex = std::asin(sinX) * Mathf::Rad2Deg;
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) *
             Mathf::Rad2Deg;
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) *
             Mathf::Rad2Deg;
    }
    // Brings angles into 0 to 360, so -90 becomes 270. Repeat can round a tiny negative angle up
    // to 360 itself, which is turned into 0.
    auto wrap = [](float a) { return Mathf::Repeat(a, 360.0f) >= 360.0f ? 0.0f : Mathf::Repeat(a, 360.0f); };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

// Blends at constant angular speed along the shorter arc; t is held to 0..1 and both inputs should
// be unit length.
Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // q and -q are the same rotation. A negative dot means the long way round, so one side is
    // negated.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) comes close to 0 and the divisions below lose
    // precision; a straight blend is as good there.
    if (d > 0.9995f) return Lerp(a, b, t);
    float theta = std::acos(d);
    float s = std::sin(theta);
    // With theta at 90 degrees and t = 0.5 both weights are sin 45 / sin 90, about 0.707.
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                      a.w * wa + b.w * wb}
        .Normalized();
}

// Blends the components in a straight line and rescales to unit length. Cheaper than Slerp, but
// the turning speed varies a little along the way.
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .Normalized();
}

// Builds the rotation that takes +Z to `forward` and keeps +Y as near to `up` as it can.
Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.Normalized();
    // Normalized() yields zero for a vector too short to have a direction; such input gives no
    // rotation.
    if (f.SqrMagnitude() < 1e-10f) return identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    // `up` is zero or runs along `forward`, so there is no sideways axis to derive. With the
    // default up and a view straight up, u then becomes (0, 0, -1).
    if (r.SqrMagnitude() < 1e-10f) r = Vector3::right();
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch solves first for a component whose size is at least 0.5, so s is at least 2 and
    // the divisions stay accurate. For the identity the trace is 3, s is 4 and w comes out as 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

// Applying the result equals applying `o` first and then this matrix.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
            r.at(rr, c) = s;
        }
    return r;
}

// Treats p as a position, with a fourth coordinate of 1, so translation counts.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // Projection matrices give a w other than 1 and need the perspective divide. With w = 0 there
    // is no finite point, and the undivided values are returned.
    if (w != 0.0f && w != 1.0f) return {x / w, y / w, z / w};
    return {x, y, z};
}

// For directions and offsets: the translation column is left out, and the length still follows the
// matrix's scale.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

// Full cofactor inverse, so projections work as well as placements. The inv entries are cofactors
// already stored transposed; dividing them by the determinant completes the job.
Matrix4x4 Matrix4x4::Inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Row 0 of the unscaled inverse times column 0 of the matrix gives the determinant.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // A singular matrix yields the identity. The limit is absolute: a uniform scale of 1e-7 has
    // determinant 1e-21 and counts as singular.
    if (std::fabs(det) < 1e-20f) return r;
    det = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
    return r;
}

// Scales first, then rotates, then translates. Each rotation column is multiplied by its own
// axis's scale, and q must be unit length.
Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
    Matrix4x4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.at(0, 0) = (1 - 2 * (yy + zz)) * s.x;
    r.at(1, 0) = (2 * (xy + wz)) * s.x;
    r.at(2, 0) = (2 * (xz - wy)) * s.x;
    r.at(0, 1) = (2 * (xy - wz)) * s.y;
    r.at(1, 1) = (1 - 2 * (xx + zz)) * s.y;
    r.at(2, 1) = (2 * (yz + wx)) * s.y;
    r.at(0, 2) = (2 * (xz + wy)) * s.z;
    r.at(1, 2) = (2 * (yz - wx)) * s.z;
    r.at(2, 2) = (1 - 2 * (xx + yy)) * s.z;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

// OpenGL projection with the field of view given vertically in degrees. View z of -n lands at
// depth -1 and -f at +1, so n and f are positive distances and must differ.
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float n, float f) {
    Matrix4x4 r;
    // A 90 degree field gives tan 45 = 1, so t is 1.
    float t = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    // Clears the identity's diagonal; the last cell must be 0 or w would not be purely -z.
    for (float& v : r.m) v = 0;
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    r.at(2, 2) = (f + n) / (n - f);
    r.at(2, 3) = 2 * f * n / (n - f);
    // Puts -z into w, so the later divide shrinks far things.
    r.at(3, 2) = -1;
    return r;
}

// Maps the box to -1..1 on each axis. With l = 0 and rr = 800, x = 800 gives 2 - 1 = 1. The limits
// of each pair must differ.
Matrix4x4 Matrix4x4::Ortho(float l, float rr, float b, float t, float n, float f) {
    Matrix4x4 r;
    r.at(0, 0) = 2 / (rr - l);
    r.at(1, 1) = 2 / (t - b);
    r.at(2, 2) = -2 / (f - n);
    r.at(0, 3) = -(rr + l) / (rr - l);
    r.at(1, 3) = -(t + b) / (t - b);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
}

// View matrix for a camera at eye looking at target (right-handed GL view space).
Matrix4x4 Matrix4x4::LookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    Vector3 f = (target - eye).Normalized();
    // `up` must not run along the view direction, or s and u both collapse to zero.
    Vector3 s = Vector3::Cross(f, up).Normalized();
    Vector3 u = Vector3::Cross(s, f);
    Matrix4x4 r;
    r.at(0, 0) = s.x;
    r.at(0, 1) = s.y;
    r.at(0, 2) = s.z;
    r.at(1, 0) = u.x;
    r.at(1, 1) = u.y;
    r.at(1, 2) = u.z;
    // The camera looks down -Z in view space, hence the negated forward row.
    r.at(2, 0) = -f.x;
    r.at(2, 1) = -f.y;
    r.at(2, 2) = -f.z;
    // Moves the eye to the origin, measured along the camera's axes. With the eye at (0, 0, 5)
    // looking at the origin, the last cell is -5, so the target sits 5 units ahead.
    r.at(0, 3) = -Vector3::Dot(s, eye);
    r.at(1, 3) = -Vector3::Dot(u, eye);
    r.at(2, 3) = Vector3::Dot(f, eye);
    return r;
}

}  // namespace qv
