/*
 * Collects a frame's draws into lists without drawing them, dropping empty meshes and empty
 * particle batches on the way in.
 */
#include "engine/render/RenderFrame.h"

namespace qv {

void RenderFrame::Clear() {
    cameras.clear();
    ui.Clear();
    // Clearing a vector keeps its capacity, so a frame object that is reused need not allocate
    // again for similar loads.
    meshes_.clear();
    particles_.clear();
}

void RenderFrame::Draw(const Mesh& mesh, const Material& material, const Matrix4x4& localToWorld,
                       uint8_t layer, Color tint, int subMesh) {
    if (mesh.indices.empty()) return;
    meshes_.push_back({&mesh, &material, localToWorld, tint, subMesh, layer});
}

void RenderFrame::DrawParticles(const Material& material, std::span<const Particle> particles,
                                uint8_t layer) {
    if (particles.empty()) return;
    particles_.push_back({&material, particles, layer});
}

}  // namespace qv
