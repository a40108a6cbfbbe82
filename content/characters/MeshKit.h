#pragma once
// Builds a blocky figure part as one vertex-coloured mesh: boxes, cylinders
// and balls placed in the part's own space, drawn in a single call.
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace qv {

class GameObject;
class World;

inline Color Rgb(int r, int g, int b) {
    return Color::FromBytes(uint8_t(r), uint8_t(g), uint8_t(b));
}

class MeshKit {
public:
    MeshKit& Box(const Vector3& center, const Vector3& size, const Color& color,
                 const Vector3& euler = {});
    MeshKit& Cylinder(const Vector3& center, float radius, float height, const Color& color,
                      const Vector3& euler = {}, int segments = 14);
    MeshKit& Ball(const Vector3& center, float radius, const Color& color,
                  const Vector3& scale = Vector3::one());
    bool empty() const { return parts_.empty(); }
    std::shared_ptr<Mesh> Build() const;

    // A child of parent named name that draws the built mesh with the shared
    // vertex-colour material.
    GameObject* Attach(World& world, GameObject* parent, const std::string& name) const;

    // The lit white material every kit part shares; colours live in the vertices.
    static std::shared_ptr<Material> SharedMaterial();

private:
    struct Piece {
        int shape;  // 0 box, 1 cylinder, 2 ball
        Matrix4x4 transform;
        Color32 tint;
    };
    std::vector<Piece> parts_;
};

}  // namespace qv
