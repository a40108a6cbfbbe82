/*
 * Builds the guard's six animation clips from poses written out in code. The pose functions return
 * plain values for the man and for his dog, the key functions pair them at chosen times, and
 * MakeGuardClip turns such a list into rotation and position tracks. BuildGuardClips runs this for
 * each clip with one set of rig measures. Man and dog share each key, so they stay in step
 * whichever clip plays.
 */
#include "content/guard/GuardClips.h"

#include <array>

#include "content/characters/HeroPose.h"
#include "content/guard/GuardBody.h"

namespace qv {

namespace {

// The dog's bones as Euler degrees (+X pitches a leg back and the nose down),
// and its body lifted (y) and pushed forward (z) from rest.
struct DogPose {
    // Starts at zero, so a bone that a pose doesn't set is still keyed, at zero rotation.
    std::array<Vector3, kDogBoneCount> rot{};
    Vector3 shift{};
    // Replaces the bone's rotation and returns the pose itself, so that calls can be chained.
    DogPose& Set(DogBone b, const Vector3& e) {
        rot[b] = e;
        return *this;
    }
};

// One moment of a clip, with the time in seconds at speed 1.
struct GuardKey {
    float time;
    Pose guard;
    DogPose dog;
};
using Keys = std::vector<GuardKey>;

// Needs at least one key, because the last one gives the length, and the keys must be listed in
// rising time.
AnimationClipRef MakeGuardClip(const std::string& name, WrapMode wrap, const Keys& keys,
                               const RigMeasure& rig) {
    AnimationClip clip(name, wrap);
    // Each bone gets a track, including those that stay at zero throughout, so no bone is left out
    // of a clip.
    for (int b = 0; b < kBoneCount; ++b) {
        std::vector<Keyframe<Vector3>> euler;
        for (const GuardKey& k : keys) euler.push_back({k.time, k.guard.rot[b]});
        clip.Track(BonePaths()[b]).Rotation(std::move(euler), Interp::Smooth);
    }
    std::vector<Keyframe<Vector3>> hips;
    // The pose's hips value is an offset from standing height, while the track holds positions, so
    // the rig's hip height is added here.
    for (const GuardKey& k : keys) hips.push_back({k.time, Vector3{0, rig.hipY, 0} + k.guard.hips});
    clip.Track(BonePaths()[kHips]).Position(std::move(hips), Interp::Smooth);
    // Starts after kDogRoot: the dog's root gets no track, so the clips don't touch where he is
    // placed beside the guard.
    for (int b = kDogBody; b < kDogBoneCount; ++b) {
        std::vector<Keyframe<Vector3>> euler;
        for (const GuardKey& k : keys) euler.push_back({k.time, k.dog.rot[b]});
        clip.Track(DogPaths()[b]).Rotation(std::move(euler), Interp::Smooth);
    }
    std::vector<Keyframe<Vector3>> body;
    // As with the hips, the shift is added to the rest height: the leap's 0.35 puts the body at
    // 0.62 + 0.35 = 0.97, sitting at 0.62 - 0.16 = 0.46.
    for (const GuardKey& k : keys) body.push_back({k.time, Vector3{0, kDogBodyY, 0} + k.dog.shift});
    clip.Track(DogPaths()[kDogBody]).Position(std::move(body), Interp::Smooth);
    // The last key ends the clip, so a pose is held at the end by keying it twice.
    clip.SetLength(keys.back().time);
    return clip.Share();
}

// ---------------------------------------------------------------- guard poses

Pose Stand() {
    // Winded, Puzzled and AtEase start from this pose but set all four arm bones again; it is
    // keyed by itself in the jump.
    Pose p;
    p.Set(kArmL, {0, 0, -8}).Set(kArmR, {0, 0, 8});
    p.Set(kForeArmL, {-10, 0, 0}).Set(kForeArmR, {-10, 0, 0});
    return p;
}

// Heavy strides, leaning in, fists pumping.
Pose RunReach() {
    // The left leg reaches forward (negative X) with the right arm, as in a real stride. The neck
    // bends back 14 against the spine's 18, which keeps the face toward the runner.
    Pose p;
    p.Lift({0, -0.06f, 0});
    p.Set(kHips, {0, 6, 0}).Set(kSpine, {18, -8, 0}).Set(kNeck, {-14, 4, 0});
    p.Set(kLegL, {-46, 0, 0}).Set(kShinL, {20, 0, 0}).Set(kFootL, {-14, 0, 0});
    p.Set(kLegR, {30, 0, 0}).Set(kShinR, {68, 0, 0}).Set(kFootR, {28, 0, 0});
    p.Set(kArmL, {46, 0, -12}).Set(kForeArmL, {-70, 0, 0});
    p.Set(kArmR, {-58, 0, 12}).Set(kForeArmR, {-90, 0, 0});
    return p;
}
// The moment between two strides: the left leg is under the body while the right, its knee folded
// by 100, swings through. The hips are at +0.05 here and -0.06 at full reach, which gives the
// heavy bob.
Pose RunPass() {
    Pose p;
    p.Lift({0, 0.05f, 0});
    p.Set(kSpine, {16, 0, 0}).Set(kNeck, {-12, 0, 0});
    p.Set(kLegL, {4, 0, 0}).Set(kShinL, {18, 0, 0}).Set(kFootL, {6, 0, 0});
    p.Set(kLegR, {-30, 0, 0}).Set(kShinR, {100, 0, 0}).Set(kFootR, {20, 0, 0});
    p.Set(kArmL, {14, 0, -12}).Set(kForeArmL, {-80, 0, 0});
    p.Set(kArmR, {-14, 0, 12}).Set(kForeArmR, {-85, 0, 0});
    return p;
}

// The push before a jump. Thigh, shin and foot angles nearly cancel so that the soles stay almost
// level: -32 + 58 - 22 = 4 on the left and -20 + 52 - 26 = 6 on the right.
Pose Crouch() {
    Pose p;
    p.Lift({0, -0.2f, 0});
    p.Set(kSpine, {26, 0, 0}).Set(kNeck, {-20, 0, 0});
    p.Set(kLegL, {-32, 0, 0}).Set(kShinL, {58, 0, 0}).Set(kFootL, {-22, 0, 0});
    p.Set(kLegR, {-20, 0, 0}).Set(kShinR, {52, 0, 0}).Set(kFootR, {-26, 0, 0});
    p.Set(kArmL, {40, 0, -14}).Set(kForeArmL, {-30, 0, 0});
    p.Set(kArmR, {40, 0, 14}).Set(kForeArmR, {-30, 0, 0});
    return p;
}

// Knees up, one hand holding the cap on.
Pose Leap() {
    Pose p;
    p.Lift({0, 0.1f, 0});
    p.Set(kSpine, {14, 0, 0}).Set(kNeck, {-10, 0, 0});
    p.Set(kLegL, {-80, 0, -5}).Set(kShinL, {100, 0, 0}).Set(kFootL, {15, 0, 0});
    p.Set(kLegR, {20, 0, 5}).Set(kShinR, {90, 0, 0}).Set(kFootR, {25, 0, 0});
    p.Set(kArmL, {-40, 0, -50}).Set(kForeArmL, {-30, 0, 0});
    p.Set(kArmR, {-150, 0, 30}).Set(kForeArmR, {-70, 0, 0});
    return p;
}

// Knees soft and arms spread for balance. It ends the jump and both opens and closes the fall.
Pose Landing() {
    Pose p;
    p.Set(kSpine, {12, 0, 0}).Set(kNeck, {-8, 0, 0});
    p.Set(kLegL, {-26, 0, -4}).Set(kShinL, {30, 0, 0}).Set(kFootL, {-4, 0, 0});
    p.Set(kLegR, {-6, 0, 4}).Set(kShinR, {26, 0, 0}).Set(kFootR, {-10, 0, 0});
    p.Set(kArmL, {-20, 0, -55}).Set(kForeArmL, {-30, 0, 0});
    p.Set(kArmR, {-10, 0, 52}).Set(kForeArmR, {-30, 0, 0});
    return p;
}

// Arms thrown up and legs apart, for the middle of the fall.
Pose Flail() {
    Pose p;
    p.Set(kSpine, {-8, 0, 0}).Set(kNeck, {-12, 0, 0});
    p.Set(kLegL, {-30, 0, -10}).Set(kShinL, {40, 0, 0}).Set(kFootL, {10, 0, 0});
    p.Set(kLegR, {14, 0, 10}).Set(kShinR, {60, 0, 0}).Set(kFootR, {20, 0, 0});
    p.Set(kArmL, {-140, 0, -35}).Set(kForeArmL, {-25, 0, 0});
    p.Set(kArmR, {-125, 0, 35}).Set(kForeArmR, {-35, 0, 0});
    return p;
}

// Bent over, hands on the knees, out of breath.
Pose Winded() {
    Pose p = Stand();
    p.Lift({0, -0.1f, 0});
    p.Set(kSpine, {48, 0, 0}).Set(kNeck, {-30, 0, 0});
    p.Set(kLegL, {-22, 0, -6}).Set(kShinL, {26, 0, 0}).Set(kFootL, {-4, 0, 0});
    p.Set(kLegR, {-22, 0, 6}).Set(kShinR, {26, 0, 0}).Set(kFootR, {-4, 0, 0});
    p.Set(kArmL, {-30, 0, -14}).Set(kForeArmL, {-10, 0, 0});
    p.Set(kArmR, {-30, 0, 14}).Set(kForeArmR, {-10, 0, 0});
    return p;
}

// Upright again, scratching his head under the cap.
Pose Puzzled() {
    Pose p = Stand();
    p.Set(kNeck, {-6, 0, 12});
    p.Set(kArmR, {-40, 0, 110}).Set(kForeArmR, {-110, 0, 0});
    p.Set(kArmL, {10, 0, -25}).Set(kForeArmL, {-95, 30, 0});
    return p;
}

// The lunge: both hands out for the collar.
Pose Grab() {
    Pose p;
    p.Lift({0, -0.08f, 0});
    p.Set(kSpine, {30, 0, 0}).Set(kNeck, {-24, 0, 0});
    p.Set(kLegL, {-50, 0, 0}).Set(kShinL, {40, 0, 0}).Set(kFootL, {-10, 0, 0});
    p.Set(kLegR, {28, 0, 0}).Set(kShinR, {20, 0, 0}).Set(kFootR, {10, 0, 0});
    p.Set(kArmL, {-100, 0, -6}).Set(kForeArmL, {-20, 0, 0});
    p.Set(kArmR, {-100, 0, 6}).Set(kForeArmR, {-20, 0, 0});
    return p;
}

// Starts from Grab and doesn't set the feet, so they keep the lunge's angles; a change to Grab's
// feet shows here too.
Pose Hold() {
    Pose p = Grab();
    p.Lift({0, 0, 0});
    p.Set(kSpine, {10, 0, 0}).Set(kNeck, {-8, 0, 0});
    p.Set(kLegL, {-16, 0, 0}).Set(kShinL, {14, 0, 0}).Set(kLegR, {8, 0, 0}).Set(kShinR, {10, 0, 0});
    p.Set(kArmL, {-80, 0, -4}).Set(kForeArmL, {-40, 0, 0});
    p.Set(kArmR, {-70, 0, 4}).Set(kForeArmR, {-50, 0, 0});
    return p;
}

// Thumbs in the belt, weight on one leg.
Pose AtEase() {
    Pose p = Stand();
    p.Set(kHips, {0, 0, 3}).Set(kLegL, {0, 0, -4}).Set(kLegR, {-4, 0, 6}).Set(kShinR, {8, 0, 0});
    p.Set(kArmL, {10, 0, -28}).Set(kForeArmL, {-80, 40, 0});
    p.Set(kArmR, {10, 0, 28}).Set(kForeArmR, {-80, -40, 0});
    return p;
}

// ---------------------------------------------------------------- dog poses

DogPose Gallop(float phase) {
    // Gathered (0) or stretched (1).
    DogPose d;
    // Each angle is a straight blend, stretched * s + gathered * (1 - s). The left foreleg goes
    // from 25 at 0 to -55 at 1, while the left hind leg goes from -35 to 50. Left and right differ
    // by 5 to 10 degrees so that the pairs don't move as one.
    const float s = phase;
    d.shift = {0, 0.04f * s, 0};
    d.Set(kDogBody, {-4 * s + 3 * (1 - s), 0, 0});
    d.Set(kDogHead, {6 * (1 - s), 0, 0}).Set(kDogTail, {-20, 0, 0});
    d.Set(kDogLegFL, {-55 * s + 25 * (1 - s), 0, 0}).Set(kDogLegFR, {-45 * s + 30 * (1 - s), 0, 0});
    d.Set(kDogLegBL, {50 * s - 35 * (1 - s), 0, 0}).Set(kDogLegBR, {40 * s - 40 * (1 - s), 0, 0});
    return d;
}

// Full stretch in the air, forelegs ahead and hind legs trailing.
DogPose DogLeap() {
    DogPose d;
    d.shift = {0, 0.35f, 0};
    d.Set(kDogBody, {-8, 0, 0}).Set(kDogHead, {-6, 0, 0}).Set(kDogTail, {-30, 0, 0});
    d.Set(kDogLegFL, {-70, 0, 0}).Set(kDogLegFR, {-65, 0, 0});
    d.Set(kDogLegBL, {65, 0, 0}).Set(kDogLegBR, {60, 0, 0});
    return d;
}

// Coming down nose first; the head turns back by the same 10 degrees that the body tips.
DogPose DogDrop() {
    DogPose d;
    d.shift = {0, 0.1f, 0};
    d.Set(kDogBody, {10, 0, 0}).Set(kDogHead, {-10, 0, 0}).Set(kDogTail, {-45, 0, 0});
    d.Set(kDogLegFL, {-25, 0, 0}).Set(kDogLegFR, {-20, 0, 0});
    d.Set(kDogLegBL, {15, 0, 0}).Set(kDogLegBR, {20, 0, 0});
    return d;
}

// On its haunches; the tail wags by `wag` degrees.
DogPose Sit(float wag, float look = 0) {
    // The body tips up by 32, so the head is turned down by 28 to look ahead, and the forelegs
    // turn by the opposite 32. `look` turns the head sideways, in degrees.
    DogPose d;
    d.shift = {0, -0.16f, -0.05f};
    d.Set(kDogBody, {-32, 0, 0}).Set(kDogHead, {28, look, 0}).Set(kDogTail, {60, wag, 0});
    d.Set(kDogLegFL, {32, 0, 0}).Set(kDogLegFR, {32, 0, 0});
    d.Set(kDogLegBL, {-70, 0, 0}).Set(kDogLegBR, {-70, 0, 0});
    return d;
}

// Reared up at the catch, front paws out.
DogPose Pounce() {
    DogPose d;
    d.shift = {0, 0.2f, 0.5f};
    d.Set(kDogBody, {-38, 0, 0}).Set(kDogHead, {30, 0, 0}).Set(kDogTail, {-10, 0, 0});
    d.Set(kDogLegFL, {-30, 0, 0}).Set(kDogLegFR, {-50, 0, 0});
    d.Set(kDogLegBL, {20, 0, 0}).Set(kDogLegBR, {30, 0, 0});
    return d;
}

// ---------------------------------------------------------------- clips

Keys RunKeys() {
    // One loop is two strides: the second half mirrors the first, and the last key repeats the
    // first so that the loop closes without a jerk. The dog is stretched at 0, 0.225 and 0.45, so
    // he makes two bounds in that time.
    const float L = 0.45f;
    return {{0, RunReach(), Gallop(1)},
            {L * 0.25f, RunPass(), Gallop(0)},
            {L * 0.5f, RunReach().Mirrored(), Gallop(1)},
            {L * 0.75f, RunPass().Mirrored(), Gallop(0)},
            {L, RunReach(), Gallop(1)}};
}

Keys JumpKeys() {
    return {{0, Crouch(), Gallop(0)},
            {0.12f, Stand(), DogLeap()},
            {0.3f, Leap(), DogLeap()},
            {0.48f, Leap(), DogDrop()},
            {0.6f, Landing(), Gallop(0)}};
}

Keys FallKeys() {
    return {{0, Landing(), DogDrop()}, {0.25f, Flail(), DogDrop()}, {0.5f, Landing(), Gallop(0)}};
}

// The dog looks to one side and then the other while the guard gets his breath back. The two equal
// keys at the end hold the puzzled pose for half a second.
Keys StanKeys() {
    return {{0, RunPass(), Gallop(0)},     {0.3f, Winded(), Sit(0)},  {0.7f, Winded(), Sit(0, 25)},
            {1.1f, Winded(), Sit(0, -25)}, {1.5f, Puzzled(), Sit(0)}, {2.0f, Puzzled(), Sit(0)}};
}

// Opens on the run's first pose. The lunge is held from 0.25 to 0.6 so that the catch can be read,
// then both settle.
Keys AttackKeys() {
    return {{0, RunReach(), Gallop(1)},
            {0.25f, Grab(), Pounce()},
            {0.6f, Grab(), Pounce()},
            {1.2f, Hold(), Sit(30)}};
}

// The tail changes sides at each half-second key. Each turn of the head is keyed twice to hold it
// for half a second, and the last key equals the first for the loop.
Keys IdleKeys() {
    Pose look = AtEase();
    look.Set(kNeck, {0, 25, 0});
    Pose back = AtEase();
    back.Set(kNeck, {0, -20, 0});
    return {{0, AtEase(), Sit(20)},   {0.5f, AtEase(), Sit(-20)}, {1.0f, look, Sit(20)},
            {1.5f, look, Sit(-20)},   {2.0f, back, Sit(20)},      {2.5f, back, Sit(-20)},
            {3.0f, AtEase(), Sit(20)}};
}

}  // namespace

// The hips are keyed at rig.hipY, so rig must hold the measures of the skeleton that plays the
// clips. Run and idle loop; their key lists must keep equal first and last keys.
GuardClips BuildGuardClips(const RigMeasure& rig) {
    GuardClips c;
    c.run = MakeGuardClip("GuardRun", WrapMode::Loop, RunKeys(), rig);
    c.jump = MakeGuardClip("GuardJump", WrapMode::Once, JumpKeys(), rig);
    c.fall = MakeGuardClip("GuardFall", WrapMode::Once, FallKeys(), rig);
    c.stan = MakeGuardClip("GuardStunned", WrapMode::Once, StanKeys(), rig);
    c.attack = MakeGuardClip("GuardAttack", WrapMode::Once, AttackKeys(), rig);
    c.idle = MakeGuardClip("GuardIdle", WrapMode::Loop, IdleKeys(), rig);
    return c;
}

}  // namespace qv
