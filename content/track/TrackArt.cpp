/*
 * Keeps the track's two materials and its caches of meshes and props, so that segments reuse art
 * instead of building it again. Everything attached here draws with the same lit and glow
 * materials, so a change to one shows on the whole track.
 */
#include "content/track/TrackArt.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace qv {

TrackArt::TrackArt()
    : lit(std::make_shared<Material>(ShaderKind::Lit, Color::white())),
      glow(std::make_shared<Material>(ShaderKind::Unlit, Color::white())) {
    lit->name = "TrackLit";
    glow->name = "TrackGlow";
}

std::shared_ptr<Mesh> TrackArt::Shared(const std::string& key,
                                       const std::function<void(MeshBuilder&)>& build) {
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;
    MeshBuilder b;
    // Runs only on the first request for a key; later calls ignore their build function.
    build(b);
    auto mesh = b.Build(key);
    meshes_.emplace(key, mesh);
    return mesh;
}

GameObject* TrackArt::Prop(const std::string& key, const std::function<GameObject*()>& build) {
    // An empty entry, whether new or no longer pointing to an object, leads to a rebuild.
    if (GameObject* built = props_[key].get()) return built;
    GameObject* made = build();
    props_[key] = made;
    return made;
}

void TrackArt::Attach(GameObject* obj, std::shared_ptr<Mesh> mesh) const {
    if (!obj || !mesh) return;
    auto* r = obj->AddComponent<MeshRenderer>();
    r->sharedMaterials = {lit, glow};
    r->mesh = std::move(mesh);
}

}  // namespace qv
