/*
 * Turns timed whole-body poses into an animation clip, split into one smoothed rotation track per
 * bone and a position track for the hips.
 */
#include "content/characters/HeroPose.h"

#include <utility>

namespace qv {

Pose Pose::Mirrored() const {
    static const std::pair<Bone, Bone> pairs[] = {
        {kArmL, kArmR}, {kForeArmL, kForeArmR}, {kLegL, kLegR}, {kShinL, kShinR}, {kFootL, kFootR}};
    Pose m = *this;
    for (auto [l, r] : pairs) std::swap(m.rot[l], m.rot[r]);
    // A reflection across x keeps turns about x and reverses those about y and z, so {10, 20, 30}
    // on the left arm ends up as {10, -20, -30} on the right.
    for (Vector3& e : m.rot) e = {e.x, -e.y, -e.z};
    m.hips.x = -m.hips.x;
    return m;
}

AnimationClipRef MakePoseClip(const std::string& name, WrapMode wrap,
                              const std::vector<PoseKey>& keys, const RigMeasure& rig) {
    AnimationClip clip(name, wrap);
    for (int b = 0; b < kBoneCount; ++b) {
        std::vector<Keyframe<Vector3>> euler;
        euler.reserve(keys.size());
        for (const PoseKey& k : keys) euler.push_back({k.time, k.pose.rot[b]});
        clip.Track(BonePaths()[b]).Rotation(std::move(euler), Interp::Smooth);
    }
    std::vector<Keyframe<Vector3>> hips;
    // Poses store only a hip offset; adding the rig's rest height here lets bodies of different
    // heights share them.
    for (const PoseKey& k : keys) hips.push_back({k.time, Vector3{0, rig.hipY, 0} + k.pose.hips});
    clip.Track(BonePaths()[kHips]).Position(std::move(hips), Interp::Smooth);
    if (!keys.empty()) clip.SetLength(keys.back().time);
    return clip.Share();
}

}  // namespace qv
