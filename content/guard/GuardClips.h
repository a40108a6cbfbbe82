#pragma once
// The guard's clips, keyed on the shared skeleton with his dog's legs in the
// same clips. Lengths are at speed 1; the chase plays them at 0.75.
#include "content/characters/CharacterRig.h"
#include "engine/anim/AnimationClip.h"

namespace qv {

struct GuardClips {
    AnimationClipRef run, jump, fall, stan, attack, idle;
};

GuardClips BuildGuardClips(const RigMeasure& rig);

}  // namespace qv
