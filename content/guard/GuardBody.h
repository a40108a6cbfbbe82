#pragma once
// The guard's blocky figure on the runners' shared skeleton, in a police-like
// uniform (peaked cap with badge, shirt with badge and tie, belt with holster
// and radio, dark trousers, boots), and his dog that runs at his side. Both
// hang under the guard's root so one clip player drives them.
#include <array>
#include <string>

#include "content/characters/CharacterRig.h"

namespace qv {

class GameObject;
class World;

// A little taller and heavier than the runners.
RigMeasure GuardMeasure();
// The bones (named as BonePaths) and their meshes under root.
void BuildGuardBody(World& world, GameObject* root);

enum DogBone {
    kDogRoot,
    kDogBody,
    kDogHead,
    kDogTail,
    kDogLegFL,
    kDogLegFR,
    kDogLegBL,
    kDogLegBR,
    kDogBoneCount
};

// Paths of the dog's bones from the guard's root.
const std::array<std::string, kDogBoneCount>& DogPaths();
// Height of the dog's body bone above the ground at rest.
inline constexpr float kDogBodyY = 0.62f;
// Where the dog runs, from the guard's feet: beside him, half a step ahead.
inline constexpr Vector3 kDogPlace{-1.15f, 0, 0.35f};
// The dog under root, as the child "Dog".
void BuildGuardDog(World& world, GameObject* root);

}  // namespace qv
