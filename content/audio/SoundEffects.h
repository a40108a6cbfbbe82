/*
 * Declares one function for each effect, all of the same shape: no arguments, and a synth::Buffer
 * returned by value. The caller receives the sound itself and has no pitch, length or volume to
 * choose at this level.
 */
#pragma once
// The game's one-shot sound effects, mono at 44100 Hz.
#include "engine/audio/Synth.h"

namespace qv::sound {

synth::Buffer CoinChime();
synth::Buffer ButtonClick();
synth::Buffer TapToPlay();
synth::Buffer OpenBox();
synth::Buffer SwipeSide();
synth::Buffer SwipeUp();
synth::Buffer SwipeDown();
synth::Buffer BoardOn();
synth::Buffer Collision();
synth::Buffer FatalCrash();
synth::Buffer Surprise();
synth::Buffer ShowMessage();
synth::Buffer Jetpack();
synth::Buffer Hoverbike();
synth::Buffer Trampoline();
synth::Buffer BrokenGlass();
synth::Buffer Reborn();
synth::Buffer BoardCrash();
synth::Buffer BonusText();
synth::Buffer BonusBox();
synth::Buffer ChaserStart();
synth::Buffer ChaserNear();
synth::Buffer ChaserFar();
synth::Buffer TrainHorn();

}  // namespace qv::sound
