/*
 * Renders one note per call: a function sets up its oscillators, noise and filters as locals, then
 * hands Generate a lambda that turns the time t into one sample. The lambda captures those locals
 * by reference, so phases and filter memory carry over from sample to sample and start afresh with
 * the next note. Drums have a fixed length; the Adsr voices take theirs from the held time, and
 * velocity scales the result. Oscillators and noise advance on each call, so an extra or skipped
 * call changes the sound.
 */
#include "content/audio/Instruments.h"

#include <cmath>

namespace qv::sound {

using namespace synth;

namespace {
// Filter sweeps are updated every 16 samples (a 2.7 kHz control rate): no
// audible steps, at a fraction of the cost.
constexpr int kControlEvery = 16;

// A note's seed follows its pitch and length, so repeated notes sound alike
// and a rebuild gives the same samples.
uint32_t Seed(float hz, float seconds, uint32_t salt) {
    // Multiplication binds before the two XORs. Scaling before the cast keeps fractions that the
    // cast would drop: 0.1 s becomes 791, not 0. The unsigned product may wrap, which is well
    // defined, but both inputs must be non-negative for the casts.
    return uint32_t(hz * 131.0f) * 2654435761u ^ uint32_t(seconds * 7919.0f) ^ salt;
}
}  // namespace

// The pitch falls from 46 + 120 = 166 Hz towards 46 Hz, which gives the punch, while the filtered
// noise adds a click of a few milliseconds. The fixed noise seed makes hits differ in velocity
// alone.
Buffer Kick(float, float, float velocity) {
    Oscillator body(Wave::Sine);
    Noise noise(7);
    OnePole clickTone;
    clickTone.Set(3000);
    return Generate(0.42f, [&](float t) {
        float hz = 46 + 120 * Decay(t, 0.028f);
        float amp = Decay(t, 0.2f) * Ramp(t, 0.0015f);
        float click = clickTone.Low(noise.Bipolar()) * Decay(t, 0.004f) * 0.9f;
        // Velocity multiplies after the Tanh, so a soft hit keeps the same drive and tone as a
        // hard one, and the output stays within 0.85 times the velocity.
        return Tanh((body.Next(hz) * amp + click) * 1.6f) * 0.85f * velocity;
    });
}

Buffer Snare(float, float, float velocity) {
    Oscillator tone(Wave::Triangle, 0.25f);
    Noise noise(11);
    Svf band, high;
    band.Set(2500, 0.6f);
    high.Set(5500, 0.7f);
    return Generate(0.32f, [&](float t) {
        // One noise sample feeds both filters. A second Bipolar call would advance the generator
        // and change the hit.
        float n = noise.Bipolar();
        float body = tone.Next(185 + 40 * Decay(t, 0.01f)) * Decay(t, 0.045f) * 0.55f;
        float snap = band.Band(n) * Decay(t, 0.09f) * 1.4f + high.High(n) * Decay(t, 0.05f) * 0.5f;
        return (body + snap) * Ramp(t, 0.001f) * 0.8f * velocity;
    });
}

Buffer ClosedHat(float, float, float velocity) {
    Noise noise(23);
    Svf high;
    high.Set(7500, 0.8f);
    // The 0.07 s length is five times the 0.014 s decay, so the note has nearly died at the cut
    // and needs no extra fade.
    return Generate(0.07f, [&](float t) {
        return high.High(noise.Bipolar()) * Decay(t, 0.014f) * Ramp(t, 0.0007f) * 0.55f * velocity;
    });
}

Buffer OpenHat(float, float, float velocity) {
    Noise noise(29);
    Svf high;
    high.Set(6800, 0.9f);
    return Generate(0.45f, [&](float t) {
        // The decay alone would still leave some sound at 0.45 s, so a straight line takes the
        // last 0.1 s to zero. At t = 0.40 the factor is 0.5.
        float fade = t > 0.35f ? 1 - (t - 0.35f) / 0.1f : 1;
        return high.High(noise.Bipolar()) * Decay(t, 0.11f) * fade * 0.4f * velocity;
    });
}

Buffer Crash(float, float, float velocity) {
    Noise noise(31);
    Svf high, ring;
    high.Set(4200, 0.6f);
    ring.Set(6200, 2.0f);
    // Detuned squares give the metallic shimmer that noise alone lacks.
    const float partials[6] = {410.6f, 608.8f, 739.2f, 1045.4f, 1080.0f, 1600.0f};
    Oscillator osc[6];
    // Staggered start phases keep the six squares from all jumping on the same sample.
    for (int i = 0; i < 6; ++i) osc[i] = Oscillator(Wave::Square, 0.1f * i);
    return Generate(1.8f, [&](float t) {
        float metal = 0;
        // Doubling puts the partials between about 821 and 3200 Hz, and the resonant band filter
        // then picks out the part near 6200 Hz, mostly their overtones.
        for (int i = 0; i < 6; ++i) metal += osc[i].Next(partials[i] * 2);
        float s = high.High(noise.Bipolar()) * 0.8f + ring.Band(metal) * 0.25f;
        float fade = t > 1.5f ? 1 - (t - 1.5f) / 0.3f : 1;
        return s * Decay(t, 0.55f) * Ramp(t, 0.002f) * fade * 0.45f * velocity;
    });
}

// The note's pitch matters here: the sine starts at 1.5 times hz and settles on hz, so a 200 Hz
// tom begins at 300 Hz.
Buffer Tom(float hz, float, float velocity) {
    Oscillator body(Wave::Sine);
    Noise noise(37);
    OnePole low;
    low.Set(2000);
    return Generate(0.3f, [&](float t) {
        float f = hz * (1 + 0.5f * Decay(t, 0.03f));
        float s =
            body.Next(f) * Decay(t, 0.12f) + low.Low(noise.Bipolar()) * Decay(t, 0.01f) * 0.3f;
        return Tanh(s * 1.3f) * Ramp(t, 0.001f) * 0.7f * velocity;
    });
}

Buffer SynthBass(float hz, float seconds, float velocity) {
    Oscillator saw(Wave::Saw), sub(Wave::Sine);
    Svf filter;
    Adsr env{0.004f, 0.12f, 0.7f, 0.05f};
    int n = 0;
    return Generate(env.Length(seconds), [&](float t) {
        // The counter is 0 on the first sample, so the filter is set before it is first used.
        // Velocity also drives the cutoff: it opens at 2220 Hz for velocity 1 but at 1270 Hz for
        // 0.5, so harder notes are brighter as well as louder.
        if (n++ % kControlEvery == 0) filter.Set(320 + 1900 * Decay(t, 0.07f) * velocity, 1.3f);
        // The sine an octave down bypasses the filter, so the low end holds steady while the
        // cutoff sweeps.
        float s = filter.Low(saw.Next(hz)) * 0.7f + sub.Next(hz * 0.5f) * 0.45f;
        return Tanh(s * 1.4f) * env.At(t, seconds) * 0.75f * velocity;
    });
}

Buffer ChordStab(float hz, float seconds, float velocity) {
    Oscillator a(Wave::Saw, 0.0f), b(Wave::Saw, 0.37f), c(Wave::Square, 0.61f, 0.35f);
    Svf filter;
    Adsr env{0.003f, 0.09f, 0.35f, 0.08f};
    // Nine cents, a factor of about 1.0052. One saw goes up by it and the other down, which keeps
    // the pair centred on the note: 440 Hz gives about 442.3 and 437.7 Hz, beating some 4.6 times
    // a second.
    const float detune = std::exp2(9.0f / 1200.0f);
    int n = 0;
    return Generate(env.Length(seconds), [&](float t) {
        if (n++ % kControlEvery == 0) filter.Set(900 + 2600 * Decay(t, 0.06f), 0.9f);
        float s = a.Next(hz * detune) + b.Next(hz / detune) + 0.4f * c.Next(hz * 2);
        return filter.Low(s) * env.At(t, seconds) * 0.32f * velocity;
    });
}

Buffer Pad(float hz, float seconds, float velocity) {
    Oscillator a(Wave::Saw, 0.1f), b(Wave::Saw, 0.55f), c(Wave::Triangle, 0.25f);
    Svf filter;
    // The cutoff doesn't move during a pad note, so one setting before Generate is enough.
    filter.Set(1300, 0.7f);
    Adsr env{0.25f, 0.3f, 0.8f, 0.45f};
    const float detune = std::exp2(12.0f / 1200.0f);
    return Generate(env.Length(seconds), [&](float t) {
        float s = a.Next(hz * detune) + b.Next(hz / detune) + c.Next(hz * 2) * 0.5f;
        return filter.Low(s) * env.At(t, seconds) * 0.2f * velocity;
    });
}

Buffer Lead(float hz, float seconds, float velocity) {
    Oscillator sq(Wave::Square, 0.0f, 0.32f), saw(Wave::Saw, 0.5f), vib(Wave::Sine);
    Svf filter;
    Adsr env{0.006f, 0.15f, 0.65f, 0.12f};
    int n = 0;
    return Generate(env.Length(seconds), [&](float t) {
        // Vibrato fades in only on held notes, like a singer's.
        float depth = 0.006f * Ramp(t - 0.12f, 0.2f);
        // At full depth the pitch swings by 0.6 percent, so 440 Hz moves between about 437.4 and
        // 442.6 Hz. The depth starts to grow at 0.12 s and is complete at 0.32 s.
        float f = hz * (1 + depth * vib.Next(5.5f));
        if (n++ % kControlEvery == 0) filter.Set(1800 + 3500 * Decay(t, 0.12f), 1.1f);
        float s = sq.Next(f) * 0.6f + saw.Next(f * 1.003f) * 0.4f;
        return filter.Low(s) * env.At(t, seconds) * 0.42f * velocity;
    });
}

Buffer Pluck(float hz, float seconds, float velocity) {
    Oscillator tri(Wave::Triangle, 0.25f), sq(Wave::Square, 0.0f, 0.25f);
    Svf filter;
    int n = 0;
    // The held time sets just the length here, between 0.25 and 0.5 s; the fade is the same for
    // all notes. A 0.1 s note lasts 0.35 s, a 2 s note 0.5 s.
    return Generate(std::min(seconds, 0.25f) + 0.25f, [&](float t) {
        if (n++ % kControlEvery == 0) filter.Set(900 + 5000 * Decay(t, 0.04f), 1.0f);
        float s = tri.Next(hz) * 0.6f + filter.Low(sq.Next(hz)) * 0.35f;
        return s * Decay(t, 0.11f) * Ramp(t, 0.002f) * 0.4f * velocity;
    });
}

Buffer ChipBass(float hz, float seconds, float velocity) {
    Oscillator tri(Wave::Triangle, 0.25f), sq(Wave::Square, 0.0f, 0.5f);
    OnePole low;
    low.Set(1400);
    Adsr env{0.002f, 0.06f, 0.8f, 0.03f};
    // The envelope gives the buffer its length and shapes it, so Length and At must be given the
    // same held time.
    return Generate(env.Length(seconds), [&](float t) {
        float s = tri.Next(hz) * 0.85f + low.Low(sq.Next(hz)) * 0.25f;
        return s * env.At(t, seconds) * 0.7f * velocity;
    });
}

Buffer ChipArp(float hz, float seconds, float velocity) {
    Oscillator sq(Wave::Square, 0.0f, 0.125f);
    OnePole low;
    low.Set(6000);
    Adsr env{0.002f, 0.05f, 0.5f, 0.04f};
    return Generate(env.Length(seconds), [&](float t) {
        return low.Low(sq.Next(hz)) * env.At(t, seconds) * 0.22f * velocity;
    });
}

Buffer ChipLead(float hz, float seconds, float velocity) {
    Oscillator sq(Wave::Square, 0.0f, 0.5f), sq2(Wave::Square, 0.3f, 0.25f), vib(Wave::Sine);
    OnePole low;
    low.Set(7000);
    Adsr env{0.004f, 0.1f, 0.75f, 0.08f};
    return Generate(env.Length(seconds), [&](float t) {
        // Twice the depth of Lead's vibrato, and it sets in sooner: from 0.1 s, complete at 0.25
        // s.
        float depth = 0.012f * Ramp(t - 0.1f, 0.15f);
        float f = hz * (1 + depth * vib.Next(6.5f));
        // A touch of a second pulse an octave up keeps it from sounding thin.
        float s = sq.Next(f) * 0.75f + sq2.Next(f * 2.0f) * 0.18f;
        return low.Low(s) * env.At(t, seconds) * 0.32f * velocity;
    });
}

Buffer ChipDrum(float hz, float seconds, float velocity) {
    // Noise at a pitch set by the note: low notes thump, high ones hiss.
    Noise noise(Seed(hz, seconds, 41));
    Svf band;
    // The band sits three octaves above the note, so C6 at about 1047 Hz centres the noise near
    // 8.4 kHz.
    band.Set(hz * 8, 0.8f);
    return Generate(0.12f, [&](float t) {
        return band.Band(noise.Bipolar()) * Decay(t, 0.03f) * Ramp(t, 0.0008f) * 0.7f * velocity;
    });
}

}  // namespace qv::sound
