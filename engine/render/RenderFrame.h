#pragma once
// One frame's worth of drawing, filled by the scene's renderer components and
// handed to Renderer::Render. Pointers and spans must stay valid until Render
// returns; nothing is kept afterwards.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/CameraView.h"
#include "engine/render/CurvedWorld.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/UIBatch.h"

namespace qv {

struct DirectionalLight {
    Vector3 direction = Vector3(0.35f, -0.8f, 0.5f).Normalized();  // where the light travels
    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    bool enabled = true;
};

struct Fog {
    bool enabled = false;
    Color color{0.75f, 0.8f, 0.88f, 1.0f};
    float start = 70.0f;  // linear fog by distance ahead of the camera
    float end = 130.0f;
};

// Scene-wide render settings.
struct RenderEnvironment {
    DirectionalLight light;
    Color ambient{0.42f, 0.44f, 0.5f, 1.0f};
    Fog fog;
    const Material* skybox = nullptr;  // ShaderKind::Skybox
    CurvedWorld curve;
};

struct MeshDraw {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Matrix4x4 localToWorld;
    Color tint = Color::white();  // per-object colour on top of the material's
    int subMesh = 0;
    uint8_t layer = 0;  // tested against each camera's culling mask
};

struct Particle {
    Vector3 position;  // world space
    float size = 1.0f;
    Color32 color{255, 255, 255, 255};
    float rotation = 0;  // degrees, in the view plane
};

struct ParticleDraw {
    const Material* material = nullptr;  // ShaderKind::Particle
    std::span<const Particle> particles;
    uint8_t layer = 0;
};

class RenderFrame {
public:
    RenderEnvironment environment;
    std::vector<CameraView> cameras;
    UIBatch ui;  // drawn on the screen after every camera

    // Empties cameras, draws and UI; the environment is scene state and stays.
    void Clear();
    void AddCamera(const CameraView& camera) { cameras.push_back(camera); }
    void Draw(const Mesh& mesh, const Material& material, const Matrix4x4& localToWorld,
              uint8_t layer = 0, Color tint = Color::white(), int subMesh = 0);
    void DrawParticles(const Material& material, std::span<const Particle> particles,
                       uint8_t layer = 0);

    const std::vector<MeshDraw>& meshDraws() const { return meshes_; }
    const std::vector<ParticleDraw>& particleDraws() const { return particles_; }

private:
    std::vector<MeshDraw> meshes_;
    std::vector<ParticleDraw> particles_;
};

}  // namespace qv
