/*
 * Synthesizes the game's one-shot effects as mono buffers by layering simple sounds. The helpers
 * at the top render building blocks such as bells, swooshes, thuds and whistles, or mix groups of
 * notes and shards into a buffer they are given. An effect places such layers at offsets in time,
 * may add saturation or echo, and ends with Finish. Since Finish sets the peak, a layer's level
 * counts relative to the other layers, and before Saturate it also decides how hard they are
 * driven. Noise gets fixed seeds, so a rebuild repeats the same samples.
 */
#include "content/audio/SoundEffects.h"

#include <cmath>
#include <initializer_list>

namespace qv::sound {

using namespace synth;

namespace {
// Every effect ends here: no click at either end, and a set loudness.
Buffer Finish(Buffer b, float peak) {
    // The fades come before Normalize so that the peak is measured on what is left; a loud first
    // sample that the fade removes must not hold the level down.
    FadeIn(b, 0.001f);
    FadeOut(b, 0.012f);
    Normalize(b, peak);
    return b;
}

// Frequency ratio for a pitch step: 12 gives 2, -12 gives 0.5 and 0.08 gives about 1.005.
float Semitones(float s) {
    return std::exp2(s / 12.0f);
}

// A struck bell: a sine with soft upper partials that die away first.
Buffer Bell(float hz, float tau, float bright = 0.3f) {
    Oscillator f1(Wave::Sine), f2(Wave::Sine), f3(Wave::Sine);
    const float upper = tau * 2.5f;  // the partials are inaudible after this
    return Generate(tau * 6, [&](float t) {
        float s = f1.Next(hz);
        // Past this point f2 and f3 are no longer stepped, which saves work on long bells. They
        // are not used again within the note, so their stalled phases don't matter. The limit is
        // five time constants of the slower partial, which fades with half of tau.
        if (t < upper)
            s += bright * f2.Next(hz * 2.0f) * Decay(t, tau * 0.5f) +
                 bright * 0.5f * f3.Next(hz * 3.01f) * Decay(t, tau * 0.3f);
        return s * Decay(t, tau) * Ramp(t, 0.002f);
    });
}

// Band-passed noise whose centre sweeps from f0 to f1, swelling towards `peakAt`.
Buffer Swoosh(float seconds, float f0, float f1, float q, uint32_t seed, float peakAt = 0.35f) {
    Noise noise(seed);
    Svf band;
    return Generate(seconds, [&](float t) {
        float u = t / seconds;
        // The sweep covers equal ratios in equal times, as pitch is heard: from 300 to 5000 Hz it
        // passes about 1225 Hz halfway, not 2650. Both ends must be above zero.
        band.Set(f0 * std::pow(f1 / f0, u), q);
        // Rises in a line to 1 at peakAt, then falls along a curve to 0 at the end. With peakAt
        // 0.35, u = 0.675 is halfway down and gives 0.5 to the power 1.6, about 0.33. Keep peakAt
        // between 0 and 1.
        float env = u < peakAt ? Ramp(u, peakAt) : std::pow(1 - (u - peakAt) / (1 - peakAt), 1.6f);
        return band.Band(noise.Bipolar()) * env;
    });
}

// A body hit: a sine that drops in pitch, with a burst of dull noise on top.
Buffer Thud(float seconds, float fStart, float fEnd, float pitchTau, float ampTau, uint32_t seed,
            float noiseLevel = 0.5f, float noiseCut = 900) {
    Oscillator body(Wave::Sine);
    Noise noise(seed);
    OnePole low;
    low.Set(noiseCut);
    return Generate(seconds, [&](float t) {
        // The pitch starts at fStart and closes in on fEnd; pitchTau sets how fast, separately
        // from the loudness in ampTau.
        float hz = fEnd + (fStart - fEnd) * Decay(t, pitchTau);
        // The noise fades in 0.3 of the body's time, so it marks the impact and leaves the tail to
        // the sine.
        float s = body.Next(hz) * Decay(t, ampTau) +
                  low.Low(noise.Bipolar()) * Decay(t, ampTau * 0.3f) * noiseLevel * 2;
        return s * Ramp(t, 0.001f);
    });
}

// Tinkling pieces: short inharmonic pings, dense at first and thinning out.
void AddShards(Buffer& out, size_t at, uint32_t seed, int count, float spread, float fLo, float fHi,
               float level) {
    // One generator supplies all the random values of all the shards, so the order of the draws
    // below is part of the sound: one more draw would change every shard after it.
    Noise rng(seed);
    for (int k = 0; k < count; ++k) {
        // Turns an even random number into an exponential spread, which crowds the starts near
        // zero. The factor 0.95 keeps the logarithm away from 0, and the largest value comes to
        // about 0.9 of spread; a middle draw of 0.5 gives about 0.19.
        float start = std::min(spread, -std::log(1.0f - rng.Uniform() * 0.95f) * spread * 0.3f);
        // Even in pitch rather than in hertz, so that the high octaves don't get nearly all the
        // shards.
        float hz = fLo * std::pow(fHi / fLo, rng.Uniform());
        float tau = rng.Range(0.012f, 0.05f);
        // Later shards are quieter: one at the start keeps its full level, one at 0.9 of spread
        // has 0.37 of it.
        float amp = level * rng.Range(0.35f, 1.0f) * (1.0f - 0.7f * start / spread);
        Oscillator a(Wave::Sine, rng.Uniform()), b(Wave::Sine, rng.Uniform());
        Buffer ping = Generate(tau * 5, [&](float t) {
            return (a.Next(hz) + 0.5f * b.Next(hz * 2.41f)) * Decay(t, tau) * Ramp(t, 0.0005f);
        });
        // The parameter at counts samples, while start is in seconds and has to be converted
        // first.
        Mix(out, ping, at + Frames(start), amp);
    }
}

// A notes-in-a-row figure, each note a bell-like tone.
void AddArpeggio(Buffer& out, float at, std::initializer_list<float> midis, float spacing,
                 float tau, float level, float bright = 0.3f) {
    float t = at;
    for (float m : midis) {
        // The bells overlap because a note rings for six times tau, whatever the spacing. A
        // spacing of 0 puts them all on the same moment, as a chord.
        Mix(out, Bell(MidiToHz(m), tau, bright), Frames(t), level);
        t += spacing;
    }
}

// A pea whistle: a high tone warbled by the ball inside, plus breath.
Buffer Whistle(float seconds, float (*hzAt)(float), float (*ampAt)(float), uint32_t seed) {
    // Pitch and loudness come in as plain function pointers, so the lambdas passed for them cannot
    // capture anything.
    Oscillator tone(Wave::Sine), trill(Wave::Sine);
    Noise noise(seed);
    Svf breath;
    return Generate(seconds, [&](float t) {
        float hz = hzAt(t);
        float tr = trill.Next(27);
        breath.Set(hz, 4.0f);
        // The same 27 Hz trill moves pitch and loudness together: pitch by 4 percent either way,
        // 2784 to 3016 Hz around 2900, and level between 0.44 and 1. The breath band follows the
        // unwarbled pitch.
        float s = tone.Next(hz * (1 + 0.04f * tr)) * (0.72f + 0.28f * tr) +
                  breath.Band(noise.Bipolar()) * 0.2f;
        return s * ampAt(t);
    });
}

// A gated window with soft 8 ms edges.
float Gate(float t, float from, float to) {
    const float edge = 0.008f;
    if (t < from || t > to) return 0;
    // Both ramps lie inside the window, so one shorter than 16 ms never reaches full level.
    // Windows that don't overlap can simply be added.
    return Ramp(t - from, edge) * Ramp(to - t, edge);
}

// Brassy chord: paired saws behind a filter that opens as the note swells.
Buffer Brass(std::initializer_list<float> midis, float hold, float tau, float vibrato) {
    std::vector<Oscillator> osc;
    std::vector<float> hz;
    for (float m : midis) {
        hz.push_back(MidiToHz(m));
        // Two saws are added per note, so note i owns entries 2i and 2i + 1, which the loop below
        // relies on. The size is read afresh at each call, so the start phases differ: 0, 0.57,
        // 0.26 and so on.
        osc.emplace_back(Wave::Saw, 0.13f * osc.size());
        osc.emplace_back(Wave::Saw, 0.5f + 0.07f * osc.size());
    }
    Oscillator vib(Wave::Sine);
    Svf filter;
    const float detune = Semitones(0.08f);
    return Generate(hold + tau * 5, [&](float t) {
        // The chord starts about a third of a semitone flat and slides up to pitch, like a
        // player's attack.
        float scoop = Semitones(-0.35f * Decay(t, 0.03f));
        float v = 1 + vibrato * Ramp(t - 0.12f, 0.15f) * vib.Next(5.8f);
        float s = 0;
        for (size_t i = 0; i < hz.size(); ++i)
            s += osc[2 * i].Next(hz[i] * scoop * v * detune) +
                 osc[2 * i + 1].Next(hz[i] * scoop * v / detune);
        // The cutoff falls back together with the loudness once hold is over, so the chord darkens
        // as it fades.
        filter.Set(700 + 3200 * Ramp(t, 0.04f) * (t < hold ? 1 : Decay(t - hold, tau)), 0.9f);
        float env = Ramp(t, 0.012f) * (t < hold ? 1 : Decay(t - hold, tau));
        // Dividing by the number of notes keeps big chords from being louder than small ones. The
        // list must not be empty.
        return filter.Low(s) * env / float(hz.size());
    });
}
}  // namespace

Buffer CoinChime() {
    // B5 then E6, the second ringing on: bright even when pitched down for a streak.
    Buffer out(Frames(0.5f), 0.0f);
    // Oscillators and filter are created inside the lambda, so both notes start from the same
    // fresh state.
    auto note = [](float hz, float hold, float tau) {
        Oscillator sine(Wave::Sine), square(Wave::Square), octave(Wave::Sine);
        OnePole low;
        low.Set(5000);
        return Generate(hold + 5 * tau, [&](float t) {
            float env = t < hold ? 1.0f : Decay(t - hold, tau);
            float s = sine.Next(hz) * 0.6f + low.Low(square.Next(hz)) * 0.28f +
                      octave.Next(hz * 2) * 0.15f * Decay(t, 0.05f);
            return s * env * Ramp(t, 0.0015f);
        });
    };
    Mix(out, note(987.77f, 0.065f, 0.012f), 0);
    // Enters at 0.07 s, just after the first note's 0.065 s hold, and decays with ten times its
    // time constant.
    Mix(out, note(1318.51f, 0.02f, 0.12f), Frames(0.07f));
    return Finish(out, 0.7f);
}

Buffer ButtonClick() {
    Oscillator tone(Wave::Sine);
    Noise noise(3);
    Svf high;
    high.Set(3000);
    return Finish(Generate(0.09f,
                           [&](float t) {
                               // A quick chirp from 1600 down to 700 Hz; the noise on top is gone
                               // within a few milliseconds.
                               float hz = 700 + 900 * Decay(t, 0.008f);
                               return tone.Next(hz) * Decay(t, 0.02f) +
                                      high.High(noise.Bipolar()) * Decay(t, 0.0025f) * 0.5f;
                           }),
                  0.5f);
}

Buffer TapToPlay() {
    Buffer out(Frames(0.75f), 0.0f);
    const float notes[4] = {72, 76, 79, 84};  // C E G C: off we go
    for (int i = 0; i < 4; ++i) {
        // The first three notes start to decay at once, while the last stays at full level for
        // 0.12 s, with vibrato, and then fades slowly. The notes start 55 ms apart and last at
        // least 0.2 s, so they overlap into a chord.
        bool last = i == 3;
        float hz = MidiToHz(notes[i]);
        float tau = last ? 0.2f : 0.07f;
        Oscillator sq(Wave::Square, 0, 0.25f), tri(Wave::Triangle, 0.25f), vib(Wave::Sine);
        OnePole low;
        low.Set(4500);
        Buffer n = Generate(last ? 0.58f : 0.2f, [&](float t) {
            float f = hz * (1 + (last ? 0.012f * Ramp(t - 0.06f, 0.1f) * vib.Next(7) : 0));
            float s = low.Low(sq.Next(f)) * 0.5f + tri.Next(f) * 0.5f;
            return s * Ramp(t, 0.002f) *
                   (last && t < 0.12f ? 1 : Decay(t - (last ? 0.12f : 0), tau));
        });
        Mix(out, n, Frames(0.055f * i));
    }
    // Swells until 0.6 of its length, 0.21 s, shortly after the last note enters at 0.165 s.
    Mix(out, Swoosh(0.35f, 600, 6000, 0.8f, 17, 0.6f), 0, 0.25f);
    return Finish(out, 0.8f);
}

Buffer OpenBox() {
    Buffer out(Frames(1.35f), 0.0f);
    Mix(out, Thud(0.18f, 170, 70, 0.02f, 0.05f, 19, 0.6f, 1500), 0, 0.9f);
    Mix(out, Swoosh(0.5f, 300, 5000, 1.0f, 21, 0.5f), 0, 0.35f);
    // A rising run of sparkles on the major pentatonic.
    AddArpeggio(out, 0.08f, {84, 86, 88, 91, 93, 96, 98, 100, 103, 105}, 0.045f, 0.14f, 0.3f, 0.4f);
    // A zero spacing makes this one chord of three high bells. It enters at 0.55 s, after the
    // run's last note at 0.485 s.
    Buffer shimmer(Frames(0.8f), 0.0f);
    AddArpeggio(shimmer, 0, {96, 100, 103}, 0.0f, 0.3f, 0.25f, 0.2f);
    Mix(out, shimmer, Frames(0.55f));
    // Echo comes after the layers, so all of them are repeated, and before Finish, so the repeats
    // count towards the peak.
    Echo(out, 0.09f, 0.3f, 0.25f);
    return Finish(out, 0.85f);
}

Buffer SwipeSide() {
    Buffer out = Swoosh(0.2f, 700, 2600, 1.1f, 101, 0.3f);
    // The same sweep an octave higher, quieter and narrower. Its own seed keeps the two noises
    // from being copies of each other.
    Mix(out, Swoosh(0.2f, 1400, 5200, 2.0f, 102, 0.3f), 0, 0.3f);
    return Finish(out, 0.7f);
}

Buffer SwipeUp() {
    Buffer out = Swoosh(0.3f, 450, 3800, 1.5f, 201, 0.45f);
    Oscillator tone(Wave::Sine);
    Mix(out,
        Generate(0.3f,
                 [&](float t) {
                     float u = t / 0.3f;
                     // Glides from 280 Hz to 3.2 times that, 896 Hz. The half sine is zero at both
                     // ends, so the tone needs no other envelope.
                     return tone.Next(280 * std::pow(3.2f, u)) * std::sin(kPi * u) * 0.25f;
                 }),
        0);
    return Finish(out, 0.75f);
}

Buffer SwipeDown() {
    Buffer out = Swoosh(0.28f, 3000, 380, 1.3f, 301, 0.3f);
    Oscillator tone(Wave::Sine);
    Mix(out,
        Generate(0.28f,
                 [&](float t) {
                     float u = t / 0.28f;
                     // The mirror of the upward swipe: from 800 Hz down two octaves to 200 Hz.
                     return tone.Next(800 * std::pow(0.25f, u)) * std::sin(kPi * u) * 0.22f;
                 }),
        0);
    // A soft landing, placed under the fading end of the swoosh.
    Mix(out, Thud(0.1f, 120, 60, 0.02f, 0.03f, 303, 0.3f), Frames(0.18f), 0.3f);
    return Finish(out, 0.75f);
}

Buffer BoardOn() {
    Buffer out(Frames(0.8f), 0.0f);
    Oscillator a(Wave::Saw), b(Wave::Saw, 0.5f);
    Svf filter;
    Mix(out,
        Generate(0.75f,
                 [&](float t) {
                     // Reaches 1 at 0.35 s and stays there. It drives pitch and filter together:
                     // 140 to 560 Hz, two octaves, and a cutoff from 300 to 6000 Hz. The loudness
                     // starts to fade at the same moment.
                     float rise = std::min(1.0f, t / 0.35f);
                     float hz = 140 * std::pow(4.0f, rise);
                     filter.Set(300 + 5700 * rise, 3.5f);
                     // The second saw is a fifth above, 0.4 percent sharp so that the pair beats
                     // slowly.
                     float s = a.Next(hz) + b.Next(hz * 1.5f * 1.004f) * 0.6f;
                     float env = Ramp(t, 0.01f) * (t < 0.35f ? 1 : Decay(t - 0.35f, 0.1f));
                     return filter.Low(s) * env * 0.5f;
                 }),
        0);
    Mix(out, Swoosh(0.4f, 400, 4000, 1.0f, 401, 0.7f), 0, 0.2f);
    AddArpeggio(out, 0.3f, {88, 95}, 0.05f, 0.12f, 0.3f);
    return Finish(out, 0.8f);
}

Buffer Collision() {
    Buffer out = Thud(0.35f, 150, 50, 0.035f, 0.085f, 501, 0.6f, 800);
    Noise noise(502);
    Svf high;
    high.Set(2500);
    Mix(out,
        Generate(0.02f, [&](float t) { return high.High(noise.Bipolar()) * Decay(t, 0.003f); }), 0,
        0.3f);
    // Saturation depends on the level going in, so changing a layer above alters the tone as well
    // as the balance. It runs before Finish, which then sets the peak.
    Saturate(out, 1.8f);
    return Finish(out, 0.95f);
}

Buffer FatalCrash() {
    Buffer out = Thud(1.4f, 130, 36, 0.05f, 0.2f, 601, 0.5f, 700);
    Noise noise(602);
    Svf band, high;
    band.Set(1400, 0.5f);
    high.Set(4000);
    Mix(out,
        Generate(1.4f,
                 [&](float t) {
                     // Both bands share one noise sample; the upper one fades more slowly, so the
                     // crash ends in a hiss.
                     float n = noise.Bipolar();
                     return band.Band(n) * Decay(t, 0.22f) * 0.6f +
                            high.High(n) * Decay(t, 0.35f) * 0.25f;
                 }),
        0);
    // Bent metal: inharmonic partials that beat against each other.
    const float partials[5] = {523, 1187, 1731, 2467, 3389};
    const float taus[5] = {0.45f, 0.35f, 0.3f, 0.22f, 0.18f};
    for (int i = 0; i < 5; ++i) {
        Oscillator p(Wave::Sine), q(Wave::Sine);
        float hz = partials[i], tau = taus[i];
        Mix(out,
            Generate(tau * 5,
                     [&](float t) {
                         // Each partial is paired with one 1.3 percent higher, so the beating
                         // quickens with pitch: about 7 times a second at 523 Hz and 44 at 3389
                         // Hz.
                         return (p.Next(hz) + q.Next(hz * 1.013f)) * Decay(t, tau) *
                                Ramp(t, 0.001f);
                     }),
            0, 0.12f);
    }
    AddShards(out, Frames(0.02f), 603, 25, 0.5f, 2500, 8000, 0.25f);
    Saturate(out, 1.5f);
    return Finish(out, 0.95f);
}

Buffer Surprise() {
    Buffer out(Frames(1.0f), 0.0f);
    // A short pick-up chord without vibrato. The full chord follows at 0.13 s, over the end of
    // this one.
    Mix(out, Brass({67, 72, 76}, 0.08f, 0.03f, 0), 0, 0.8f);
    Mix(out, Brass({72, 76, 79, 84}, 0.42f, 0.12f, 0.008f), Frames(0.13f));
    AddArpeggio(out, 0.14f, {91}, 0, 0.2f, 0.25f);
    return Finish(out, 0.8f);
}

Buffer ShowMessage() {
    Buffer out(Frames(0.55f), 0.0f);
    Oscillator pop(Wave::Sine);
    Mix(out,
        Generate(0.08f,
                 [&](float t) {
                     // Rises from 350 to 910 Hz in 40 ms and then holds; the min stops the climb
                     // there.
                     return pop.Next(350 * std::pow(2.6f, std::min(1.0f, t / 0.04f))) *
                            Decay(t, 0.025f) * Ramp(t, 0.001f);
                 }),
        0, 0.7f);
    // Two bells a fifth apart, at 0.05 and 0.11 s, the first already sounding under the pop.
    AddArpeggio(out, 0.05f, {81, 88}, 0.06f, 0.13f, 0.45f, 0.15f);
    return Finish(out, 0.6f);
}

Buffer Jetpack() {
    const float length = 2.2f;
    Buffer out(Frames(length), 0.0f);
    Mix(out, Thud(0.3f, 110, 45, 0.04f, 0.08f, 701, 0.8f, 2500), 0, 0.7f);
    Noise noise(702);
    Svf roar, rumble;
    Oscillator low(Wave::Saw);
    OnePole lowCut;
    lowCut.Set(200);
    Mix(out,
        Generate(length,
                 [&](float t) {
                     float n = noise.Bipolar();
                     roar.Set(700 + 900 * Ramp(t, 0.5f), 0.8f);
                     rumble.Set(350, 1.2f);
                     // Two rates that don't line up make the flutter irregular. The factor stays
                     // between 0.56 and 1, so the roar wavers without breaking off.
                     float flutter = 0.78f + 0.12f * std::sin(2 * kPi * 17 * t) +
                                     0.1f * std::sin(2 * kPi * 29.3f * t + 1);
                     float s = roar.Low(n) * 0.9f + rumble.Band(n) * 0.6f +
                               lowCut.Low(low.Next(55)) * 0.5f;
                     // Full thrust until 1.4 s, then a fade that leaves 0.8 s for the engine to
                     // die away.
                     float env = Ramp(t, 0.06f) * (t > 1.4f ? Decay(t - 1.4f, 0.25f) : 1);
                     return s * flutter * env;
                 }),
        0);
    return Finish(out, 0.85f);
}

Buffer Hoverbike() {
    const float length = 2.2f;
    Noise noise(801);
    Oscillator a(Wave::Saw), b(Wave::Saw, 0.4f), c(Wave::Square, 0.2f), whine(Wave::Sine);
    Svf motor, wind;
    wind.Set(2500, 0.7f);
    Buffer out = Generate(length, [&](float t) {
        // The motor climbs from 105 to 225 Hz in 0.7 s, with a wobble of 4 Hz either way. The
        // other oscillators take their pitch from this value, so they rise along with it.
        float hz = 105 + 120 * Ramp(t, 0.7f) + 4 * std::sin(2 * kPi * 5 * t);
        motor.Set(600 + 2500 * Ramp(t, 0.5f), 2.0f);
        float s = motor.Low(a.Next(hz) + b.Next(hz * 1.006f) + 0.3f * c.Next(hz * 2));
        s += whine.Next(hz * 4) * 0.12f * (0.7f + 0.3f * std::sin(2 * kPi * 9 * t));
        // The wind follows a half sine over the whole length, loudest in the middle; the min keeps
        // the angle from passing pi.
        s += wind.High(noise.Bipolar()) * 0.15f * std::sin(kPi * std::min(1.0f, t / length));
        float env = Ramp(t, 0.08f) * (t > 1.4f ? Decay(t - 1.4f, 0.28f) : 1);
        return s * env;
    });
    return Finish(out, 0.8f);
}

Buffer Trampoline() {
    Buffer out(Frames(0.8f), 0.0f);
    Mix(out, Thud(0.15f, 90, 55, 0.02f, 0.05f, 901, 0.4f), 0, 0.4f);
    Oscillator tone(Wave::Sine), twang(Wave::Triangle, 0.25f), ring(Wave::Sine);
    // The spring: pitch jumps up, then wobbles as it settles.
    Mix(out,
        Generate(0.78f,
                 [&](float t) {
                     // The pitch leaps from 150 Hz towards 262.5 Hz while a 10.5 Hz wobble of up
                     // to 16 percent dies away. The upper tones follow hz and fade sooner, leaving
                     // the plain sine.
                     float hz = 150 * (1 + 0.75f * (1 - Decay(t, 0.04f))) *
                                (1 + 0.16f * Decay(t, 0.18f) * std::sin(2 * kPi * 10.5f * t));
                     float s = tone.Next(hz) + 0.35f * twang.Next(hz * 2) * Decay(t, 0.1f) +
                               0.3f * ring.Next(hz * 3.7f) * Decay(t, 0.03f);
                     return s * Ramp(t, 0.003f) * Decay(t, 0.22f);
                 }),
        0);
    return Finish(out, 0.85f);
}

Buffer BrokenGlass() {
    Noise noise(1001);
    Svf high, band, shower;
    high.Set(1800);
    band.Set(3500, 1.0f);
    shower.Set(5500);
    Buffer out = Generate(1.1f, [&](float t) {
        float n = noise.Bipolar();
        // Three filters split one noise source by time: a crack of 18 ms, a body of 50 ms and a
        // thin high shower that lasts into the falling shards.
        return high.High(n) * Decay(t, 0.018f) + band.Band(n) * Decay(t, 0.05f) * 0.6f +
               shower.High(n) * Decay(t, 0.22f) * 0.2f;
    });
    AddShards(out, Frames(0.005f), 1002, 45, 0.7f, 2200, 9000, 0.5f);
    return Finish(out, 0.9f);
}

Buffer Reborn() {
    Buffer out(Frames(1.45f), 0.0f);
    AddArpeggio(out, 0, {72, 76, 79, 84, 88, 91, 96}, 0.07f, 0.35f, 0.5f, 0.2f);
    // Peaks at 0.8 of its one second, the moment the chord below is loudest.
    Mix(out, Swoosh(1.0f, 300, 6000, 0.9f, 1101, 0.8f), 0, 0.35f);
    Oscillator a(Wave::Saw), b(Wave::Saw, 0.3f), c(Wave::Saw, 0.6f);
    Svf filter;
    filter.Set(1500, 0.7f);
    Mix(out,
        Generate(1.4f,
                 [&](float t) {
                     float s = a.Next(MidiToHz(60)) + b.Next(MidiToHz(67)) + c.Next(MidiToHz(72));
                     // The first ramp is complete at 0.8 s, exactly when the second starts down,
                     // so the chord swells to one peak and reaches zero at 1.4 s.
                     return filter.Low(s) * Ramp(t, 0.8f) * Ramp(1.4f - t, 0.6f) * 0.2f;
                 }),
        0);
    Echo(out, 0.12f, 0.35f, 0.3f);
    return Finish(out, 0.85f);
}

Buffer BoardCrash() {
    Buffer out(Frames(0.95f), 0.0f);
    Oscillator snap(Wave::Square);
    // Two layers below draw from this one generator: the second carries on where the first
    // stopped, so swapping them would change both.
    Noise noise(1201);
    Svf high, band;
    high.Set(3000);
    band.Set(2500, 0.8f);
    Mix(out,
        Generate(0.03f,
                 [&](float t) {
                     return (snap.Next(2200) * 0.5f + high.High(noise.Bipolar())) * Decay(t, 0.01f);
                 }),
        0);
    Mix(out, Thud(0.3f, 120, 50, 0.03f, 0.07f, 1202, 0.5f), 0, 0.7f);
    Mix(out, Generate(0.6f, [&](float t) { return band.Band(noise.Bipolar()) * Decay(t, 0.12f); }),
        Frames(0.01f), 0.4f);
    // Wood rather than glass: the pieces lie lower, from 1500 to 6000 Hz, than the shards of
    // BrokenGlass.
    AddShards(out, Frames(0.015f), 1203, 30, 0.45f, 1500, 6000, 0.45f);
    return Finish(out, 0.9f);
}

Buffer BonusText() {
    Buffer out(Frames(0.75f), 0.0f);
    // Swells until 0.21 s, so it leads straight into the two bells at 0.22 s.
    Mix(out, Swoosh(0.3f, 400, 4500, 1.2f, 1301, 0.7f), 0, 0.5f);
    Mix(out, Bell(MidiToHz(88), 0.22f, 0.35f), Frames(0.22f));
    Mix(out, Bell(MidiToHz(95), 0.18f, 0.3f), Frames(0.22f), 0.6f);
    Echo(out, 0.1f, 0.3f, 0.25f);
    return Finish(out, 0.8f);
}

Buffer BonusBox() {
    Buffer out(Frames(1.15f), 0.0f);
    const float run[4] = {79, 84, 88, 91};  // G C E G, into a C chord
    // The four notes start at 0, 0.055, 0.11 and 0.165 s, and the chord follows at 0.24 s.
    // Oscillator and filter are made anew for each, so no note inherits the state of the last.
    for (int i = 0; i < 4; ++i) {
        Oscillator sq(Wave::Square, 0, 0.25f);
        OnePole low;
        low.Set(5000);
        float hz = MidiToHz(run[i]);
        Mix(out,
            Generate(0.25f,
                     [&](float t) {
                         return low.Low(sq.Next(hz)) * Ramp(t, 0.002f) * Decay(t, 0.08f) * 0.5f;
                     }),
            Frames(0.055f * i));
    }
    std::vector<Oscillator> chord;
    const float notes[4] = {84, 88, 91, 96};
    // Different start phases keep the four squares from switching together on the first sample.
    for (int i = 0; i < 4; ++i) chord.emplace_back(Wave::Square, 0.2f * i, 0.5f);
    Oscillator vib(Wave::Sine), tri(Wave::Triangle, 0.25f);
    OnePole low;
    low.Set(4000);
    Mix(out,
        Generate(0.85f,
                 [&](float t) {
                     // One vibrato factor for the whole chord, so the notes bend together and stay
                     // in tune with each other.
                     float v = 1 + 0.01f * Ramp(t - 0.1f, 0.1f) * vib.Next(6.5f);
                     float s = tri.Next(MidiToHz(72) * v) * 0.5f;
                     for (int i = 0; i < 4; ++i) s += chord[i].Next(MidiToHz(notes[i]) * v) * 0.2f;
                     return low.Low(s) * Ramp(t, 0.003f) *
                            (t < 0.35f ? 1 : Decay(t - 0.35f, 0.2f)) * 0.6f;
                 }),
        Frames(0.24f));
    AddShards(out, Frames(0.3f), 1401, 10, 0.6f, 3000, 6000, 0.15f);
    Echo(out, 0.11f, 0.3f, 0.25f);
    return Finish(out, 0.85f);
}

// The two windows don't overlap, so adding the gates gives a short blast of 0.14 s, a pause, and a
// long one up to 0.85 s.
Buffer ChaserStart() {
    // "Tweet — tweeeet": the guard has seen you.
    Buffer out = Whistle(
        0.95f, [](float) { return 2900.0f; },
        [](float t) { return Gate(t, 0.0f, 0.14f) + Gate(t, 0.22f, 0.85f); }, 1501);
    return Finish(out, 0.75f);
}

Buffer ChaserNear() {
    Buffer out = Whistle(
        0.55f, [](float) { return 3100.0f; },
        [](float t) { return Gate(t, 0.0f, 0.1f) + Gate(t, 0.16f, 0.3f); }, 1601);
    Mix(out, Thud(0.2f, 90, 45, 0.02f, 0.05f, 1602, 0.6f), 0, 0.5f);
    // A second footstep at 0.3 s, as the last chirp ends. Its different seed keeps it from being
    // an exact copy of the first.
    Mix(out, Thud(0.2f, 90, 45, 0.02f, 0.05f, 1603, 0.6f), Frames(0.3f), 0.5f);
    return Finish(out, 0.8f);
}

// The pitch sinks from 2900 Hz towards 1300 Hz as the sound fades.
Buffer ChaserFar() {
    // The whistle sinks and dulls as the guard drops back.
    Buffer out = Whistle(
        0.9f, [](float t) { return 1300 + 1600 * Decay(t, 0.35f); },
        [](float t) { return Ramp(t, 0.01f) * Decay(t, 0.35f); }, 1701);
    OnePole dull;
    // Filters in place and in time order, since each output depends on the filter's memory of the
    // samples before. The cutoff drops from 8000 Hz towards 1500 Hz along with the pitch.
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kRate;
        dull.Set(1500 + 6500 * Decay(t, 0.3f));
        out[i] = dull.Low(out[i]);
    }
    return Finish(out, 0.65f);
}

