/*
 * Simulates one emitter's particles on the CPU, with all running state held in r_. Play only arms
 * the system; the first Simulate or Emit calls Begin, which seeds the generator and sets the start
 * delay. Each Simulate moves the living particles, emits what the elapsed cycle time owes, removes
 * the expired and lets Refresh derive world position, size and colour. Emission comes after
 * movement because EmitOne already ages a newborn by the time since its birth.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace qv {

namespace {
// A cycle shorter than this would make the emission loop spin; no effect needs one.
constexpr double kMinDuration = 0.01;
// At the minimum duration of 0.01 s, 64 cycles cover 0.64 s of a step; time beyond the cap is not
// emitted.
constexpr int kMaxCyclesPerStep = 64;
}  // namespace

void ParticleSystem::Play() {
    // Once emission has ended, a new Play restarts the cycle even while old particles are still
    // alive, and keeps them.
    if (r_.playing && r_.emitting) return;
    r_.playing = r_.emitting = true;
    r_.startPending = true;
    r_.cycleTime = 0;
    r_.rateEmitted = 0;
    r_.burstsFired.assign(bursts.size(), 0);
}

void ParticleSystem::Stop(bool clear) {
    r_.playing = r_.emitting = false;
    r_.startPending = false;
    // Without clear, the remaining particles go on moving in Simulate until they expire.
    if (clear) r_.particles.clear();
}

void ParticleSystem::Begin() {
    r_.startPending = false;
    if (useAutoRandomSeed) {
        World* w = gameObject() ? &world() : World::Current();
        r_.rng.Seed(w ? w->looksRng().Next() : 0);
    } else {
        r_.rng.Seed(static_cast<uint32_t>(randomSeed));
    }
    r_.delayLeft = std::max(0.0f, startDelay);
    // Forgets the position from an earlier run, so the first births are not spread along a path
    // from there.
    r_.hasLastEmitter = false;
}

void ParticleSystem::Emit(int n) {
    // Seeding must happen before the first pick. Begin also clears startPending, so the next
    // Simulate does not seed again.
    if (r_.startPending) Begin();
    for (int i = 0; i < n; ++i) EmitOne(0, 0);
    Refresh();
}

void ParticleSystem::EmitOne(float age, float emitterBlend) {
    // A birth refused here still counts as emitted for its rate or burst, so it is not made up
    // later.
    if (static_cast<int>(r_.particles.size()) >= maxParticles) return;
    Vector3 pos, dir;
    shape.Sample(r_.rng, pos, dir);
    SimParticle p;
    // The picks share one generator, so reordering them changes what a fixed randomSeed produces.
    // The floor keeps a zero lifetime from expiring at birth.
    p.lifetime = std::max(1e-3f, startLifetime.Pick(r_.rng));
    float speed = startSpeed.Pick(r_.rng);
    p.startSize = p.size = startSize.Pick(r_.rng);
    p.startColor = p.color = startColor.Pick(r_.rng);
    p.rotation = startRotation.Pick(r_.rng);
    p.angularVelocity = angularVelocity.Pick(r_.rng);
    if (simulationSpace == SimulationSpace::World) {
        const Transform& t = transform();
        // If the emitter moved 8 units this frame, a blend of 0.25 places the birth 2 units back
        // along that path.
        p.simulated = t.TransformPoint(pos);
        // Spread a moving emitter's particles along the path it took this frame.
        if (r_.hasLastEmitter && emitterBlend > 0)
            p.simulated -= (t.position() - r_.lastEmitter) * emitterBlend;
        p.velocity = t.TransformDirection(dir) * speed;
    } else {
        p.simulated = pos;
        p.velocity = dir * speed;
    }
    r_.particles.push_back(p);
    if (age > 0) {
        Vector3 g = kGravity * gravityModifier;
        if (simulationSpace == SimulationSpace::Local) g = transform().InverseTransformDirection(g);
        Move(r_.particles.back(), age, g);
    }
}

void ParticleSystem::Move(SimParticle& p, float dt, const Vector3& gravity) const {
    p.age += dt;
    // Velocity is updated before position: from rest, gravity of -10 over 0.1 s gives a velocity
    // of -1 and a move of -0.1.
    p.velocity += gravity * dt;
    p.simulated += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
}

// Emits what falls in [from, to] of the current cycle; frameEnd is where this
// step ends, so each particle starts already aged by the time since its birth.
void ParticleSystem::EmitCycle(double from, double to, double frameEnd, float frameDt) {
    auto ago = [&](double birth) { return static_cast<float>(std::max(0.0, frameEnd - birth)); };
    auto blend = [&](float a) { return frameDt > 0 ? std::min(1.0f, a / frameDt) : 0.0f; };
    if (rateOverTime > 0) {
        // Counting from the cycle start avoids accumulating fractions. At rate 10 with one already
        // emitted, a step from 0.15 to 0.25 has target 2: that particle is born at 0.2, aged 0.05,
        // with blend 0.5. The small tolerance keeps rounding from missing a birth due exactly at
        // the end.
        long long target = static_cast<long long>(std::floor(rateOverTime * to + 1e-4));
        for (long long k = r_.rateEmitted + 1; k <= target; ++k) {
            float a = ago(static_cast<double>(k) / rateOverTime);
            EmitOne(a, blend(a));
        }
        // Lowering the rate in mid-cycle must not lower the count, or raising it again would
        // repeat births.
        r_.rateEmitted = std::max(r_.rateEmitted, target);
    }
    if (r_.burstsFired.size() != bursts.size()) r_.burstsFired.resize(bursts.size(), 0);
    for (size_t j = 0; j < bursts.size(); ++j) {
        const ParticleBurst& b = bursts[j];
        int cycles = std::max(1, b.cycles);
        // Loops because a long step can pass several repeats; with time 0.5 and interval 0.2, the
        // third is due at 0.9.
        while (r_.burstsFired[j] < cycles) {
            double t = b.time + r_.burstsFired[j] * std::max(0.0f, b.interval);
            if (t > to) break;
            ++r_.burstsFired[j];
            // The range includes both ends: count 5 with maxCount 8 adds a remainder modulo 4,
            // giving 5 to 8.
            int n = b.maxCount > b.count
                        ? b.count + static_cast<int>(r_.rng.Next() % (b.maxCount - b.count + 1))
                        : b.count;
            // An overdue burst counts as born at the start of this stretch, not at its earlier
            // nominal time.
            float a = ago(std::max(from, t));
            for (int i = 0; i < n; ++i) EmitOne(a, blend(a));
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    if (r_.startPending) Begin();
    // A stopped system with nothing alive has nothing to move; the pools keep many of them.
    if (!r_.playing && r_.particles.empty()) return;
    dt *= std::max(0.0f, simulationSpeed);
    if (dt <= 0) return;
    Vector3 g = kGravity * gravityModifier;
    if (simulationSpace == SimulationSpace::Local && gameObject())
        g = transform().InverseTransformDirection(g);
    for (SimParticle& p : r_.particles) Move(p, dt, g);

    if (r_.emitting) {
        double remaining = dt;
        double consumed = 0;
        if (r_.delayLeft > 0) {
            double d = std::min(r_.delayLeft, remaining);
            r_.delayLeft -= d;
            remaining -= d;
            // Time spent on the delay counts as consumed, so that births after it get the right
            // age.
            consumed += d;
        }
        double len = std::max(kMinDuration, static_cast<double>(duration));
        for (int cycle = 0; remaining > 0 && r_.emitting && cycle < kMaxCyclesPerStep; ++cycle) {
            double step = std::min(remaining, len - r_.cycleTime);
            // With length 1, cycle time 0.9 and a step of 0.3, the first pass emits up to 1 with
            // frame end 1.2, so a birth at 1 is aged 0.2. A looping system then emits 0 to 0.2 in
            // a second pass.
            bool ends = r_.cycleTime + remaining >= len;
            double from = r_.cycleTime;
            r_.cycleTime += step;
            remaining -= step;
            consumed += step;
            // Births are measured back from the end of this step.
            EmitCycle(from, ends ? len : r_.cycleTime, r_.cycleTime + (dt - consumed), dt);
            if (!ends) continue;
            if (looping) {
                r_.cycleTime = 0;
                r_.rateEmitted = 0;
                std::fill(r_.burstsFired.begin(), r_.burstsFired.end(), 0);
            } else {
                r_.cycleTime = len;
                r_.emitting = false;
            }
        }
    }
    // After emission, so a particle born long enough ago in a long frame never shows.
    std::erase_if(r_.particles, [](const SimParticle& p) { return p.age >= p.lifetime; });
    // A finished one-shot counts as playing until its last particle is gone.
    if (r_.playing && !r_.emitting && r_.particles.empty()) r_.playing = false;
    Refresh();
}

// World positions and the lifetime blends of every live particle.
void ParticleSystem::Refresh() {
    if (!gameObject()) return;
    const Transform& t = transform();
    const bool local = simulationSpace == SimulationSpace::Local;
    Matrix4x4 m;
    if (local) m = t.localToWorldMatrix();
    for (SimParticle& p : r_.particles) {
        float k = p.normalizedAge();
        // Size and colour are computed from the start values each time, so the blends do not
        // compound over frames.
        p.size =
            p.startSize *
            (sizeOverLifetime ? Mathf::Lerp(sizeOverLifetimeStart, sizeOverLifetimeEnd, k) : 1.0f);
        p.color = colorOverLifetime
                      ? p.startColor * Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, k)
                      : p.startColor;
        p.position = local ? m.MultiplyPoint(p.simulated) : p.simulated;
    }
    // Saved after emission, because EmitOne needs the previous position to spread births.
    r_.lastEmitter = t.position();
    r_.hasLastEmitter = true;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop(true);
}

void ParticleSystem::LateUpdate() {
    const TimeState& t = world().time();
    Simulate(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

}  // namespace qv
