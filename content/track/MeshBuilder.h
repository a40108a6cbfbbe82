#pragma once
// Builds one composite mesh from coloured primitives: lit parts in the first
// sub-mesh, glowing parts (lit windows, lamps, signal lights) in a second one,
// so a whole template part is one or two draws.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace qv {

class MeshBuilder {
public:
    // Boxes and ramps longer than this along Z are cut into pieces, so the world bend curves them.
    static constexpr float kMaxPieceLength = 6.0f;

    void Box(const Vector3& center, const Vector3& size, Color32 c, bool glow = false);
    void Box(const Vector3& center, const Vector3& size, const Quaternion& rotation, Color32 c,
             bool glow = false);
    // Upright cylinder; rotation turns its axis.
    void Cylinder(const Vector3& center, float radius, float height, Color32 c, bool glow = false,
                  const Quaternion& rotation = Quaternion::identity());
    void Sphere(const Vector3& center, const Vector3& size, Color32 c, bool glow = false);
    // Ramp whose footprint is centred on base (at its bottom), rising along +Z to size.y.
    void Wedge(const Vector3& base, const Vector3& size, Color32 c);

    bool empty() const { return lit_.vertices.empty() && glow_.vertices.empty(); }
    bool hasGlow() const { return !glow_.vertices.empty(); }
    size_t vertexCount() const { return lit_.vertices.size() + glow_.vertices.size(); }
    std::shared_ptr<Mesh> Build(const std::string& name) const;

private:
    void Add(const Mesh& unit, const Matrix4x4& m, Color32 c, bool glow);
    Mesh lit_;
    Mesh glow_;
};

// Lighter or darker shade of a colour (factor > 1 lightens).
Color32 Shade(Color32 c, float factor);
Color32 Mix(Color32 a, Color32 b, float t);

}  // namespace qv
