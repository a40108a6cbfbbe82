#include "content/pickups/SpeedLines.h"

#include <memory>

#include "content/art/Painter.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleRenderer.h"
#include "game/effects/RotateParticleSpeed.h"

namespace qv {

namespace {

// Ahead of the camera, the streaks fly back past it in about half a second.
constexpr float kAhead = 26;
constexpr float kSpeed = 60;
constexpr Vector3 kLeftSide{-5.5f, 1, kAhead};
// The yaw RotateParticleSpeed gives a portrait screen; the streams are turned
// against it so that there they run straight back, and on a wider screen
// splay outwards to the wider edges.
constexpr float kPortraitYaw = -135;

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

void Streaks(World& world, Transform* aim, const std::shared_ptr<Material>& streak) {
    GameObject* go = world.CreateObject("Lines", aim);
    go->transform().SetLocalEulerAngles({0, 180 - kPortraitYaw, 0});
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
}

// One stream: its aim holds the world yaw, the lines under it are turned back.
void Side(World& world, const char* name, Transform* parent,
          const std::shared_ptr<Material>& streak) {
    GameObject* aim = world.CreateObject(name, parent);
    aim->transform().SetLocalPosition(kLeftSide);
    aim->AddComponent<RotateParticleSpeed>();
    Streaks(world, &aim->transform(), streak);
}

}  // namespace

ParticleSystem* BuildSpeedLines(World& world, Transform* camera) {
    const auto streak = StreakMaterial();
    // The root only plays and stops the streams under it.
    GameObject* root = world.CreateObject("ParSpeedFly", camera);
    auto* system = root->AddComponent<ParticleSystem>();
    system->playOnAwake = false;
    system->rateOverTime = 0;
    system->maxParticles = 0;
    system->useAutoRandomSeed = false;  // it draws nothing, so it takes no number from the run
    system->Stop(true);
    Side(world, "AimLeft", &root->transform(), streak);
    // The right stream is the left one seen in a mirror down the middle of the
    // view, so the same world yaw splays it the other way.
    GameObject* mirror = world.CreateObject("Mirror", &root->transform());
    mirror->transform().SetLocalScale({-1, 1, 1});
    Side(world, "AimRight", &mirror->transform(), streak);
    return system;
}

}  // namespace qv
