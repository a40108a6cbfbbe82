#pragma once
// The back end under the Renderer: OpenGL 3.3 in a window, or nothing at all
// when headless. Both count draw calls and uploads the same way, so batching and
// upload behaviour can be checked without a display.
#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/Math.h"
#include "engine/render/CameraView.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/UIBatch.h"

namespace qv {

class Window;

struct RenderStats {
    // This frame.
    int drawCalls = 0;
    int uiDrawCalls = 0;  // included in drawCalls
    int passes = 0;
    int64_t triangles = 0;
    int64_t instances = 0;
    int culled = 0;
    // Since the device started.
    int64_t meshUploads = 0;
    int64_t textureUploads = 0;
    int liveMeshes = 0;
    int liveTextures = 0;

    void BeginFrame() { drawCalls = uiDrawCalls = passes = culled = 0, triangles = instances = 0; }
};

// Per-object data for instanced drawing.
struct InstanceData {
    float model[16];
    float color[4];
};

struct ParticleInstance {
    float position[3];
    float size;
    Color32 color;
    float rotation;  // radians
};

// Everything a device needs to know about the camera pass it draws.
struct PassSetup {
    const Texture* target = nullptr;  // render target, or null for the screen
    RectInt viewport;                 // pixels in the target
    CameraClear clear = CameraClear::Skybox;
    Color clearColor;
    Matrix4x4 view;  // world -> GL eye space
    Matrix4x4 projection;
    Vector3 position, right, up, forward;  // camera in world space
    float tanHalfFov = 0.577f;
    float aspect = 1.0f;
    const RenderEnvironment* environment = nullptr;
    bool bend = false;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual bool headless() const = 0;

    virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
    virtual void BeginPass(const PassSetup& pass) = 0;
    // The instance data of the whole pass, uploaded once; draws index into it.
    virtual void SetInstances(std::span<const InstanceData> instances) = 0;
    virtual void DrawMesh(const Mesh& mesh, int subMesh, const Material& material,
                          uint32_t firstInstance, uint32_t instanceCount, bool mirrored) = 0;
    virtual void DrawSkybox(const Material& material) = 0;
    virtual void DrawParticles(const Material& material,
                               std::span<const ParticleInstance> particles) = 0;
    virtual void EndPass() = 0;
    virtual void DrawUI(const UIBatch& batch, int screenWidth, int screenHeight) = 0;
    virtual void EndFrame() = 0;

    // RGBA pixels of a render target, or of the screen's back buffer when target is
    // null (valid after Render and before the window presents). Rows bottom-up.
    virtual Image ReadPixels(const Texture* target, RectInt area) = 0;

    // Sends an asset up now, before its first draw, so a frame that shows much that is new
    // does not pay for all of it. Devices without a GPU copy do nothing.
    virtual void Prepare(const Texture&) {}
    virtual void Prepare(const Mesh&) {}

    const RenderStats& stats() const { return stats_; }
    void AddCulled(int count) { stats_.culled += count; }

protected:
    RenderStats stats_;
};

// A GL device when the window has a GL context, otherwise the null device.
std::unique_ptr<RenderDevice> CreateRenderDevice(const Window& window);

}  // namespace qv
