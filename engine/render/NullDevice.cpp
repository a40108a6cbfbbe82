/*
 * Keeps a graphics device's books without drawing: it remembers the last version seen of each mesh
 * and texture and counts an upload when a draw brings a different one. BeginFrame resets the
 * per-frame stats and then forgets released resources, so the live counts start the frame up to
 * date. ReadPixels answers from a formula, so its result depends on size and position, not on what
 * was drawn.
 */
#include "engine/render/NullDevice.h"

#include <algorithm>

namespace qv {

void NullDevice::BeginFrame(int screenWidth, int screenHeight) {
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
    stats_.BeginFrame();
    Collect();
}

void NullDevice::Collect() {
    // The id is tried in both maps; erasing an absent key does nothing.
    for (uint64_t id : released_.Drain()) {
        meshes_.erase(id);
        textures_.erase(id);
    }
    stats_.liveMeshes = static_cast<int>(meshes_.size());
    stats_.liveTextures = static_cast<int>(textures_.size());
}

void NullDevice::BeginPass(const PassSetup& pass) {
    ++stats_.passes;
    Touch(pass.target);
}

void NullDevice::SetInstances(std::span<const InstanceData>) {}

void NullDevice::Touch(const Texture* texture) {
    if (!texture) return;
    auto [it, added] = textures_.try_emplace(texture->resourceId(), 0);
    // New entries start at version 0, so a first sight registers as a change when the texture's
    // version is not 0.
    if (it->second != texture->version()) {
        it->second = texture->version();
        // A render target counts only when first seen; later version changes are recorded without
        // an upload.
        if (!texture->isRenderTarget() || added) ++stats_.textureUploads;
        texture->UploadDone();
    }
    stats_.liveTextures = static_cast<int>(textures_.size());
}

void NullDevice::DrawMesh(const Mesh& mesh, int subMesh, const Material& material, uint32_t,
                          uint32_t instanceCount, bool) {
    auto [it, added] = meshes_.try_emplace(mesh.resourceId(), 0);
    if (it->second != mesh.version()) {
        it->second = mesh.version();
        ++stats_.meshUploads;
    }
    stats_.liveMeshes = static_cast<int>(meshes_.size());
    Touch(material.texture.get());
    ++stats_.drawCalls;
    stats_.instances += instanceCount;
    // The cast widens the count before the multiplication, so many instances do not overflow 32
    // bits.
    stats_.triangles += static_cast<int64_t>(mesh.subMesh(subMesh).indexCount / 3) * instanceCount;
}

void NullDevice::DrawSkybox(const Material& material) {
    Touch(material.texture.get());
    ++stats_.drawCalls;
    stats_.triangles += 1;
}

void NullDevice::DrawParticles(const Material& material,
                               std::span<const ParticleInstance> particles) {
    Touch(material.texture.get());
    ++stats_.drawCalls;
    stats_.instances += static_cast<int64_t>(particles.size());
    stats_.triangles += static_cast<int64_t>(particles.size()) * 2;
}

void NullDevice::DrawUI(const UIBatch& batch, int, int) {
    for (const UIBatch::Range& r : batch.ranges()) {
        Touch(r.image);
        Touch(r.glyphs);
        ++stats_.drawCalls;
        ++stats_.uiDrawCalls;
        stats_.triangles += r.indexCount / 3;
    }
}

Color32 NullDevice::PatternAt(int x, int y) {
    // (8, 0) gives 1 + 0, odd, so blue is 255; (8, 8) gives 2, even, so blue is 0.
    auto b = static_cast<uint8_t>(((x / 8 + y / 8) & 1) ? 255 : 0);
    return {static_cast<uint8_t>(x & 255), static_cast<uint8_t>(y & 255), b, 255};
}

Image NullDevice::ReadPixels(const Texture* target, RectInt area) {
    int w = target ? target->width() : screenWidth_, h = target ? target->height() : screenHeight_;
    // Both edges are clamped, so the image can be smaller than asked: on a large enough target, x
    // = -4 with width 10 yields columns 0 to 5.
    int x0 = std::clamp(area.x, 0, w), y0 = std::clamp(area.y, 0, h);
    int x1 = std::clamp(area.x + area.width, 0, w), y1 = std::clamp(area.y + area.height, 0, h);
    Image img(x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) img.Set(x - x0, y - y0, PatternAt(x, y));
    return img;
}

}  // namespace qv
