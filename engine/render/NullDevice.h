#pragma once
// The headless back end: draws nothing, but tracks uploads and counts draw calls
// exactly as the GL device does, and reads back a fixed pattern.
#include <unordered_map>

#include "engine/render/GpuResource.h"
#include "engine/render/RenderDevice.h"

namespace qv {

class NullDevice final : public RenderDevice {
public:
    bool headless() const override { return true; }
    void BeginFrame(int screenWidth, int screenHeight) override;
    void BeginPass(const PassSetup& pass) override;
    void SetInstances(std::span<const InstanceData> instances) override;
    void DrawMesh(const Mesh& mesh, int subMesh, const Material& material, uint32_t firstInstance,
                  uint32_t instanceCount, bool mirrored) override;
    void DrawSkybox(const Material& material) override;
    void DrawParticles(const Material& material,
                       std::span<const ParticleInstance> particles) override;
    void EndPass() override {}
    void DrawUI(const UIBatch& batch, int screenWidth, int screenHeight) override;
    void EndFrame() override {}
    // Pixel (x, y) reads (x mod 256, y mod 256, 255 on 8-pixel checker squares else 0, 255).
    Image ReadPixels(const Texture* target, RectInt area) override;

    static Color32 PatternAt(int x, int y);

private:
    void Touch(const Texture* texture);
    void Collect();
    std::unordered_map<uint64_t, uint32_t> meshes_, textures_;
    GpuReleaseQueue released_;
    int screenWidth_ = 0, screenHeight_ = 0;
};

}  // namespace qv
