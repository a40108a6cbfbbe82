#pragma once
// CPU particles: emission over time and in bursts from a shape, simple
// physics, colour and size over lifetime. The renderer draws `particles()`.
// Every random choice comes from the system's own generator, seeded from the
// world's Random when it starts playing (or from randomSeed), so a seeded
// world replays the same effects.
//
// Simulated in LateUpdate, after gameplay has moved the emitter this frame.
// Stop() ends emission at once (isPlaying false); the live particles finish
// their lives unless cleared. Deactivating the object clears the system;
// with playOnAwake it starts again when reactivated.
#include <cstdint>
#include <vector>

#include "engine/anim/ParticleShape.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"

namespace qv {

// A constant (min == max) or a uniform random pick in [min, max].
struct MinMax {
    float min = 0, max = 0;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}
    MinMax(float lo, float hi) : min(lo), max(hi) {}
    float Pick(Rng& rng) const { return min == max ? min : min + (max - min) * rng.Unit(); }
    template <class V>
    void Reflect(V& v) {
        v("min", min)("max", max);
    }
};

// A constant colour, or a random blend between two.
struct ColorRange {
    Color a = Color::white(), b = Color::white();
    ColorRange() = default;
    ColorRange(const Color& c) : a(c), b(c) {}
    ColorRange(const Color& lo, const Color& hi) : a(lo), b(hi) {}
    Color Pick(Rng& rng) const { return a == b ? a : Color::Lerp(a, b, rng.Unit()); }
    template <class V>
    void Reflect(V& v) {
        v("colorA", a)("colorB", b);
    }
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 10;
    int maxCount = -1;  // above count: a random count in [count, maxCount]
    int cycles = 1;
    float interval = 0.01f;
    template <class V>
    void Reflect(V& v) {
        v("time", time)("count", count)("maxCount", maxCount)("cycles", cycles)("interval",
                                                                                interval);
    }
};

enum class SimulationSpace { Local, World };

struct SimParticle {
    Vector3 position;   // world space, refreshed every simulation step
    Vector3 simulated;  // position in the simulation space
    Vector3 velocity;   // in the simulation space
    float size = 1, startSize = 1;
    Color color, startColor;
    float rotation = 0;  // degrees about the view axis
    float angularVelocity = 0;
    float age = 0, lifetime = 1;
    float normalizedAge() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Component {
    QV_COMPONENT(ParticleSystem)
public:
    static constexpr Vector3 kGravity{0, -9.81f, 0};

    // main
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0;
    MinMax startLifetime{5};
    MinMax startSpeed{5};
    MinMax startSize{1};
    MinMax startRotation{0};
    MinMax angularVelocity{0};
    ColorRange startColor;
    float gravityModifier = 0;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    bool useAutoRandomSeed = true;
    int randomSeed = 0;
    // emission
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    // shape
    ParticleShapeModule shape;
    // over lifetime: start values multiplied by a blend from birth to death
    bool colorOverLifetime = false;
    Color colorOverLifetimeStart = Color::white(), colorOverLifetimeEnd = Color::white();
    bool sizeOverLifetime = false;
    float sizeOverLifetimeStart = 1, sizeOverLifetimeEnd = 1;

    // Starts from the beginning of a cycle; nothing when already playing.
    void Play();
    void Stop(bool clear = false);
    void Clear() { r_.particles.clear(); }
    // Emits n particles now, playing or not.
    void Emit(int n);
    // Runs the simulation dt seconds on: what LateUpdate does with the frame time.
    void Simulate(float dt);

    bool isPlaying() const { return r_.playing; }
    bool isEmitting() const { return r_.emitting; }
    bool IsAlive() const { return r_.playing || !r_.particles.empty(); }
    float time() const { return static_cast<float>(r_.cycleTime); }
    int particleCount() const { return static_cast<int>(r_.particles.size()); }
    const std::vector<SimParticle>& particles() const { return r_.particles; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    template <class V>
    void Reflect(V& v) {
        v("duration", duration)("looping", looping)("playOnAwake", playOnAwake)(
            "startDelay", startDelay)("startLifetime", startLifetime)("startSpeed", startSpeed)(
            "startSize", startSize)("startRotation", startRotation)(
            "angularVelocity", angularVelocity)("startColor", startColor)(
            "gravityModifier", gravityModifier)("simulationSpace", simulationSpace)(
            "simulationSpeed", simulationSpeed)("useUnscaledTime", useUnscaledTime)(
            "maxParticles", maxParticles)("useAutoRandomSeed", useAutoRandomSeed)(
            "randomSeed", randomSeed)("rateOverTime", rateOverTime)("bursts", bursts)(
            "shape", shape)("colorOverLifetime", colorOverLifetime)("colorOverLifetimeStart",
                                                                    colorOverLifetimeStart)(
            "colorOverLifetimeEnd", colorOverLifetimeEnd)("sizeOverLifetime", sizeOverLifetime)(
            "sizeOverLifetimeStart", sizeOverLifetimeStart)("sizeOverLifetimeEnd",
                                                            sizeOverLifetimeEnd);
    }

private:
    void Begin();
    void EmitCycle(double from, double to, double frameEnd, float frameDt);
    void EmitOne(float age, float emitterBlend);
    void Move(SimParticle& p, float dt, const Vector3& gravity) const;
    void Refresh();

    // Playback state; a copy of a running system starts fresh, as a new instance should.
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) = delete;
        std::vector<SimParticle> particles;
        Rng rng;
        bool playing = false;
        bool emitting = false;
        bool startPending = false;  // seed and delay are read on the first step, after set-up
        double delayLeft = 0;
        double cycleTime = 0;
        long long rateEmitted = 0;     // emitted by rate in this cycle
        std::vector<int> burstsFired;  // cycles fired per burst in this cycle
        Vector3 lastEmitter;
        bool hasLastEmitter = false;
    };
    Runtime r_;
};

}  // namespace qv
