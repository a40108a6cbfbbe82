/*
 * Does the arithmetic behind the generated sounds: time and pitch conversion, envelope levels, a
 * filter coefficient and buffer operations. The buffer operations change their first argument in
 * place and never resize it, and lengths given in seconds go through Frames(), so they agree on
 * rounding.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace qv::synth {

// Rounds to the nearest frame; zero and negative times give 0, which keeps the unsigned result
// from wrapping.
size_t Frames(double seconds) {
    return seconds > 0 ? static_cast<size_t>(std::llround(seconds * kRate)) : 0;
}

float MidiToHz(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

float Adsr::At(float t, float gate) const {
    auto held = [&](float u) {
        if (u < 0) return 0.0f;
        if (u < attack) return u / attack;
        u -= attack;
        if (u < decay) return 1.0f + (sustain - 1.0f) * (u / decay);
        return sustain;
    };
    if (t < gate) return held(t);
    // Release starts from the level reached at the gate, not from sustain, so a short note doesn't
    // jump. With an attack of 0.005 and a gate of 0.0025 it falls from 0.5.
    float level = held(gate);
    float r = t - gate;
    return r >= release ? 0.0f : level * (1.0f - r / release);
}

float Ramp(float t, float seconds) {
    if (t <= 0) return 0;
    // With a length of zero this returns before the division, making the ramp a plain step.
    if (t >= seconds) return 1;
    float u = t / seconds;
    return u * u * (3 - 2 * u);
}

void OnePole::Set(float hz) {
    hz = std::clamp(hz, 1.0f, kRate * 0.45f);
    a_ = 1.0f - std::exp(-2.0f * kPi * hz / kRate);
}

void Mix(Buffer& dst, const Buffer& src, size_t at, float gain) {
    if (at >= dst.size()) return;
    size_t n = std::min(src.size(), dst.size() - at);
    for (size_t i = 0; i < n; ++i) dst[at + i] += src[i] * gain;
}

void MixWrapped(Buffer& dst, const Buffer& src, size_t at, float gain) {
    size_t n = dst.size();
    if (n == 0) return;
    size_t pos = at % n;
    const float* in = src.data();
    size_t left = src.size();
    while (left > 0) {
        // A source longer than the buffer goes round several times: 6 samples at position 3 of 4
        // are added in runs of 1, 4 and 1.
        size_t run = std::min(left, n - pos);
        float* out = dst.data() + pos;
        for (size_t i = 0; i < run; ++i) out[i] += in[i] * gain;
        in += run;
        left -= run;
        pos = 0;
    }
}

float Peak(const Buffer& b) {
    float p = 0;
    for (float s : b) p = std::max(p, std::fabs(s));
    return p;
}

float Rms(const Buffer& b) {
    if (b.empty()) return 0;
    double sum = 0;
    for (float s : b) sum += double(s) * s;
    return float(std::sqrt(sum / b.size()));
}

void Gain(Buffer& b, float gain) {
    for (float& s : b) s *= gain;
}

void Normalize(Buffer& b, float peak) {
    float p = Peak(b);
    // A silent buffer stays as it is instead of being divided by zero.
    if (p > 1e-9f) Gain(b, peak / p);
}

void FadeIn(Buffer& b, float seconds) {
    size_t n = std::min(b.size(), Frames(seconds));
    for (size_t i = 0; i < n; ++i) b[i] *= float(i) / n;
}

void FadeOut(Buffer& b, float seconds) {
    size_t n = std::min(b.size(), Frames(seconds));
    size_t start = b.size() - n;
    for (size_t i = 0; i < n; ++i) b[start + i] *= float(n - i) / n;
}

void Echo(Buffer& b, float delaySeconds, float feedback, float wet, bool wrap) {
    size_t d = Frames(delaySeconds);
    size_t n = b.size();
    // step() reaches back at most one buffer length, so the delay must be shorter than the buffer.
    if (d == 0 || d >= n) return;
    feedback = std::clamp(feedback, 0.0f, 0.95f);  // at 1 or more it would never die away
    // The repeats only; the dry signal is left as it is.
    Buffer echo(n, 0.0f);
    auto step = [&](size_t i) {
        size_t j = i >= d ? i - d : i + n - d;
        echo[i] = (b[j] + echo[j]) * feedback;
    };
    if (wrap) {
        // Run the loop's last stretch first so that its repeats are known when
        // they spill over into the start; older repeats have died away.
        size_t repeats = 1;
        // Counts repeats until they fall to a thousandth: a feedback of 0.5 gives 10, so the
        // preroll covers 10 delays or the whole buffer.
        for (float level = feedback; level > 1e-3f && repeats < 64; level *= feedback) ++repeats;
        size_t preroll = std::min(n, repeats * d);
        for (size_t i = n - preroll; i < n; ++i) step(i);
        for (size_t i = 0; i < n; ++i) step(i);
    } else {
        for (size_t i = d; i < n; ++i) echo[i] = (b[i - d] + echo[i - d]) * feedback;
    }
    // Each repeat in echo already carries one factor of feedback, which this divides out: feedback
    // 0.5 and wet 0.4 give repeats of 0.4, 0.2, 0.1.
    float g = wet / std::max(feedback, 1e-6f);  // the first repeat at `wet`
    for (size_t i = 0; i < n; ++i) b[i] += echo[i] * g;
}

void Saturate(Buffer& b, float drive) {
    if (drive <= 0) return;
    // Scales so that an input of 1 still comes out as 1, whatever the drive.
    float norm = 1.0f / Tanh(drive);
    for (float& s : b) s = Tanh(s * drive) * norm;
}

}  // namespace qv::synth
