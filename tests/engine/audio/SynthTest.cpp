/*
 * Checks the synthesiser by measuring the buffers it returns. ParseSteps turns pattern text into
 * timed notes, and a Sequencer passes these to an Instrument, a function that returns one buffer
 * per note, and mixes the results into an interleaved stereo loop. Waves and filters are judged by
 * mean, swing, zero crossings and RMS, while the sequencer tests use constant levels so that a
 * single sample tells whether a note sounds there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Sequencer.h"
#include "engine/audio/Synth.h"

using namespace qv::synth;

TEST(ParseSteps, ReadsNotesHoldsRestsAndChords) {
    // Steps are 0.25 beats long and start at beat 8. E4 is the fourth step, so it falls on 8 + 3 ×
    // 0.25 = 8.75. The hyphen after the chord lengthens both of its notes.
    std::vector<SeqNote> n = ParseSteps("C4 - . E4  F#3+Bb5 -  x X Q9 A4", 0.25, 8, 0.5f);
    ASSERT_EQ(n.size(), 7u);
    struct Want {
        double beat, beats;
        float midi, velocity;
    };
    // Both x and X give note 60, but X plays it at 1.25 times the velocity, 0.625 instead of 0.5.
    const Want want[] = {
        {8.0, 0.5, 60, 0.5f},    {8.75, 0.25, 64, 0.5f}, {9.0, 0.5, 54, 0.5f},
        {9.0, 0.5, 82, 0.5f},    {9.5, 0.25, 60, 0.5f},  {9.75, 0.25, 60, 0.625f},
        {10.25, 0.25, 69, 0.5f},  // the unknown "Q9" still takes its step
    };
    for (size_t i = 0; i < n.size(); ++i) {
        EXPECT_DOUBLE_EQ(n[i].beat, want[i].beat) << i;
        EXPECT_DOUBLE_EQ(n[i].beats, want[i].beats) << i;
        EXPECT_FLOAT_EQ(n[i].midi, want[i].midi) << i;
        EXPECT_FLOAT_EQ(n[i].velocity, want[i].velocity) << i;
    }
}

TEST(Oscillator, EveryWaveHasItsPitchNoOffsetAndStaysInRange) {
    const struct {
        Wave wave;
        float width;
    } cases[] = {{Wave::Sine, 0.5f},
                 {Wave::Triangle, 0.5f},
                 {Wave::Saw, 0.5f},
                 {Wave::Square, 0.5f},
                 {Wave::Square, 0.125f}};
    for (const auto& c : cases) {
        Oscillator osc(c.wave, 0.1f, c.width);
        Buffer b = Generate(1.0f, [&](float) { return osc.Next(441); });
        double mean = 0;
        int crossings = 0;
        float lo = 0, hi = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            mean += b[i];
            lo = std::min(lo, b[i]);
            hi = std::max(hi, b[i]);
            // Zero counts as positive, so a sample of exactly zero does not add a second crossing.
            if (i > 0 && (b[i - 1] < 0) != (b[i] < 0)) ++crossings;
        }
        mean /= double(b.size());
        SCOPED_TRACE(int(c.wave));
        // A plain ±1 pulse that is high for an eighth of its cycle averages -0.75, so the narrow
        // square passes only with that offset removed.
        EXPECT_NEAR(mean, 0.0, 0.01);
        EXPECT_LE(hi - lo, 2.3f) << "swing of at most 2, plus a little band-limiting overshoot";
        if (c.width == 0.5f) {
            // 441 cycles in one second cross zero twice each, which makes 882; the margin covers
            // the ends of the buffer.
            EXPECT_NEAR(crossings, 882, 2);
        }
    }
}

TEST(Svf, LowPassKeepsTheBassAndCutsTheTreble) {
    auto throughLowPass = [](float hz) {
        Oscillator osc(Wave::Sine);
        Svf f;
        f.Set(500);
        Buffer b = Generate(0.5f, [&](float) { return f.Low(osc.Next(hz)); });
        Buffer settled(b.begin() + 4410, b.end());  // past the filter's start-up
        // A sine of amplitude 1 has an RMS of √0.5, so the quotient is the filter's gain.
        return Rms(settled) / std::sqrt(0.5f);
    };
    EXPECT_NEAR(throughLowPass(100), 1.0f, 0.1f);
    EXPECT_NEAR(throughLowPass(500), 0.707f, 0.05f) << "-3 dB at the cutoff";
    EXPECT_LT(throughLowPass(8000), 0.01f);
}

TEST(Noise, SameSeedSameSoundAndUniformStaysInRange) {
    Noise a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 10000; ++i) {
        float u = a.Uniform();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        float v = b.Uniform();
        EXPECT_EQ(u, v);
        differs |= c.Uniform() != u;
    }
    EXPECT_TRUE(differs);
}

TEST(Sequencer, LoopIsExactAndTailsWrapToTheStart) {
    // 120 bpm, 4 beats: exactly two seconds. A long note on the last beat
    // must ring on at the start of the loop, as it would when played again.
    Sequencer seq(120, 4);
    ASSERT_EQ(seq.loopFrames(), size_t(2 * kRate));
    Instrument ring = [](float, float, float velocity) {
        return Buffer(Frames(1.0), velocity);  // one second of constant level
    };
    // The note starts on beat 3, at 1.5 s, and sounds for 1 s. Half of it fits before the loop
    // ends at 2 s and the rest covers 0 to 0.5 s, so 0.3 s is loud and 0.6 s silent.
    seq.AddPart({ring, ParseSteps("x", 1, 3), 1.0f, 0.0f});
    std::vector<float> out = seq.Render();
    ASSERT_EQ(out.size(), 2 * seq.loopFrames());
    auto at = [&](double seconds) { return out[2 * Frames(seconds)]; };
    EXPECT_NEAR(at(1.6), 1.0f, 1e-5);
    EXPECT_NEAR(at(0.3), 1.0f, 1e-5) << "the note's second half wraps round";
    EXPECT_EQ(at(0.6), 0.0f);
}

TEST(Sequencer, PanSendsAPartToOneSide) {
    Sequencer seq(120, 1);
    Instrument dc = [](float, float, float) { return Buffer(Frames(0.1), 0.5f); };
    seq.AddPart({dc, ParseSteps("x", 1), 1.0f, -1.0f});
    std::vector<float> out = seq.Render();
    // Full left raises the gain to √2, against 1 in the centre. Samples 100 and 101 are the two
    // sides of frame 50.
    EXPECT_NEAR(out[100], 0.5f * std::sqrt(2.0f), 1e-4);
    EXPECT_NEAR(out[101], 0.0f, 1e-4);
}

TEST(Echo, WrappedRepeatsCarryOverTheLoopEnd) {
    Buffer b(1000, 0.0f);
    b[900] = 1.0f;
    // The delay is 300 samples, so the repeats of sample 900 fall on 1200 and 1500, which wrap to
    // 200 and 500 in a buffer of 1000.
    Echo(b, 300.0f / kRate, 0.5f, 0.5f, true);
    EXPECT_NEAR(b[900], 1.0f, 2e-3f);
    EXPECT_NEAR(b[200], 0.5f, 2e-3f);   // the first repeat, past the end
    EXPECT_NEAR(b[500], 0.25f, 2e-3f);  // the second
    Buffer c(1000, 0.0f);
    c[900] = 1.0f;
    Echo(c, 300.0f / kRate, 0.5f, 0.5f, false);
    EXPECT_EQ(c[200], 0.0f) << "without wrap the tail is dropped";
}
