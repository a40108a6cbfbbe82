/*
 * Registers with the world's RenderSystem while enabled, and on Submit converts the live
 * simulation particles into a buffer that the frame then refers to.
 */
#include "engine/render/ParticleRenderer.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace qv {

void ParticleRenderer::OnEnable() {
    if (auto* rs = world().GetSystem<RenderSystem>()) rs->Add(this);
}

void ParticleRenderer::OnDisable() {
    if (auto* rs = world().GetSystem<RenderSystem>()) rs->Remove(this);
}

void ParticleRenderer::Submit(RenderFrame& frame) {
    ParticleSystem* ps = GetComponent<ParticleSystem>();
    if (!ps || ps->particles().empty()) return;
    if (!material) {
        // Built once and shared by the renderers that reach this point without a material, so
        // changing it through one affects the others.
        static std::shared_ptr<Material> dot = [] {
            auto m = std::make_shared<Material>(ShaderKind::Particle);
            m->blend = BlendMode::Additive;
            return m;
        }();
        material = dot;
    }
    // The frame keeps a span over buffer_, not a copy, so refilling it before rendering ends would
    // corrupt the queued draw.
    buffer_.clear();
    for (const SimParticle& p : ps->particles())
        buffer_.push_back({p.position, p.size, Color32(p.color), p.rotation});
    frame.DrawParticles(*material, buffer_, static_cast<uint8_t>(gameObject()->layer()));
}

}  // namespace qv