Buffer TrainHorn() {
    const float hz[3] = {277.18f, 349.23f, 415.30f};  // the classic air-horn chord
    Oscillator osc[6];
    // Two saws per chord note: note i uses entries 2i and 2i + 1, one tuned 6 cents up and the
    // other 6 down.
    for (int i = 0; i < 6; ++i) osc[i] = Oscillator(Wave::Saw, 0.17f * i);
    Noise noise(1801);
    Svf filter, air;
    filter.Set(1600, 1.0f);
    air.Set(1200, 1.5f);
    Adsr env{0.05f, 0.1f, 0.9f, 0.3f};
    const float detune = Semitones(0.06f);
    Buffer out = Generate(env.Length(1.15f), [&](float t) {
        // The horn speaks 0.6 of a semitone flat and comes up to pitch as the air pressure builds.
        float bend = Semitones(-0.6f * Decay(t, 0.05f));
        float trem = 1 + 0.03f * std::sin(2 * kPi * 5 * t);
        float s = 0;
        for (int i = 0; i < 3; ++i)
            s +=
                osc[2 * i].Next(hz[i] * bend * detune) + osc[2 * i + 1].Next(hz[i] * bend / detune);
        s = filter.Low(s) + air.Band(noise.Bipolar()) * 0.3f;
        // The held time of 1.15 s must match the one given to Length above, or the release would
        // not fit the buffer.
        return s * env.At(t, 1.15f) * trem;
    });
    return Finish(out, 0.85f);
}

}  // namespace qv::sound
