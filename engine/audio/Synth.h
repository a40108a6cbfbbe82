#pragma once
// Building blocks for sounds made in code: oscillators, envelopes, noise,
// filters and buffer operations. Everything is mono float at 44100 Hz and
// deterministic: the same calls give the same samples on every run.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace qv::synth {

constexpr int kRate = 44100;
constexpr float kPi = 3.14159265358979f;
using Buffer = std::vector<float>;

size_t Frames(double seconds);
float MidiToHz(float note);  // 69 is A4 = 440 Hz

// xorshift32: cheap, seedable noise that never depends on the platform.
class Noise {
public:
    explicit Noise(uint32_t seed = 1) : state_(seed ? seed : 1) {}
    uint32_t NextBits() {
        uint32_t x = state_;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return state_ = x;
    }
    float Uniform() { return float(NextBits() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
    float Bipolar() { return Uniform() * 2 - 1; }                              // [-1, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

private:
    uint32_t state_;
};

// Fast approximations, good to 1e-4 (Exp2, relative) and 0.025 (Tanh): plenty
// for shaping sounds, and several times quicker per sample than the exact ones.
inline float Exp2(float x) {
    if (x < -126.0f) return 0.0f;
    if (x > 126.0f) x = 126.0f;
    float fl = float(int(x) - (x < 0 && float(int(x)) != x));
    float f = x - fl;
    float p = 1.0f + f * (0.6931472f +
                          f * (0.2402265f + f * (0.0555041f + f * (0.0096181f + f * 0.0013334f))));
    int32_t bits = (int32_t(fl) + 127) << 23;
    float scale;
    std::memcpy(&scale, &bits, sizeof scale);
    return p * scale;
}
inline float Tanh(float x) {
    if (x > 3.0f) return 1.0f;
    if (x < -3.0f) return -1.0f;
    float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}
// sin(2π·phase), by an odd polynomial on a quarter wave (error below 1e-5).
inline float SinCycle(double phase) {
    float x = float(phase - double(int64_t(phase)) - (phase < 0 ? -1.0 : 0.0)) - 0.5f;
    if (x > 0.25f) x = 0.5f - x;
    if (x < -0.25f) x = -0.5f - x;
    float z = 2 * kPi * x;
    float z2 = z * z;
    return -z * (1 + z2 * (-1.0f / 6 + z2 * (1.0f / 120 + z2 * (-1.0f / 5040 + z2 / 362880))));
}

enum class Wave { Sine, Triangle, Saw, Square };

// Saw and square are band-limited (PolyBLEP) so high notes don't alias.
class Oscillator {
public:
    explicit Oscillator(Wave wave = Wave::Sine, float phase = 0, float pulseWidth = 0.5f)
        : wave_(wave),
          phase_(phase - float(int64_t(phase)) + (phase < 0 ? 1.0f : 0.0f)),
          width_(pulseWidth) {}
    [[gnu::always_inline]] inline float Next(float hz);
    void SetPulseWidth(float w) { width_ = w; }

private:
    // Correction applied around a jump of a naive waveform.
    static float PolyBlep(float t, float dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0f;
        }
        if (t > 1.0f - dt) {
            t = (t - 1.0f) / dt;
            return t * t + t + t + 1.0f;
        }
        return 0;
    }

    Wave wave_;
    float phase_;  // 0..1
    float width_;
};

[[gnu::always_inline]] inline float Oscillator::Next(float hz) {
    float dt = hz / kRate;
    dt = dt < 0 ? 0 : (dt > 0.5f ? 0.5f : dt);
    float t = phase_;
    float y;
    switch (wave_) {
        case Wave::Sine:
            y = SinCycle(t);
            break;
        case Wave::Saw:
            y = 2 * t - 1 - PolyBlep(t, dt);
            break;
        case Wave::Triangle:
            // Its harmonics fall off fast enough that the naive shape barely aliases.
            y = 1 - 4 * (t > 0.5f ? t - 0.5f : 0.5f - t);
            break;
        default: {
            float w = width_ < 0.05f ? 0.05f : (width_ > 0.95f ? 0.95f : width_);
            y = t < w ? 1.0f : -1.0f;
            y += PolyBlep(t, dt);
            y -= PolyBlep(t - w + (t < w ? 1.0f : 0.0f), dt);
            y -= 2 * w - 1;  // a narrow pulse would otherwise sit off centre
            break;
        }
    }
    phase_ += dt;
    if (phase_ >= 1.0f) phase_ -= 1.0f;
    return y;
}

// Attack, decay to the sustain level, hold until `gate` seconds, release.
struct Adsr {
    float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.1f;
    float At(float t, float gate) const;
    float Length(float gate) const { return gate + release; }
};

// exp(-t / tau): the natural fall of struck and plucked sounds.
inline float Decay(float t, float tau) {
    return t <= 0 ? 1.0f : Exp2(-1.4426950f * t / tau);
}
// 0 → 1 over `seconds` along a smooth S-curve.
float Ramp(float t, float seconds);

// Topology-preserving state-variable filter: stable at any cutoff, so it can
// be swept per sample.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    Svf() { Set(1000); }
    void Set(float hz, float q = 0.707f) {
        hz = hz < 10.0f ? 10.0f : (hz > kRate * 0.45f ? kRate * 0.45f : hz);
        // Pade approximation of tan: within 0.5% up to 14 kHz, and cheap
        // enough for a cutoff that moves every sample.
        float x = kPi * hz / kRate;
        float x2 = x * x;
        g_ = x * (15 - x2) / (15 - 6 * x2);
        k_ = 1.0f / (q < 0.05f ? 0.05f : q);
        a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
        a2_ = g_ * a1_;
        a3_ = g_ * a2_;
    }
    Out Process(float x) {
        float v3 = x - ic2_;
        float v1 = a1_ * ic1_ + a2_ * v3;
        float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        return {v2, v1, x - k_ * v1 - v2};
    }
    float Low(float x) { return Process(x).low; }
    float Band(float x) { return Process(x).band; }
    float High(float x) { return Process(x).high; }

private:
    float g_ = 0, k_ = 1.414f, a1_ = 0, a2_ = 0, a3_ = 0;
    float ic1_ = 0, ic2_ = 0;
};

class OnePole {
public:
    void Set(float hz);
    float Low(float x) { return z_ += (x - z_) * a_; }
    float High(float x) { return x - Low(x); }

private:
    float a_ = 1, z_ = 0;
};

// --- buffers ---
void Mix(Buffer& dst, const Buffer& src, size_t at, float gain = 1);
// Like Mix, but what runs past the end continues at the start (loops).
void MixWrapped(Buffer& dst, const Buffer& src, size_t at, float gain = 1);
float Peak(const Buffer& b);
float Rms(const Buffer& b);
void Gain(Buffer& b, float gain);
void Normalize(Buffer& b, float peak);
void FadeIn(Buffer& b, float seconds);
void FadeOut(Buffer& b, float seconds);
// Feedback echo; with `wrap` the repeats circle around the buffer so a loop
// stays seamless.
void Echo(Buffer& b, float delaySeconds, float feedback, float wet, bool wrap = false);
void Saturate(Buffer& b, float drive);  // tanh, level-compensated

// A buffer of `seconds` whose samples are sample(t) for t in seconds; the
// callable may keep oscillator and filter state between calls.
template <class F>
Buffer Generate(float seconds, F&& sample) {
    Buffer b(Frames(seconds));
    for (size_t i = 0; i < b.size(); ++i) b[i] = sample(float(i) / kRate);
    return b;
}

}  // namespace qv::synth
