/*
 * Supplies the scalar helpers, vectors, rotations, colours, boxes and matrices that the engine
 * computes with. Angles are in degrees at the interface and turn to radians just before the
 * trigonometry. The axes are X right, Y up and Z forward. Types build on one another: vectors use
 * the scalar helpers, quaternions and boxes use vectors, and the longer quaternion and matrix
 * bodies live in the source file. Degenerate input mostly yields a plain default such as zero or
 * identity instead of a division by zero.
 */
#pragma once
// Value types for the game's math. Plain structs, no hidden state.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qv {

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// t is held to 0..1, so the result stays between a and b; LerpUnclamped runs on past the ends.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Returns 0 for an empty range instead of dividing by zero. Reversed ranges work: from 10 to 0,
// the value 2.5 gives 0.75.
inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
// Zero counts as positive.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
// Lands exactly on the target once it is within reach: from 2 towards 10 by 3 gives 5, then 8,
// then 10. A negative maxDelta moves away.
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + Sign(target - cur) * maxDelta;
}
// floor, unlike fmod, wraps negatives upward: -90 over 360 gives -90 + 360 = 270. The clamp
// catches rounding, so the result can equal `length` itself.
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Shortest signed difference between two angles in degrees, in [-180, 180].
inline float DeltaAngle(float a, float b) {
    // From 350 to 10, -340 wraps to 20. From 10 to 350 the wrap gives 340, which becomes -20.
    float d = Repeat(b - a, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// Steps the short way round without wrapping the result: 350 towards 10 by 5 gives 355. Within
// reach it returns `target` just as passed in.
inline float MoveTowardsAngle(float cur, float target, float maxDelta) {
    float d = DeltaAngle(cur, target);
    if (-maxDelta < d && d < maxDelta) return target;
    return MoveTowards(cur, cur + d, maxDelta);
}
// The tolerance grows with the values but never falls below 1e-5: near 1000 it is about 0.001.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-5f);
}
// Critically damped spring (Game Programming Gems 4, 1.10); velocity is carried by the caller.
inline float SmoothDamp(float cur, float target, float& velocity, float smoothTime, float dt,
                        float maxSpeed = INFINITY) {
    // Keeps omega finite when the caller passes zero or a negative time.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = cur - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by limiting the distance still to cover; with the default infinite maxSpeed
    // nothing is cut.
    change = Clamp(change, -maxChange, maxChange);
    target = cur - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step reached or passed the real target, from either side. It then snaps to the
    // target and stops, so the spring does not swing past.
    if ((original - cur > 0.0f) == (out > original)) {
        out = original;
        // The test on dt avoids 0 / 0, which would put NaN in the caller's velocity.
        velocity = dt > 0.0f ? (out - original) / dt : 0.0f;
    }
    return out;
}
inline float SmoothDampAngle(float cur, float target, float& velocity, float smoothTime, float dt,
                             float maxSpeed = INFINITY) {
    // Aims at the nearest equivalent angle: from 350 towards 10 it heads for 370, so the result
    // can leave 0..360.
    target = cur + DeltaAngle(cur, target);
    return SmoothDamp(cur, target, velocity, smoothTime, dt, maxSpeed);
}
// Nearest integer with an exact half to the even neighbour, as every shown and saved figure
// rounds; NaN gives 0 and values past int's range stop at its ends.
inline int RoundToInt(double v) {
    // clamp lets NaN through, and casting NaN to int is undefined.
    if (std::isnan(v)) return 0;
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4. The clamp comes before the cast
    // because an out-of-range cast is undefined; double holds both limits exactly.
    return static_cast<int>(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
}
// Goes down for negatives too: -0.5 gives -1, where a plain cast gives 0. There is no range check,
// so the value must fit an int.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison per component; computed values are better compared by distance.
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root; compare it with a squared distance.
    float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const {
        float m = Magnitude();
        // At or below this length the direction is mostly rounding noise, so the result is zero
        // and not a unit vector. Callers must allow for that.
        return m > 1e-5f ? *this / m : Vector2{};
    }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
    static Vector2 MoveTowards(Vector2 cur, Vector2 target, float maxDelta) {
        Vector2 d = target - cur;
        float m = d.Magnitude();
        // The zero test still matters when maxDelta is negative, as d / m would then divide by
        // zero.
        if (m <= maxDelta || m == 0.0f) return target;
        return cur + d / m * maxDelta;
    }
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
};
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    // Any index other than 0 or 1 means z; there is no range check.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        float m = Magnitude();
        // LookRotation relies on this zero result to spot unusable directions.
        return m > 1e-5f ? *this / m : Vector3{};
    }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order matters: right x up gives forward, and swapping the arguments flips the sign.
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return a + (b - a) * Mathf::Clamp01(t);
    }
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    // Works per component, so the result may be neither input. Bounds uses Min and Max to build
    // box corners.
    static Vector3 Min(const Vector3& a, const Vector3& b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static Vector3 Max(const Vector3& a, const Vector3& b) {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }
    static Vector3 MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta) {
        Vector3 d = target - cur;
        float m = d.Magnitude();
        if (m <= maxDelta || m == 0.0f) return target;
        return cur + d / m * maxDelta;
    }
    // The axes are damped independently, so maxSpeed limits each one alone and a diagonal move can
    // be faster. The caller keeps `velocity` between steps.
    static Vector3 SmoothDamp(const Vector3& cur, const Vector3& target, Vector3& velocity,
                              float smoothTime, float dt, float maxSpeed = INFINITY) {
        return {Mathf::SmoothDamp(cur.x, target.x, velocity.x, smoothTime, dt, maxSpeed),
                Mathf::SmoothDamp(cur.y, target.y, velocity.y, smoothTime, dt, maxSpeed),
                Mathf::SmoothDamp(cur.z, target.z, velocity.z, smoothTime, dt, maxSpeed)};
    }
};
inline constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

