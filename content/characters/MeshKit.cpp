/*
 * Collects coloured primitives as a list of shape, transform and tint, and merges them into one
 * mesh only when Build or Attach is called. Building leaves the list untouched, so a kit can be
 * attached again; each Attach makes its own mesh but uses the shared material.
 */
#include "content/characters/MeshKit.h"

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"

namespace qv {

namespace {
// The shapes are one unit across, so a part's size can serve directly as its scale. They are
// static because Build passes pointers to them into the merge.
const Mesh& UnitShape(int shape) {
    static const Mesh box = MeshShapes::Box();
    static const Mesh cylinder = MeshShapes::Cylinder(0.5f, 1.0f, 14);
    static const Mesh ball = MeshShapes::Sphere(0.5f, 14, 8);
    return shape == 0 ? box : shape == 1 ? cylinder : ball;
}
}  // namespace

MeshKit& MeshKit::Box(const Vector3& center, const Vector3& size, const Color& color,
                      const Vector3& euler) {
    parts_.push_back({0, Matrix4x4::TRS(center, Quaternion::Euler(euler), size), Color32(color)});
    return *this;
}

MeshKit& MeshKit::Cylinder(const Vector3& center, float radius, float height, const Color& color,
                           const Vector3& euler, int) {
    // The unit cylinder has radius 0.5, hence the doubling: a radius of 0.38 scales x and z by
    // 0.76. Its axis is y.
    parts_.push_back(
        {1, Matrix4x4::TRS(center, Quaternion::Euler(euler), {radius * 2, height, radius * 2}),
         Color32(color)});
    return *this;
}

MeshKit& MeshKit::Ball(const Vector3& center, float radius, const Color& color,
                       const Vector3& scale) {
    parts_.push_back(
        {2, Matrix4x4::TRS(center, Quaternion::identity(), scale * (radius * 2)), Color32(color)});
    return *this;
}

std::shared_ptr<Mesh> MeshKit::Build() const {
    std::vector<Mesh::Part> parts;
    parts.reserve(parts_.size());
    for (const Piece& p : parts_) parts.push_back({&UnitShape(p.shape), p.transform, p.tint});
    auto mesh = std::make_shared<Mesh>(Mesh::Merge(parts));
    mesh->RecalculateBounds();
    return mesh;
}

GameObject* MeshKit::Attach(World& world, GameObject* parent, const std::string& name) const {
    GameObject* go =
        world.CreateObject(name, &parent->transform());  // a template's child is one too
    // The layer is copied once, so the parent's must be set before parts are attached.
    go->SetLayer(parent->layer());
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = Build();
    r->SetSharedMaterial(SharedMaterial());
    return go;
}

// One instance serves the whole program; changing it changes the look of each mesh attached
// through a kit.
std::shared_ptr<Material> MeshKit::SharedMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>(ShaderKind::Lit, Color::white());
        m->name = "FigureVertexColour";
        return m;
    }();
    return material;
}

}  // namespace qv
