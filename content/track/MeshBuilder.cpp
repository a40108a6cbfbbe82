/*
 * Turns each primitive into a scaled copy of a unit mesh and appends it, coloured, to either the
 * lit or the glowing mesh. Long unrotated boxes and ramps are first sliced along Z. Build merges
 * the two into a new mesh and leaves the builder as it was, so it has to come after the last
 * primitive is added.
 */
#include "content/track/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshShapes.h"

namespace qv {

namespace {

// Built on first use and then kept. Its sides are 1, so the scale in a transform is directly the
// finished size.
const Mesh& UnitBox() {
    static const Mesh m = MeshShapes::Box(Vector3::one());
    return m;
}
const Mesh& UnitCylinder() {
    static const Mesh m = MeshShapes::Cylinder(0.5f, 1.0f, 14);
    return m;
}
const Mesh& UnitSphere() {
    static const Mesh m = MeshShapes::Sphere(0.5f, 12, 7);
    return m;
}
const Mesh& UnitWedge() {
    static const Mesh m = MeshShapes::Wedge(Vector3::one());
    return m;
}

}  // namespace

// Alpha is kept and channels stop at 255: 200 at factor 1.5 would be 300 and becomes 255.
Color32 Shade(Color32 c, float factor) {
    auto f = [&](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * factor, 0.0f, 255.0f)); };
    return Color32(f(c.r), f(c.g), f(c.b), c.a);
}

// Alpha is blended as well. A channel going from 200 to 100 at t = 0.25 gives 175.
Color32 Mix(Color32 a, Color32 b, float t) {
    auto f = [&](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::clamp(x + (y - x) * t, 0.0f, 255.0f));
    };
    return Color32(f(a.r, b.r), f(a.g, b.g), f(a.b, b.b), f(a.a, b.a));
}

void MeshBuilder::Add(const Mesh& unit, const Matrix4x4& m, Color32 c, bool glow) {
    (glow ? glow_ : lit_).Append(unit, m, c);
}

void MeshBuilder::Box(const Vector3& center, const Vector3& size, Color32 c, bool glow) {
    // The world bend moves vertices only: long pieces get vertices along their length.
    const int pieces = std::max(1, static_cast<int>(std::ceil(size.z / kMaxPieceLength)));
    // A box 20 long gets ceil(20 / 6) = 4 pieces of 5, and a length of zero still gives one piece.
    const float step = size.z / pieces;
    for (int i = 0; i < pieces; ++i) {
        const Vector3 at{center.x, center.y, center.z - size.z * 0.5f + step * (i + 0.5f)};
        Add(UnitBox(), Matrix4x4::TRS(at, Quaternion::identity(), {size.x, size.y, step}), c, glow);
    }
}

void MeshBuilder::Box(const Vector3& center, const Vector3& size, const Quaternion& rotation,
                      Color32 c, bool glow) {
    // A rotated box stays in one piece, whatever its length.
    Add(UnitBox(), Matrix4x4::TRS(center, rotation, size), c, glow);
}

void MeshBuilder::Cylinder(const Vector3& center, float radius, float height, Color32 c, bool glow,
                           const Quaternion& rotation) {
    // The unit radius is 0.5, hence the doubling.
    Add(UnitCylinder(), Matrix4x4::TRS(center, rotation, {radius * 2, height, radius * 2}), c,
        glow);
}

void MeshBuilder::Sphere(const Vector3& center, const Vector3& size, Color32 c, bool glow) {
    Add(UnitSphere(), Matrix4x4::TRS(center, Quaternion::identity(), size), c, glow);
}

void MeshBuilder::Wedge(const Vector3& base, const Vector3& size, Color32 c) {
    // Slices of the slope: a low wedge on top of a block, so the ramp also bends.
    const int pieces = std::max(1, static_cast<int>(std::ceil(size.z / kMaxPieceLength)));
    const float step = size.z / pieces, rise = size.y / pieces;
    for (int i = 0; i < pieces; ++i) {
        const float z = base.z - size.z * 0.5f + step * (i + 0.5f);
        // A ramp 14 long has 3 slices: slice 0 lies on the ground and needs no block, slice 2
        // stands on a block two rises high.
        const float under = rise * i;
        if (under > 0) Box({base.x, base.y + under * 0.5f, z}, {size.x, under, step}, c);
        Add(UnitWedge(),
            Matrix4x4::TRS({base.x, base.y + under, z}, Quaternion::identity(),
                           {size.x, rise, step}),
            c, false);
    }
}

std::shared_ptr<Mesh> MeshBuilder::Build(const std::string& name) const {
    std::vector<Mesh::Part> parts;
    // The lit part goes in even when it is empty, so glow is still the second part of a glow-only
    // mesh.
    parts.push_back({&lit_, Matrix4x4::Identity(), Color32(255, 255, 255)});
    if (hasGlow()) parts.push_back({&glow_, Matrix4x4::Identity(), Color32(255, 255, 255)});
    auto mesh = std::make_shared<Mesh>(Mesh::Merge(parts, hasGlow()));
    mesh->name = name;
    return mesh;
}

}  // namespace qv
