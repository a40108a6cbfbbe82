#include "content/pickups/SpeedLines.h"

#include <memory>

#include "content/art/Painter.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleRenderer.h"

namespace qv {

namespace {

// Ahead of the camera, the streaks fly back past it in about half a second.
constexpr float kAhead = 26;
constexpr float kSpeed = 60;

std::shared_ptr<Material> StreakMaterial() {
    constexpr int kSize = 64;
    Image image(kSize, kSize);
    art::Painter p(image);
    p.Clear({255, 255, 255, 0});
    p.Line({2, kSize / 2.0f}, {kSize - 2.0f, kSize / 2.0f}, 4, {255, 255, 255, 255});
    auto m = std::make_shared<Material>(ShaderKind::Particle, Color::white());
    m->name = "SpeedLine";
    m->blend = BlendMode::Additive;
    m->texture = Texture::FromImage(image, true);
    return m;
}

ParticleSystem* Side(World& world, const char* name, Transform* parent, float x,
                     const std::shared_ptr<Material>& streak) {
    GameObject* go = world.CreateObject(name, parent);
    go->transform().SetLocalPosition({x, 1, kAhead});
    go->transform().SetLocalEulerAngles({0, 180, 0});  // emits back towards the camera
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->looping = true;
    ps->playOnAwake = false;
    ps->rateOverTime = 45;
    ps->startLifetime = {kAhead / kSpeed, kAhead / kSpeed + 0.05f};
    ps->startSpeed = {kSpeed * 0.9f, kSpeed * 1.1f};
    ps->startSize = {2.4f, 4.0f};
    ps->startColor = {Color{1, 1, 1, 0.9f}, Color{0.75f, 0.9f, 1, 0.6f}};
    ps->simulationSpace = SimulationSpace::Local;
    ps->shape.type = ParticleShapeType::Box;
    ps->shape.boxSize = {2.5f, 8, 1};
    ps->colorOverLifetime = true;
    ps->colorOverLifetimeStart = {1, 1, 1, 0.3f};
    ps->colorOverLifetimeEnd = {1, 1, 1, 1};
    ps->Stop(true);
    go->AddComponent<ParticleRenderer>()->material = streak;
    return ps;
}

}  // namespace

ParticleSystem* BuildSpeedLines(World& world, Transform* camera) {
    const auto streak = StreakMaterial();
    ParticleSystem* left = Side(world, "ParSpeedFly", camera, -5.5f, streak);
    // Under the turned left side: its own frame is already the right way round.
    Transform& right = Side(world, "Right", &left->transform(), 0, streak)->transform();
    right.SetLocalPosition({-11, 0, 0});
    right.SetLocalRotation(Quaternion::identity());
    return left;
}

}  // namespace qv