// A rotation stored as x, y, z, w; the default is no rotation. Rotating vectors and blending
// expect unit length.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    constexpr bool operator==(const Quaternion&) const = default;

    // a * b turns by b first and then by a, the same order as the matrices.
    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates v with two cross products instead of building a matrix; correct for unit
    // quaternions.
    Vector3 operator*(const Vector3& v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // Divides by the squared length, so it also inverts quaternions that are not unit length; a
    // near-zero one gives the identity.
    Quaternion Inverse() const {
        float n = x * x + y * y + z * z + w * w;
        if (n < 1e-12f) return identity();
        return {-x / n, -y / n, -z / n, w / n};
    }
    Quaternion Normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        if (n < 1e-12f) return identity();
        return {x / n, y / n, z / n, w / n};
    }
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // The axis may have any length but must not be zero. Half the angle goes in: 90 degrees about
    // Y gives (0, 0.707, 0, 0.707).
    static Quaternion AngleAxis(float degrees, const Vector3& axis) {
        Vector3 n = axis.Normalized();
        float h = degrees * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    // Degrees, applied Z then X then Y, as a Y-up engine expects.
    static Quaternion Euler(float ex, float ey, float ez) {
        // EulerAngles undoes exactly this product, so the two must change together.
        return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) *
               AngleAxis(ez, Vector3::forward());
    }
    static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
    Vector3 EulerAngles() const;
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static float Angle(const Quaternion& a, const Quaternion& b) {
        // The absolute value treats q and -q as the same rotation; the min keeps rounding from
        // pushing acos out of its domain.
        float d = std::min(std::fabs(Dot(a, b)), 1.0f);
        // A dot of 0.5 means 60 x 2 = 120 degrees. Rotations closer than about 0.16 degrees count
        // as equal.
        return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
    }
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
        float angle = Angle(from, to);
        // Also prevents dividing by a zero angle below.
        if (angle == 0.0f) return to;
        // 90 degrees apart with a limit of 30 gives t = 1/3. A negative limit is clamped to 0 in
        // Slerp, so it does not turn away.
        return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
    }
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
};

// Channels are not limited to 0..1, so sums and products may exceed 1 until Color32 clamps them.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Scales alpha along with the colour.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static Color Lerp(const Color& a, const Color& b, float t) {
        t = Mathf::Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color32&) const = default;
    // Clamping first keeps the cast within a byte, and adding 0.5 rounds to nearest: 0.5 becomes
    // 127.5 + 0.5 = 128. Values made by FromBytes come back unchanged.
    explicit Color32(const Color& c)
        : r(static_cast<uint8_t>(Mathf::Clamp01(c.r) * 255.0f + 0.5f)),
          g(static_cast<uint8_t>(Mathf::Clamp01(c.g) * 255.0f + 0.5f)),
          b(static_cast<uint8_t>(Mathf::Clamp01(c.b) * 255.0f + 0.5f)),
          a(static_cast<uint8_t>(Mathf::Clamp01(c.a) * 255.0f + 0.5f)) {}
    Color ToColor() const { return Color::FromBytes(r, g, b, a); }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr bool operator==(const Rect&) const = default;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The minimum edges belong to the rectangle and the maximum edges do not, so a point on a
    // shared border is in just one of two neighbours.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    // Touching edges are no overlap: 0..10 and 10..20 do not meet.
    bool Overlaps(const Rect& o) const {
        return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
    }
};

// An axis-aligned box kept as centre and half size; the corners are worked out when asked for.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half size
    // A zero-size box at the origin, not an empty one: growing it with Encapsulate keeps the
    // origin inside.
    constexpr Bounds() = default;
    // Takes the full size: a size of 2 is stored as an extent of 1.
    constexpr Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    // mn must not exceed mx on any axis, or the extents turn negative and the tests below fail.
    static Bounds FromMinMax(const Vector3& mn, const Vector3& mx) {
        return Bounds((mn + mx) * 0.5f, mx - mn);
    }
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // Both faces count as inside, unlike Rect::Contains.
    bool Contains(const Vector3& p) const {
        Vector3 mn = min(), mx = max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    // Boxes that merely touch count as intersecting.
    bool Intersects(const Bounds& o) const {
        Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z &&
               a1.z >= b0.z;
    }
    // Rebuilds from corners: a box from 0 to 2 on x that takes in x = 5 gets centre 2.5 and extent
    // 2.5.
    void Encapsulate(const Vector3& p) { *this = FromMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        *this = FromMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
    }
    // Clamps p to the box on each axis. A point inside comes back as itself, which makes
    // SqrDistance 0 there.
    Vector3 ClosestPoint(const Vector3& p) const {
        return Vector3::Min(Vector3::Max(p, min()), max());
    }
    float SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).SqrMagnitude(); }
};

// Column-major 4x4 matrix, as OpenGL wants it.
struct Matrix4x4 {
    // TRS, Ortho and LookAt rely on this identity default for the cells they leave alone, and
    // Inverse returns it for singular input.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Matrix4x4 Identity() { return {}; }
    // Row 1, column 3 is m[13], the y translation.
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(const Vector3& p) const;
    Vector3 MultiplyVector(const Vector3& v) const;
    Matrix4x4 Inverse() const;
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    static Matrix4x4 LookAt(const Vector3& eye, const Vector3& target, const Vector3& up);
};

}  // namespace qv
