#pragma once
// The bone hierarchy every character shares. Bones are named children under
// the character's root (its feet); clips drive them by path and worn items
// hang from them by name:
//   Hips ─ Spine ─ Neck ─ Head
//        │       ├ ArmL ─ ForeArmL ─ HandL      (and ArmR …)
//        │       └ Back                         (jetpack, board on the back)
//        ├ LegL ─ ShinL ─ FootL                 (and LegR …)
//   BoardPoint                                  (the ridden board, under the feet)
#include <array>
#include <string>

#include "content/characters/CharacterLook.h"

namespace qv {

class GameObject;
class World;

enum Bone {
    kHips,
    kSpine,
    kNeck,
    kHead,
    kArmL,
    kForeArmL,
    kArmR,
    kForeArmR,
    kLegL,
    kShinL,
    kFootL,
    kLegR,
    kShinR,
    kFootR,
    kBoneCount
};

// Paths from the root, as clips address them.
const std::array<std::string, kBoneCount>& BonePaths();
const std::string& BoneName(Bone b);

// Lengths of one character's body, from its look.
struct RigMeasure {
    float thigh, shin, foot, hipY;
    float torso, torsoW, torsoD, shoulderX, hipX;
    float upperArm, foreArm, head, limb;
    static RigMeasure Of(const CharacterLook& look);
};

// Builds the bones and their blocky meshes under root; returns the mesh
// object of the board carried on the back.
GameObject* BuildCharacterBody(World& world, GameObject* root, const CharacterLook& look);

}  // namespace qv
