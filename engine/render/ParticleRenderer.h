#pragma once
// Draws the live particles of the ParticleSystem on the same object as
// camera-facing billboards.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFrame.h"

namespace qv {

class ParticleRenderer : public Component {
    QV_COMPONENT(ParticleRenderer)
public:
    std::shared_ptr<Material> material;  // ShaderKind::Particle; a soft white dot when null
    void OnEnable() override;
    void OnDisable() override;
    void Submit(RenderFrame& frame);

private:
    std::vector<Particle> buffer_;
};

}  // namespace qv
