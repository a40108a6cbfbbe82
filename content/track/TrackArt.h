#pragma once
// The meshes and materials every track template shares: one lit material with
// vertex colours, one glowing material, and a cache so identical obstacles,
// coins and pickups use one mesh however often they are placed.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "content/track/MeshBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace qv {

class GameObject;

class TrackArt {
public:
    TrackArt();

    std::shared_ptr<Material> lit;
    std::shared_ptr<Material> glow;
    AudioClipPtr horn;  // the oncoming trains' horn

    // The mesh built once under key.
    std::shared_ptr<Mesh> Shared(const std::string& key,
                                 const std::function<void(MeshBuilder&)>& build);
    // Gives obj a renderer for mesh with the lit (and, when used, glowing) material.
    void Attach(GameObject* obj, std::shared_ptr<Mesh> mesh) const;
    size_t meshCount() const { return meshes_.size(); }
    // The prop template built once under key; segments place copies of it.
    GameObject* Prop(const std::string& key, const std::function<GameObject*()>& build);

private:
    std::map<std::string, std::shared_ptr<Mesh>> meshes_;
    std::map<std::string, Ref<GameObject>> props_;
};

}  // namespace qv
