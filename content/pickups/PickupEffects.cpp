/*
 * Builds the particle effects and the chime of collection. Each emitter is made in three steps: an
 * object under the parent, a one-shot particle system that starts silent, and a renderer with the
 * sparkle material passed in. The coin sparkle is a single system handed back to the caller, while
 * the two pickup effects put a PlayParticle with its sound on a root and hang two emitters beneath
 * it. Nothing is set off here.
 */
#include "content/pickups/PickupEffects.h"

#include <cmath>
#include <vector>

#include "content/art/Painter.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/Synth.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleRenderer.h"
#include "game/effects/PlayParticle.h"

namespace qv {

namespace {

// Copies the parent's layer, and since child emitters are made under the root, the layer passes
// down to them. Without a parent the object keeps its default layer.
GameObject* Emitter(World& world, const char* name, Transform* parent) {
    GameObject* go = world.CreateObject(name, parent);
    if (parent) go->SetLayer(parent->gameObject()->layer());
    return go;
}

// The steady rate is zero, so the particles come from the one burst. The higher count adds a
// whole-number third: 10 gives 13, while 2 stays 2.
ParticleSystem* Burst(GameObject* go, int count, MinMax speed, MinMax size, MinMax life,
                      ColorRange color, float radius, float gravity) {
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->playOnAwake = false;
    ps->duration = 0.5f;
    ps->rateOverTime = 0;
    ps->bursts = {ParticleBurst{0, count, count + count / 3, 1, 0.01f}};
    ps->startLifetime = life;
    ps->startSpeed = speed;
    ps->startSize = size;
    ps->startColor = color;
    ps->startRotation = {0, 90};
    ps->angularVelocity = {-180, 180};
    ps->gravityModifier = gravity;
    ps->shape.type = ParticleShapeType::Sphere;
    ps->shape.radius = radius;
    ps->sizeOverLifetime = true;
    ps->sizeOverLifetimeEnd = 0.1f;
    ps->colorOverLifetime = true;
    // Alpha zero at the end fades the particles out while they shrink to a tenth of their size.
    ps->colorOverLifetimeEnd = {1, 1, 1, 0};
    // Adding it played it at once (the default plays on awake): start silent.
    ps->Stop(true);
    return ps;
}

void Draw(GameObject* go, const std::shared_ptr<Material>& sparkle) {
    go->AddComponent<ParticleRenderer>()->material = sparkle;
}

}  // namespace

std::shared_ptr<Material> BuildSparkleMaterial() {
    constexpr int kSize = 64;
    Image image(kSize, kSize);
    art::Painter p(image);
    // Clear but white, so that filtering at the star's edges blends with white and leaves no dark
    // fringe.
    p.Clear({255, 255, 255, 0});
    const Vector2 c{kSize / 2.0f, kSize / 2.0f};
    p.Circle(c, 14, {255, 255, 255, 70});
    // Drawn over the soft disc. A radius of 31 keeps the tips inside the half-width of 32.
    p.Star(c, 31, 5, 0, {255, 255, 255, 255}, 4);
    p.Circle(c, 6, {255, 255, 255, 255});
    auto m = std::make_shared<Material>(ShaderKind::Particle, Color::white());
    m->name = "PickupSparkle";
    m->blend = BlendMode::Additive;
    m->texture = Texture::FromImage(image, true);
    return m;
}

ParticleSystem* BuildCoinSparkle(World& world, Transform* parent,
                                 const std::shared_ptr<Material>& sparkle) {
    GameObject* go = Emitter(world, "ParCoinShow", parent);
    ParticleSystem* ps = Burst(go, 6, {0.3f, 1.2f}, {0.35f, 0.7f}, {0.3f, 0.55f},
                               {Color{1, 0.95f, 0.6f, 1}, Color{1, 1, 1, 1}}, 0.6f, 0);
    // Local space keeps the sparkle with its coin as the coin moves; the pickup bursts below use
    // world space, so their particles stay where they were released.
    ps->simulationSpace = SimulationSpace::Local;
    Draw(go, sparkle);
    return ps;
}

PlayParticle* BuildEatCoinsEffect(World& world, Transform* parent,
                                  const std::shared_ptr<Material>& sparkle, AudioClipPtr chime) {
    GameObject* root = Emitter(world, "ParEatCoin", parent);
    auto* play = root->AddComponent<PlayParticle>();
    play->audioPlay = std::move(chime);
    GameObject* gold = Emitter(world, "Gold", &root->transform());
    Burst(gold, 10, {2, 5}, {0.2f, 0.45f}, {0.25f, 0.45f},
          {Color{1, 0.78f, 0.15f, 1}, Color{1, 0.95f, 0.5f, 1}}, 0.3f, 0.5f)
        ->simulationSpace = SimulationSpace::World;
    Draw(gold, sparkle);
    GameObject* flash = Emitter(world, "Flash", &root->transform());
    // Two large, almost still particles gone in under 0.2 seconds read as a flash behind the
    // flying gold.
    Burst(flash, 2, {0, 0.2f}, {1.0f, 1.4f}, {0.12f, 0.18f}, Color{1, 1, 0.85f, 0.8f}, 0.05f, 0)
        ->simulationSpace = SimulationSpace::World;
    Draw(flash, sparkle);
    return play;
}

PlayParticle* BuildEatItemsEffect(World& world, Transform* parent,
                                  const std::shared_ptr<Material>& sparkle, AudioClipPtr chime) {
    GameObject* root = Emitter(world, "ParEatItem", parent);
    auto* play = root->AddComponent<PlayParticle>();
    play->audioPlay = std::move(chime);
    GameObject* stars = Emitter(world, "Stars", &root->transform());
    // More than twice the coin's count, faster and longer lived, so an item feels bigger than a
    // coin.
    Burst(stars, 24, {3, 8}, {0.3f, 0.7f}, {0.35f, 0.7f},
          {Color{0.4f, 0.9f, 1, 1}, Color{1, 0.9f, 0.4f, 1}}, 0.5f, 0.4f)
        ->simulationSpace = SimulationSpace::World;
    Draw(stars, sparkle);
    GameObject* flash = Emitter(world, "Flash", &root->transform());
    Burst(flash, 3, {0, 0.3f}, {2.2f, 3.0f}, {0.15f, 0.25f}, Color{1, 1, 1, 0.9f}, 0.1f, 0)
        ->simulationSpace = SimulationSpace::World;
    Draw(flash, sparkle);
    return play;
}

AudioClipPtr BuildItemPickupClip() {
    using namespace synth;
    // Notes start at 0, 0.06 and 0.12 and last 0.35 seconds, so the last one ends at 0.47, inside
    // the 0.6 of the buffer.
    Buffer out(Frames(0.6f), 0.0f);
    const float notes[] = {MidiToHz(79), MidiToHz(84), MidiToHz(88)};  // G5 C6 E6
    for (int i = 0; i < 3; ++i) {
        // Made afresh for each note, so that no note carries on the phase of the one before.
        Oscillator sine(Wave::Sine), fifth(Wave::Sine);
        const float hz = notes[i];
        Buffer note = Generate(0.35f, [&](float t) {
            // The overtone, a fifth above at 1.5 times the pitch, has an extra quick decay: it
            // colours the strike and leaves a plain tone ringing.
            const float s = sine.Next(hz) * 0.7f + fifth.Next(hz * 1.5f) * 0.2f * Decay(t, 0.04f);
            // The 2 ms ramp keeps the start of the note from clicking.
            return s * Decay(t, 0.09f) * Ramp(t, 0.002f);
        });
        Mix(out, note, Frames(0.06f * static_cast<float>(i)), 0.8f);
    }
    FadeIn(out, 0.001f);
    FadeOut(out, 0.02f);
    // Comes after mixing and fading, since the overlapping notes add up and the level must be set
    // on the final sound.
    Normalize(out, 0.7f);
    return MakeAudioClip("ItemPickup", std::move(out));
}

}  // namespace qv
