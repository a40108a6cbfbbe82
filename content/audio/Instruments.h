#pragma once
// The instruments of the game's music. Each renders one note for the
// sequencer: frequency, held seconds, velocity → mono samples.
#include "engine/audio/Synth.h"

namespace qv::sound {

// Drum kit (the frequency is ignored).
synth::Buffer Kick(float hz, float seconds, float velocity);
synth::Buffer Snare(float hz, float seconds, float velocity);
synth::Buffer ClosedHat(float hz, float seconds, float velocity);
synth::Buffer OpenHat(float hz, float seconds, float velocity);
synth::Buffer Crash(float hz, float seconds, float velocity);
synth::Buffer Tom(float hz, float seconds, float velocity);

// Main theme: a warm synth-pop band.
synth::Buffer SynthBass(float hz, float seconds, float velocity);
synth::Buffer ChordStab(float hz, float seconds, float velocity);
synth::Buffer Pad(float hz, float seconds, float velocity);
synth::Buffer Lead(float hz, float seconds, float velocity);
synth::Buffer Pluck(float hz, float seconds, float velocity);

// Bonus road: brighter chip-style voices.
synth::Buffer ChipBass(float hz, float seconds, float velocity);
synth::Buffer ChipArp(float hz, float seconds, float velocity);
synth::Buffer ChipLead(float hz, float seconds, float velocity);
synth::Buffer ChipDrum(float hz, float seconds, float velocity);

}  // namespace qv::sound
