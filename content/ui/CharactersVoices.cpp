/*
 * Synthesises the characters' voice clips in memory. BuildCharacterVoices picks a pitch and
 * brightness for each entry and hands them to Call, which renders half a second of two syllables,
 * normalises it and fades its end.
 */
#include "content/ui/CharactersVoices.h"

#include <cmath>
#include <string>

#include "engine/audio/Synth.h"

namespace qv {

namespace {

using namespace synth;

struct Vowel {
    float f1, f2;
};

// A glottal buzz through two formant filters, gliding from one vowel to the next.
Buffer Call(float pitch, float brightness, uint32_t seed) {
    // The first syllable takes 0.22 s and the second the remaining 0.28 s; the glide below divides
    // by these lengths.
    const float length = 0.5f;
    Buffer out(Frames(length), 0.0f);
    Oscillator buzz(Wave::Saw);
    Oscillator vibrato(Wave::Sine);
    Noise breath(seed);
    Svf low, high;
    const Vowel e{530 * brightness, 1840 * brightness}, a{760 * brightness, 1220 * brightness};
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // "hey" rises, a short dip, "ya" falls away.
        const bool second = t > 0.22f;
        const float local = second ? t - 0.22f : t;
        const float env = second ? Ramp(local, 0.02f) * Decay(local, 0.12f)
                                 : Ramp(local, 0.015f) * (1 - Ramp(local - 0.14f, 0.06f));
        // At pitch 180 the first syllable climbs from 180 to 207 Hz, and the second falls from
        // about 202 to 157 Hz, before vibrato.
        const float glide =
            second ? 1.12f - 0.25f * local / (length - 0.22f) : 1.0f + 0.15f * local / 0.22f;
        const float hz = pitch * glide * (1 + 0.02f * vibrato.Next(6));
        // The formants stay on e during the first syllable and reach a 0.05 s into the second.
        const float mix = second ? std::min(1.0f, local / 0.05f) : 0.0f;
        low.Set(e.f1 + (a.f1 - e.f1) * mix, 6);
        high.Set(e.f2 + (a.f2 - e.f2) * mix, 8);
        const float source =
            buzz.Next(hz) + breath.Bipolar() * (second ? 0.05f : 0.25f * (local < 0.03f));
        out[i] = (low.Band(source) + 0.6f * high.Band(source)) * env;
    }
    Normalize(out, 0.6f);
    FadeOut(out, 0.03f);
    return out;
}

}  // namespace

std::vector<AudioClipPtr> BuildCharacterVoices(size_t count) {
    static const float kPitch[] = {180, 250, 150, 135, 205, 270, 190};
    static const float kBright[] = {1.0f, 1.15f, 0.92f, 0.88f, 1.05f, 1.2f, 1.0f};
    std::vector<AudioClipPtr> voices;
    for (size_t i = 0; i < count; ++i) {
        // The tables repeat after seven entries: i = 7 reuses the pitch of entry 0 but still gets
        // its own name, VoiceHero8, and noise seed, 18.
        const size_t k = i % (sizeof kPitch / sizeof kPitch[0]);
        voices.push_back(MakeAudioClip("VoiceHero" + std::to_string(i + 1),
                                       Call(kPitch[k], kBright[k], static_cast<uint32_t>(i + 11))));
    }
    return voices;
}

}  // namespace qv
