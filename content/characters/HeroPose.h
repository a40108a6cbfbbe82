#pragma once
// Poses of the shared skeleton and clips keyed from them. A pose gives every
// bone a rotation (Euler degrees from the rest pose: arms hanging, legs
// straight) and lifts or drops the hips; a clip is a list of timed poses.
// Rotation sense: +X swings a hanging limb backwards and leans the spine
// forward, +Z swings a hanging limb towards +X and leans the spine left,
// +Y turns towards +X.
#include <array>
#include <string>
#include <vector>

#include "content/characters/CharacterRig.h"
#include "engine/anim/AnimationClip.h"

namespace qv {

struct Pose {
    std::array<Vector3, kBoneCount> rot{};
    Vector3 hips{};  // offset from the rest position of the hips

    Pose& Set(Bone b, const Vector3& euler) {
        rot[b] = euler;
        return *this;
    }
    Pose& Add(Bone b, const Vector3& euler) {
        rot[b] += euler;
        return *this;
    }
    Pose& Lift(const Vector3& offset) {
        hips = offset;
        return *this;
    }
    // Left and right swapped, as seen in a mirror.
    Pose Mirrored() const;
};

struct PoseKey {
    float time;
    Pose pose;
};

// A clip over the given keys; its length is the last key's time.
AnimationClipRef MakePoseClip(const std::string& name, WrapMode wrap,
                              const std::vector<PoseKey>& keys, const RigMeasure& rig);

}  // namespace qv
