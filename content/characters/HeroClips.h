#pragma once
// Every clip a character plays, keyed on the shared skeleton. The clips are
// authored on a slow clock: the hero plays one-shots at 3x (5.25x for jumps)
// and its run clips at 1.75x, so the lengths below are those at speed 1.
#include "content/characters/CharacterRig.h"
#include "engine/anim/AnimationClip.h"

namespace qv {

class HeroController;

// Fills the clip fields of the hero and adds every clip to its player.
void AssignHeroClips(HeroController& hero, const RigMeasure& rig);

// Looping poses of the three result models.
struct PoseModelClips {
    AnimationClipRef stun, win, lose;
};
PoseModelClips BuildPoseModelClips(const RigMeasure& rig);

}  // namespace qv
