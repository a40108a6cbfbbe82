#pragma once
// Collects the scene's cameras, lights, renderers and UI into one frame and
// hands it to the renderer at the end of every world frame.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"

namespace qv {

class MeshRenderer;
class ParticleRenderer;
class Camera;
class Light;

class RenderSystem : public System {
public:
    explicit RenderSystem(std::unique_ptr<Renderer> renderer);
    Renderer& renderer() { return *renderer_; }
    RenderEnvironment& environment() { return environment_; }
    std::shared_ptr<Material> skybox;
    // Extra drawing (particles, debug) added to every frame.
    std::vector<std::function<void(RenderFrame&)>> submitters;
    // Off for a frame that is stepped but not shown (a window catching up with the clock).
    bool drawing = true;

    void SetScreenSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
    int width() const { return width_; }
    int height() const { return height_; }
    void Render(World& w) override;
    const RenderFrame& lastFrame() const { return frame_; }

    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    void Add(ParticleRenderer* r);
    void Remove(ParticleRenderer* r);
    static RenderSystem* Current();
    // The world's enabled cameras and lights in object order, found again only after one
    // of them was enabled or disabled, not by a scan of every object each frame.
    const std::vector<Camera*>& cameras(World& w);
    const std::vector<Light*>& lights(World& w);
    void ViewersChanged() { viewersDirty_ = true; }

private:
    void FindViewers(World& w);
    void PrepareStaged(World& w);
    size_t stagedPrepared_ = 0;  // staged components whose assets went up ahead
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    bool viewersDirty_ = true;
    std::unique_ptr<Renderer> renderer_;
    RenderEnvironment environment_;
    RenderFrame frame_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<ParticleRenderer*> particleRenderers_;
    int width_ = 540, height_ = 900;
};

}  // namespace qv
