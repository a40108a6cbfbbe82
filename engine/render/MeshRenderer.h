#pragma once
// Scene components that feed the renderer: a mesh with its materials, the
// camera, the directional light, and the world's render settings.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/CameraView.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"

namespace qv {

class MeshRenderer : public Component {
    QV_COMPONENT(MeshRenderer)
public:
    std::shared_ptr<Mesh> mesh;
    // One per sub-mesh; the last one repeats for the rest.
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    Color tint = Color::white();

    template <class V>
    void Reflect(V& v) {
        v("tint", tint);
    }
    std::shared_ptr<Material> sharedMaterial() const {
        return sharedMaterials.empty() ? nullptr : sharedMaterials[0];
    }
    void SetSharedMaterial(std::shared_ptr<Material> m) { sharedMaterials = {std::move(m)}; }
    // This renderer's own copy of its first material, made on first use.
    Material* material();
    Bounds bounds() const;  // world-space box around the mesh

    void OnEnable() override;
    void OnDisable() override;
    void Submit(RenderFrame& frame) const;

private:
    bool ownsMaterial_ = false;
};

class Camera : public Component {
    QV_COMPONENT(Camera)
public:
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    std::shared_ptr<Texture> targetTexture;
    Rect rect{0, 0, 1, 1};
    uint32_t cullingMask = 0xFFFFFFFFu;
    float depth = 0;
    bool bend = true;

    template <class V>
    void Reflect(V& v) {
        v("fieldOfView", fieldOfView)("nearClipPlane", nearClipPlane)("farClipPlane", farClipPlane)(
            "backgroundColor", backgroundColor)("depth", depth)("bend", bend);
    }
    CameraView View() const;
    // Screen pixels (origin bottom-left) for the current screen size.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The enabled camera tagged "MainCamera", else the first enabled one.
    static Camera* main();
    void OnEnable() override;
    void OnDisable() override;
};

class Light : public Component {
    QV_COMPONENT(Light)
public:
    Color color{1.0f, 0.96f, 0.9f, 1};
    float intensity = 1;
    template <class V>
    void Reflect(V& v) {
        v("color", color)("intensity", intensity);
    }
    void OnEnable() override;
    void OnDisable() override;
};

// The current world's fog, ambient light, sky and world bend.
class RenderSettings {
public:
    static RenderEnvironment& environment();
    static Fog& fog() { return environment().fog; }
    static CurvedWorld& curve() { return environment().curve; }
    static void SetSkybox(std::shared_ptr<Material> m);
    static Material* skybox();
};

}  // namespace qv
