#pragma once
// Turns a RenderFrame into device work: cameras in order (render targets first),
// culling against each camera's layers and its (bent) frustum, opaque draws
// grouped by material and mesh into instanced calls, transparent ones back to
// front, then the sky, particles and the UI on top.
// A GL renderer must be destroyed before its window (the context goes with it).
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderFrame.h"

namespace qv {

class Renderer {
public:
    explicit Renderer(std::unique_ptr<RenderDevice> device);

    RenderDevice& device() { return *device_; }
    bool headless() const { return device_->headless(); }

    // screenWidth/Height: the window's drawable size in pixels.
    void Render(const RenderFrame& frame, int screenWidth, int screenHeight);
    const RenderStats& stats() const { return device_->stats(); }

    // The last rendered screen (call before the window presents it); rows bottom-up.
    Image ReadScreen() const;
    Image ReadScreen(RectInt area) const;
    Image ReadTexture(const Texture& renderTarget, RectInt area) const;
    // The last rendered screen as a PNG file (before the window presents it);
    // false if it cannot be written.
    bool SaveScreenshot(const std::string& path) const;
    // Saves the next rendered frame, whenever the caller is in its loop.
    void RequestScreenshot(std::string path) { screenshotPath_ = std::move(path); }
    bool lastScreenshotSaved() const { return screenshotSaved_; }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

private:
    struct Item {
        uint64_t key;  // opaque: material/mesh grouping; transparent: depth order
        float depth;
        uint32_t index;  // into the frame's mesh or particle draws
        bool particle;
        bool mirrored;
    };
    void RenderCamera(const RenderFrame& frame, const CameraView& cam);

    std::unique_ptr<RenderDevice> device_;
    std::string screenshotPath_;
    bool screenshotSaved_ = false;
    int screenWidth_ = 0, screenHeight_ = 0;
    // Reused every frame so a steady scene allocates nothing.
    std::vector<Item> opaque_, transparent_;
    std::vector<InstanceData> instances_;
    std::vector<ParticleInstance> particles_;
    std::vector<const CameraView*> order_;
    struct Group {
        const MeshDraw* draw;
        uint32_t first, count;
        bool mirrored;
    };
    std::vector<Group> groups_;
};

}  // namespace qv
