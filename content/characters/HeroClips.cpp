/*
 * Describes the hero's animations as key poses in code and turns them into clips. Small functions
 * return whole-body poses, others place poses on a timeline, and helpers such as Cycle, Map,
 * Mirror and Hold derive key lists from poses or from other lists. AssignHeroClips passes these
 * lists with the body's measures to MakePoseClip, stores each clip in its HeroController field and
 * adds it to the hero's player, if there is one. BuildPoseModelClips makes the result-page clips
 * the same way but only returns them. Many clips share a pose function, so a change to one pose
 * can reach many clips.
 */
#include "content/characters/HeroClips.h"

#include <functional>

#include "content/characters/HeroPose.h"
#include "game/hero/HeroController.h"

namespace qv {

namespace {

using Keys = std::vector<PoseKey>;

// ---------------------------------------------------------------- poses

Pose Stand() {
    Pose p;
    p.Set(kArmL, {0, 0, -7}).Set(kArmR, {0, 0, 7});
    p.Set(kForeArmL, {-12, 0, 0}).Set(kForeArmR, {-12, 0, 0});
    return p;
}

// Left leg reaching forward, right leg pushing off behind.
Pose RunReach() {
    // The signs used here hold for all poses: negative X swings an arm or leg forward, positive X
    // on a shin folds the knee, and negative X on a forearm bends the elbow. The arms counter the
    // legs, so the left arm goes back by 42 while the left leg goes forward by 42. Spine and neck
    // undo most of the hip twist: 8 - 10 + 4 leaves the head about 2 degrees off straight ahead.
    Pose p;
    p.Lift({0, -0.05f, 0});
    p.Set(kHips, {0, 8, 0}).Set(kSpine, {14, -10, 0}).Set(kNeck, {-10, 4, 0});
    p.Set(kLegL, {-42, 0, 0}).Set(kShinL, {16, 0, 0}).Set(kFootL, {-12, 0, 0});
    p.Set(kLegR, {34, 0, 0}).Set(kShinR, {72, 0, 0}).Set(kFootR, {30, 0, 0});
    p.Set(kArmL, {42, 0, -9}).Set(kForeArmL, {-55, 0, 0});
    p.Set(kArmR, {-48, 0, 9}).Set(kForeArmR, {-85, 0, 0});
    return p;
}

// Left leg under the body, right knee swinging through high.
Pose RunPass() {
    Pose p;
    p.Lift({0, 0.07f, 0});
    p.Set(kSpine, {12, 0, 0}).Set(kNeck, {-8, 0, 0});
    p.Set(kLegL, {6, 0, 0}).Set(kShinL, {14, 0, 0}).Set(kFootL, {6, 0, 0});
    p.Set(kLegR, {-34, 0, 0}).Set(kShinR, {105, 0, 0}).Set(kFootR, {22, 0, 0});
    p.Set(kArmL, {12, 0, -9}).Set(kForeArmL, {-70, 0, 0});
    p.Set(kArmR, {-12, 0, 9}).Set(kForeArmR, {-78, 0, 0});
    return p;
}

// One full stride from two poses: the second half is the mirror of the first, so only one side has
// to be posed. The last key repeats the first, which lets the clip loop without a jump. With
// length 1.0 the keys fall at 0, 0.25, 0.5, 0.75 and 1.0.
Keys Cycle(const Pose& reach, const Pose& pass, float length) {
    return {{0, reach},
            {length * 0.25f, pass},
            {length * 0.5f, reach.Mirrored()},
            {length * 0.75f, pass.Mirrored()},
            {length, reach}};
}

// Knees up, arms out: the middle of a jump.
Pose Tuck() {
    // Negative Z moves the left arm outwards and positive Z the right one, hence the opposite
    // signs of 38. The legs differ slightly so that the figure doesn't look symmetrical in the
    // air.
    Pose p;
    p.Lift({0, 0.12f, 0});
    p.Set(kSpine, {18, 0, 0}).Set(kNeck, {-14, 0, 0});
    p.Set(kLegL, {-85, 0, -6}).Set(kShinL, {115, 0, 0}).Set(kFootL, {20, 0, 0});
    p.Set(kLegR, {-72, 0, 6}).Set(kShinR, {125, 0, 0}).Set(kFootR, {20, 0, 0});
    p.Set(kArmL, {-55, 0, -38}).Set(kForeArmL, {-40, 0, 0});
    p.Set(kArmR, {-60, 0, 38}).Set(kForeArmR, {-40, 0, 0});
    return p;
}

// Front leg straight, back leg folded: a hurdler's jump.
Pose Scissor() {
    Pose p;
    p.Lift({0, 0.06f, 0});
    p.Set(kSpine, {16, 0, 0}).Set(kNeck, {-12, 0, 0});
    p.Set(kLegL, {-75, 0, 0}).Set(kShinL, {12, 0, 0}).Set(kFootL, {-15, 0, 0});
    p.Set(kLegR, {42, 0, 0}).Set(kShinR, {85, 0, 0}).Set(kFootR, {25, 0, 0});
    p.Set(kArmL, {-125, 0, -45}).Set(kForeArmL, {-20, 0, 0});
    p.Set(kArmR, {30, 0, 60}).Set(kForeArmR, {-25, 0, 0});
    return p;
}

// Knees bent and body lowered: the start of the foot jumps and of the rolls. The foot angles
// nearly cancel the leg and shin above them (-30 + 55 - 20 = 5 on the left), which keeps the soles
// close to level.
Pose Crouch() {
    Pose p;
    p.Lift({0, -0.18f, 0});
    p.Set(kSpine, {24, 0, 0}).Set(kNeck, {-18, 0, 0});
    p.Set(kLegL, {-30, 0, 0}).Set(kShinL, {55, 0, 0}).Set(kFootL, {-20, 0, 0});
    p.Set(kLegR, {-18, 0, 0}).Set(kShinR, {50, 0, 0}).Set(kFootR, {-25, 0, 0});
    p.Set(kArmL, {45, 0, -12}).Set(kForeArmL, {-30, 0, 0});
    p.Set(kArmR, {45, 0, 12}).Set(kForeArmR, {-30, 0, 0});
    return p;
}

// Legs reaching down for the ground, arms balancing.
Pose Landing() {
    Pose p;
    p.Set(kSpine, {10, 0, 0}).Set(kNeck, {-6, 0, 0});
    p.Set(kLegL, {-28, 0, -4}).Set(kShinL, {32, 0, 0}).Set(kFootL, {-4, 0, 0});
    p.Set(kLegR, {-6, 0, 4}).Set(kShinR, {28, 0, 0}).Set(kFootR, {-10, 0, 0});
    p.Set(kArmL, {-20, 0, -50}).Set(kForeArmL, {-30, 0, 0});
    p.Set(kArmR, {-10, 0, 48}).Set(kForeArmR, {-30, 0, 0});
    return p;
}

// Arms thrown up unevenly and legs apart. FallNormal settles in this pose, and CheerKeys ends on
// it.
Pose Flail() {
    Pose p;
    p.Set(kSpine, {-6, 0, 0}).Set(kNeck, {-10, 0, 0});
    p.Set(kLegL, {-26, 0, -9}).Set(kShinL, {36, 0, 0}).Set(kFootL, {10, 0, 0});
    p.Set(kLegR, {16, 0, 9}).Set(kShinR, {58, 0, 0}).Set(kFootR, {20, 0, 0});
    p.Set(kArmL, {-150, 0, -28}).Set(kForeArmL, {-25, 0, 0});
    p.Set(kArmR, {-135, 0, 30}).Set(kForeArmR, {-35, 0, 0});
    return p;
}

// Side-on on the board, left foot forward, knees soft.
Pose Stance() {
    Pose p;
    p.Lift({0, 0.1f, 0});
    // The twist is undone on the way up: 80 - 45 - 25 leaves the head only about 10 degrees off
    // the riding direction while the hips stay side-on.
    p.Set(kHips, {0, 80, 0}).Set(kSpine, {14, -45, 0}).Set(kNeck, {-8, -25, 0});
    // Leg, shin and foot add up to zero on both sides (-26 + 46 - 20 and -24 + 50 - 26), so the
    // soles stay flat on the board. Keep the sums at zero when changing the knees.
    p.Set(kLegL, {-26, 0, -6}).Set(kShinL, {46, 0, 0}).Set(kFootL, {-20, 0, 0});
    p.Set(kLegR, {-24, 0, 6}).Set(kShinR, {50, 0, 0}).Set(kFootR, {-26, 0, 0});
    p.Set(kArmL, {-22, 0, -52}).Set(kForeArmL, {-22, 0, 0});
    p.Set(kArmR, {22, 0, 46}).Set(kForeArmR, {-30, 0, 0});
    return p;
}

// The stance with knees bent further, for take-off and ducking. Arms and hips come unchanged from
// Stance. The feet are turned again to match the deeper knees: -50 + 95 - 45 and -46 + 100 - 54
// are both zero. Add on the spine deepens the lean from 14 to 34 and keeps the twist of -45.
Pose DeepStance() {
    Pose p = Stance();
    p.Lift({0, -0.12f, 0});
    p.Add(kSpine, {20, 0, 0}).Set(kLegL, {-50, 0, -6}).Set(kShinL, {95, 0, 0});
    p.Set(kFootL, {-45, 0, 0}).Set(kLegR, {-46, 0, 6}).Set(kShinR, {100, 0, 0});
    p.Set(kFootR, {-54, 0, 0});
    return p;
}

// Hanging from the jetpack, leaning into the flight.
Pose Rocket() {
    Pose p;
    // Hips and spine together lean the body forward by about 40 degrees; the neck takes back 30 so
    // that the face still looks ahead.
    p.Set(kHips, {18, 0, 0}).Set(kSpine, {22, 0, 0}).Set(kNeck, {-30, 0, 0});
    p.Set(kLegL, {18, 0, -5}).Set(kShinL, {34, 0, 0}).Set(kFootL, {30, 0, 0});
    p.Set(kLegR, {30, 0, 5}).Set(kShinR, {52, 0, 0}).Set(kFootR, {30, 0, 0});
    p.Set(kArmL, {-25, 0, -40}).Set(kForeArmL, {-35, 0, 0});
    p.Set(kArmR, {-25, 0, 40}).Set(kForeArmR, {-35, 0, 0});
    return p;
}

// Seated on the hoverbike, hands on the bars.
Pose Ride() {
    Pose p;
    p.Lift({0, -0.12f, 0});
    p.Set(kSpine, {26, 0, 0}).Set(kNeck, {-22, 0, 0});
    p.Set(kLegL, {-78, 0, -10}).Set(kShinL, {82, 0, 0}).Set(kFootL, {-8, 0, 0});
    p.Set(kLegR, {-78, 0, 10}).Set(kShinR, {82, 0, 0}).Set(kFootR, {-8, 0, 0});
    p.Set(kArmL, {-62, 0, -6}).Set(kForeArmL, {-28, 0, 0});
    p.Set(kArmR, {-62, 0, 6}).Set(kForeArmR, {-28, 0, 0});
    return p;
}

// Arms almost straight up at -170, as if holding on to something overhead. All three balloon clips
// pass through this pose, so they join up.
Pose Hang() {
    Pose p;
    p.Set(kSpine, {-4, 0, 0}).Set(kNeck, {-20, 0, 0});
    p.Set(kLegL, {-12, 0, -4}).Set(kShinL, {20, 0, 0}).Set(kFootL, {20, 0, 0});
    p.Set(kLegR, {4, 0, 4}).Set(kShinR, {28, 0, 0}).Set(kFootR, {20, 0, 0});
    p.Set(kArmL, {-170, 0, -12}).Set(kForeArmL, {-6, 0, 0});
    p.Set(kArmR, {-170, 0, 12}).Set(kForeArmR, {-6, 0, 0});
    return p;
}

// The magnet is held out in front in the right hand.
Pose WithMagnet(Pose p) {
    // Only the right arm and forearm are overwritten; the rest of the pose stays as it came. Used
    // on finished keys, this removes any swing the right arm had.
    p.Set(kArmR, {-82, -8, 10}).Set(kForeArmR, {-14, 0, 0});
    return p;
}

// Whole body leaning to the left (the right clip is the mirror).
Pose LeanLeft(Pose p, float amount) {
    // Add keeps the base pose and tilts it. With an amount of 16 the hips tilt by 16 and the spine
    // by another 9.6, while the left arm moves out by 35.2 and the right by 19.2 for balance. A
    // negative amount leans to the right.
    p.Add(kHips, {0, 0, amount}).Add(kSpine, {0, 0, amount * 0.6f});
    p.Add(kArmL, {0, 0, -amount * 2.2f}).Add(kArmR, {0, 0, amount * 1.2f});
    p.Add(kLegL, {0, 0, -amount * 0.5f});
    return p;
}

// Applies f to every pose and leaves the times alone. The list is taken by value, so the caller's
// keys don't change.
Keys Map(Keys keys, const std::function<Pose(Pose)>& f) {
    for (PoseKey& k : keys) k.pose = f(k.pose);
    return keys;
}
// Swaps left and right in every key, which turns a left-hand clip into the right-hand one with the
// same timing.
Keys Mirror(const Keys& keys) {
    return Map(keys, [](Pose p) { return p.Mirrored(); });
}

// ---------------------------------------------------------------- clips

Keys RunKeys() {
    return Cycle(RunReach(), RunPass(), 1.0f);
}

// Looking back over the left shoulder while the legs keep running.
Keys LookBackLeft() {
    const float stride = 1.7f;
    Keys keys = Cycle(RunReach(), RunPass(), stride);
    Keys second = Cycle(RunReach(), RunPass(), stride);
    // Starts at 1 because the second stride's first key has the same pose and time as the last key
    // already in the list. The result is 9 keys over 3.4.
    for (size_t i = 1; i < second.size(); ++i)
        keys.push_back({second[i].time + stride, second[i].pose});
    const float n = static_cast<float>(keys.size() - 1);
    for (size_t i = 0; i < keys.size(); ++i) {
        const float u = static_cast<float>(i) / n;
        // The weight of the look back rises over the first fifth of the keys, holds at 1 and falls
        // over the last fifth. With 9 keys, u moves in steps of 0.125, so w runs 0, 0.625, 1, 1,
        // 1, 1, 1, 0.625, 0. The clip therefore starts and ends in the plain run.
        const float w = u < 0.2f ? u / 0.2f : u > 0.8f ? (1 - u) / 0.2f : 1.0f;
        // Negative Y turns to the left. At full weight spine and neck add 100 degrees on top of
        // the twist the run already has, and the legs are not touched.
        keys[i].pose.Add(kSpine, {-6 * w, -38 * w, 0}).Add(kNeck, {4 * w, -62 * w, 0});
        keys[i].pose.Add(kArmL, {0, 0, -25 * w});
    }
    return keys;
}

// The repeated Tuck and Landing keys are holds: knees up from 1.3 to 2.6, legs ready for the
// ground from 3.6 to the end. JumpScissorKeys uses the same times and the same first and last
// poses, so the two can stand in for each other.
Keys JumpTuckKeys() {
    return {{0, Crouch()},  {0.45f, Stand()},  {1.3f, Tuck()},
            {2.6f, Tuck()}, {3.6f, Landing()}, {4.2f, Landing()}};
}
Keys JumpScissorKeys() {
    Pose up = Stand();
    up.Set(kArmL, {-150, 0, -20}).Set(kArmR, {-150, 0, 20});
    return {{0, Crouch()},     {0.45f, up},       {1.3f, Scissor()},
            {2.6f, Scissor()}, {3.6f, Landing()}, {4.2f, Landing()}};
}
// Running on air, big strides; loops until the landing.
Keys JumpPowerKeys() {
    Pose reach = RunReach(), pass = RunPass();
    // Only these bones differ from the run; the others keep their running angles. Cycle mirrors
    // the changed poses, so the second half of the stride gets the same changes on the other side.
    reach.Set(kLegL, {-70, 0, 0}).Set(kLegR, {50, 0, 0}).Set(kShinR, {95, 0, 0});
    reach.Set(kArmL, {30, 0, -50}).Set(kArmR, {-110, 0, 45});
    pass.Lift({0, 0.1f, 0});
    return Cycle(reach, pass, 3.0f);
}
// The deep stance lifted off the ground, the right arm reaching down and the spine bent on from 34
// to 46. Take-off and landing are in board stances, and JumpBoardSpreadKeys has the same timing.
Keys JumpBoardGrabKeys() {
    Pose grab = DeepStance();
    grab.Lift({0, 0.15f, 0});
    grab.Set(kArmR, {-30, 0, 5}).Set(kForeArmR, {-5, 0, 0}).Add(kSpine, {12, 0, 0});
    return {{0, DeepStance()}, {0.5f, Stance()}, {1.4f, grab},
            {2.8f, grab},      {3.7f, Stance()}, {4.2f, Stance()}};
}
Keys JumpBoardSpreadKeys() {
    Pose spread = Stance();
    spread.Lift({0, 0.2f, 0});
    spread.Set(kArmL, {-120, 0, -70}).Set(kArmR, {-120, 0, 70}).Add(kSpine, {-10, 0, 0});
    return {{0, DeepStance()}, {0.5f, Stance()}, {1.4f, spread},
            {2.8f, spread},    {3.7f, Stance()}, {4.2f, Stance()}};
}

Keys RollKeys() {
    Pose ball = Tuck();
    ball.Lift({0, -0.42f, 0});
    ball.Set(kArmL, {-70, 0, -10}).Set(kArmR, {-70, 0, 10}).Set(kSpine, {45, 0, 0});
    // The roll turns the whole body by the hips, because all other bones of the ball hang from
    // them. Each step (40, 130, 140, 50) stays under half a turn, so the direction of the turn is
    // never ambiguous, and 360 is the same orientation as the upright Crouch that follows.
    auto turned = [&](float degrees) {
        Pose p = ball;
        p.Set(kHips, {degrees, 0, 0});
        return p;
    };
    Pose out = Crouch();
    return {{0, Crouch()},       {0.3f, turned(40)},   {0.8f, turned(170)},
            {1.3f, turned(310)}, {1.55f, turned(360)}, {1.8f, out}};
}
// Feet first under the bar, leaning back.
Keys SlideKeys() {
    Pose slide;
    slide.Lift({0, -0.55f, 0});
    // The legs hang from the hips, so their angles add up: -35 and -75 put the left leg about 110
    // degrees forward, a little above level. The neck's 30 brings the head back up from the lean.
    slide.Set(kHips, {-35, 0, 0}).Set(kSpine, {-20, 0, 0}).Set(kNeck, {30, 0, 0});
    slide.Set(kLegL, {-75, 0, 0}).Set(kShinL, {5, 0, 0}).Set(kFootL, {-20, 0, 0});
    slide.Set(kLegR, {-40, 0, 8}).Set(kShinR, {95, 0, 0}).Set(kFootR, {0, 0, 0});
    slide.Set(kArmL, {20, 0, -55}).Set(kForeArmL, {-20, 0, 0});
    slide.Set(kArmR, {25, 0, 55}).Set(kForeArmR, {-20, 0, 0});
    return {{0, Crouch()}, {0.35f, slide}, {1.4f, slide}, {1.8f, Crouch()}};
}
// Both board ducks start and end in Stance and last 1.8, the same length as RollKeys and
// SlideKeys.
Keys BoardDuckKeys() {
    Pose duck = DeepStance();
    duck.Lift({0, -0.3f, 0});
    duck.Set(kArmL, {-60, 0, -20}).Set(kArmR, {-50, 0, 20}).Add(kSpine, {15, 0, 0});
    return {{0, Stance()}, {0.35f, duck}, {1.4f, duck}, {1.8f, Stance()}};
}
Keys BoardDuckGrabKeys() {
    Pose duck = DeepStance();
    duck.Lift({0, -0.32f, 0});
    duck.Set(kArmR, {-20, 0, 0}).Set(kForeArmR, {0, 0, 0}).Add(kSpine, {22, 0, 0});
    return {{0, Stance()}, {0.35f, duck}, {1.4f, duck}, {1.8f, Stance()}};
}

// Moves into a pose by time in and then stays there until length, so in must be the smaller.
// Hold(air, flail, 0.6, 0.9) blends for 0.6 and holds for 0.3.
Keys Hold(const Pose& from, const Pose& to, float in, float length) {
    return {{0, from}, {in, to}, {length, to}};
}

// A short lean out and back: full tilt at 0.3, the base pose again at 0.7. Starting and ending on
// base lets it return to a clip that uses the same pose.
Keys SideLeft(const Pose& base, float lean) {
    return {{0, base}, {0.3f, LeanLeft(base, lean)}, {0.7f, base}};
}

Keys WallPush(const Pose& base, bool leftWall) {
    Pose push = DeepStance();
    // The negative amount makes LeanLeft tilt to the right, so the true case leans the opposite
    // way to SideLeft. Only this sign separates the two cases: the left foot stays forward in
    // both.
    push = LeanLeft(push, leftWall ? -22.0f : 22.0f);
    push.Lift({0, 0.05f, 0});
    return {{0, base}, {0.35f, push}, {1.2f, base}};
}

// A slow kick of the legs: they swing opposite ways in a and b, with the base pose between them.
// The lifts are plain offsets, which fits Rocket because it sets no lift of its own.
Keys RocketLoop(const Pose& base) {
    Pose a = base, b = base;
    a.Add(kLegL, {-12, 0, 0}).Add(kLegR, {10, 0, 0}).Lift({0, 0.03f, 0});
    b.Add(kLegL, {10, 0, 0}).Add(kLegR, {-12, 0, 0}).Lift({0, -0.03f, 0});
    return {{0, base}, {0.5f, a}, {1.0f, base}, {1.5f, b}, {2.0f, base}};
}

Keys Bob(const Pose& base, float length, float amount) {
    Pose up = base, down = base;
    // The base's own offset goes into the sum so that the bob is centred on the height of the
    // pose. Stance sits at 0.1, so an amount of 0.05 moves it between 0.15 and 0.05.
    up.Lift(base.hips + Vector3{0, amount, 0});
    down.Lift(base.hips - Vector3{0, amount, 0}).Add(kSpine, {4, 0, 0});
    return {{0, base},
            {length * 0.25f, up},
            {length * 0.5f, base},
            {length * 0.75f, down},
            {length, base}};
}

Keys FlipKeys() {
    Pose ball = Tuck();
    // A turned ball as in RollKeys, but each key has its own height as well. The turn goes through
    // 120, 250 and 360 degrees in steps below half a turn and ends upright for the landing.
    auto turned = [&](float d, float y) {
        Pose p = ball;
        p.Set(kHips, {d, 0, 0}).Lift({0, y, 0});
        return p;
    };
    Pose star = Stand();
    star.Set(kArmL, {-160, 0, -40}).Set(kArmR, {-160, 0, 40}).Set(kLegL, {0, 0, -25});
    star.Set(kLegR, {0, 0, 25});
    return {{0, Crouch()},
            {0.3f, star},
            {0.7f, turned(120, 0.3f)},
            {1.1f, turned(250, 0.3f)},
            {1.4f, turned(360, 0.1f)},
            {1.8f, Landing()}};
}

// Arms and legs start from Tuck, with the arms thrown up and the spine bent back. The cheer is
// held from 0.5 to 2.0, and the clip ends falling in Flail instead of on the ground.
Keys CheerKeys() {
    Pose cheer = Tuck();
    cheer.Set(kArmL, {-160, 0, -35}).Set(kArmR, {-160, 0, 35}).Set(kForeArmL, {0, 0, 0});
    cheer.Set(kForeArmR, {0, 0, 0}).Set(kSpine, {-8, 0, 0}).Set(kNeck, {-15, 0, 0});
    return {{0, Crouch()}, {0.5f, cheer}, {2.0f, cheer}, {2.4f, Flail()}};
}

// Smashed against the front of a train, then sliding down it.
Keys DieFrontKeys() {
    Pose splat = Stand();
    // The pose is held flat until 1.2, then the hips drop to -0.55 while the legs fold forward,
    // which makes the slide down.
    splat.Lift({0, 0.1f, 0});
    splat.Set(kArmL, {-120, 0, -60}).Set(kArmR, {-120, 0, 60}).Set(kSpine, {-8, 0, 0});
    splat.Set(kLegL, {0, 0, -18}).Set(kLegR, {0, 0, 18}).Set(kNeck, {10, 0, 0});
    Pose slump = Crouch();
    slump.Lift({0, -0.55f, 0});
    slump.Set(kSpine, {-20, 0, 0}).Set(kNeck, {30, 0, 0}).Set(kLegL, {-80, 0, -20});
    slump.Set(kShinL, {80, 0, 0}).Set(kLegR, {-85, 0, 20}).Set(kShinR, {70, 0, 0});
    slump.Set(kArmL, {-30, 0, -30}).Set(kArmR, {-30, 0, 30});
    return {{0, RunReach()}, {0.25f, splat}, {1.2f, splat}, {2.0f, slump}, {2.4f, slump}};
}

// Knocked over backwards, flat on the back.
Keys DieBackKeys() {
    Pose hit = Stand();
    hit.Set(kSpine, {-30, 0, 0}).Set(kNeck, {-20, 0, 0}).Set(kArmL, {-70, 0, -40});
    hit.Set(kArmR, {-70, 0, 40});
    Pose tipping = hit;
    // The body tips over at the hips, and the drop has to keep pace with the tilt: -0.4 at 55
    // degrees, -0.8 at 90, where the back is level with the ground.
    tipping.Set(kHips, {-55, 0, 0}).Lift({0, -0.4f, 0}).Set(kLegL, {-40, 0, 0});
    tipping.Set(kLegR, {-25, 0, 0});
    Pose flat;
    flat.Set(kHips, {-90, 0, 0}).Lift({0, -0.8f, -0.2f});
    flat.Set(kArmL, {-20, 0, -80}).Set(kArmR, {-20, 0, 80}).Set(kLegL, {-15, 0, -10});
    flat.Set(kShinL, {25, 0, 0}).Set(kLegR, {-5, 0, 10}).Set(kNeck, {10, 0, 0});
    return {{0, RunReach()}, {0.3f, hit}, {0.9f, tipping}, {1.5f, flat}, {2.4f, flat}};
}

// Thrown back towards the screen, face first, arms wide.
Keys DieBackSceneKeys() {
    Pose hit = Stand();
    hit.Set(kSpine, {-30, 0, 0}).Set(kArmL, {-90, 0, -50}).Set(kArmR, {-90, 0, 50});
    Pose fly = Stand();
    // The half turn in Y makes the body face the other way. The flight is made by the hips offset
    // alone, first 2.5 up and 5 back, then 3.2 up and 7.5 back, so the end position is set by
    // these Lift values.
    fly.Set(kHips, {-20, 180, 0}).Lift({0, 2.5f, -5.0f});
    fly.Set(kArmL, {-90, 0, -85}).Set(kArmR, {-90, 0, 85}).Set(kLegL, {0, 0, -25});
    fly.Set(kLegR, {0, 0, 25}).Set(kNeck, {-10, 0, 0});
    Pose smack = fly;
    smack.Lift({0, 3.2f, -7.5f}).Set(kArmL, {-100, 0, -95}).Set(kArmR, {-100, 0, 95});
    return {{0, RunReach()}, {0.3f, hit}, {1.2f, fly}, {1.8f, smack}, {2.4f, smack}};
}

// Caught by the guard: hands up, then dragged down.
Keys DieCatchKeys() {
    Pose hands = Stand();
    hands.Set(kArmL, {-165, 0, -25}).Set(kArmR, {-165, 0, 25}).Set(kSpine, {-12, 0, 0});
    hands.Set(kNeck, {-18, 40, 0});
    Pose knees = hands;
    // Thighs forward by 70 and shins folded by 140 put the lower legs 70 degrees behind: a
    // kneeling figure, with the hips lowered to match.
    knees.Lift({0, -0.45f, 0}).Set(kLegL, {-70, 0, 0}).Set(kShinL, {140, 0, 0});
    knees.Set(kLegR, {-70, 0, 0}).Set(kShinR, {140, 0, 0}).Set(kNeck, {20, 0, 0});
    knees.Set(kSpine, {10, 0, 0}).Set(kArmL, {-140, 0, -20}).Set(kArmR, {-140, 0, 20});
    return {{0, RunPass()}, {0.4f, hands}, {1.3f, hands}, {2.0f, knees}, {2.4f, knees}};
}

// Leads from the run onto the board. The last key is Stance, the pose with which the RunSkis clip
// begins.
Keys CallBoardKeys() {
    Pose hop = Tuck();
    hop.Lift({0, 0.35f, 0});
    return {{0, RunReach()}, {0.4f, hop}, {0.8f, DeepStance()}, {1.2f, Stance()}};
}

// First of three clips that join up: this one ends in Hang, BalloonHangKeys starts and ends there,
// and BalloonDownKeys leaves it and ends in RunReach, the first pose of the run. Change a joining
// pose in all of them together.
Keys BalloonUpKeys() {
    Pose reach = Stand();
    reach.Set(kArmL, {-175, 0, -10}).Set(kArmR, {-175, 0, 10}).Lift({0, 0.2f, 0});
    Pose lifted = Hang();
    lifted.Set(kLegL, {-60, 0, 0}).Set(kShinL, {90, 0, 0}).Set(kLegR, {-50, 0, 0});
    lifted.Set(kShinR, {100, 0, 0});
    return {{0, Crouch()}, {0.6f, reach}, {1.6f, lifted}, {2.4f, Hang()}};
}
Keys BalloonHangKeys() {
    // The legs pedal in turn while the spine sways 3 degrees to each side. Hang at both ends
    // closes the loop.
    Pose a = Hang(), b = Hang();
    a.Add(kLegL, {-20, 0, 0}).Add(kLegR, {15, 0, 0}).Add(kSpine, {4, 0, 3});
    b.Add(kLegL, {15, 0, 0}).Add(kLegR, {-20, 0, 0}).Add(kSpine, {4, 0, -3});
    return {{0, Hang()}, {0.5f, a}, {1.0f, Hang()}, {1.5f, b}, {2.0f, Hang()}};
}
Keys BalloonDownKeys() {
    return {{0, Hang()}, {0.5f, Landing()}, {1.2f, Crouch()}, {2.1f, RunReach()}};
}

// Weight on one leg, looking round now and then.
Keys IdleKeys() {
    Pose a = Stand(), b = Stand(), c = Stand();
    a.Set(kHips, {0, 0, 3}).Set(kLegL, {0, 0, -4}).Set(kLegR, {-8, 0, 6}).Set(kShinR, {14, 0, 0});
    a.Set(kArmL, {4, 0, -12}).Set(kForeArmL, {-18, 0, 0}).Set(kArmR, {-4, 0, 10});
    a.Set(kForeArmR, {-24, 0, 0});
    // b and c are built on the finished a, so only head, breathing and height change while the
    // weight stays on the same leg. The doubled keys hold each look, and a at both ends closes the
    // loop.
    b = a;
    b.Add(kSpine, {-3, 0, 0}).Set(kNeck, {-4, 22, 0}).Lift({0, 0.015f, 0});
    c = a;
    c.Set(kNeck, {2, -18, 0}).Lift({0, -0.01f, 0});
    return {{0, a}, {1.0f, b}, {1.8f, b}, {2.6f, c}, {3.4f, c}, {4.0f, a}};
}

Keys ActionKeys() {
    Pose wave = Stand(), wave2 = Stand();
    // The wave swings the raised right arm between 150 and 125 degrees, twice, before the crouch
    // and the jump.
    wave.Set(kArmR, {-10, 0, 150}).Set(kForeArmR, {0, 0, 0}).Set(kNeck, {0, 10, 8});
    wave2 = wave;
    wave2.Set(kArmR, {-10, 0, 125});
    Pose jump = Tuck();
    jump.Set(kArmL, {-160, 0, -30}).Set(kArmR, {-160, 0, 30}).Set(kLegL, {-40, 0, 0});
    jump.Set(kLegR, {-40, 0, 0}).Lift({0, 0.5f, 0});
    return {{0, Stand()},     {0.3f, wave}, {0.55f, wave2},   {0.8f, wave},   {1.05f, wave2},
            {1.3f, Crouch()}, {1.6f, jump}, {1.9f, Crouch()}, {2.2f, Stand()}};
}

// Startled by the guard, a look back, then off into a sprint.
Keys OhNoKeys() {
    Pose startle = Stand();
    startle.Set(kArmL, {-60, 0, -45}).Set(kArmR, {-60, 0, 45}).Set(kForeArmL, {-60, 0, 0});
    startle.Set(kForeArmR, {-60, 0, 0}).Set(kSpine, {-10, 0, 0}).Lift({0, 0.08f, 0});
    Pose look = startle;
    // Spine and neck share the look back: 35 and 55 degrees make a quarter turn to the left.
    look.Set(kSpine, {-5, -35, 0}).Set(kNeck, {0, -55, 0});
    return {{0, Stand()},
            {0.25f, startle},
            {0.6f, look},
            {0.9f, Crouch()},
            {1.15f, RunReach()},
            {1.3f, RunPass().Mirrored()},
            {1.45f, RunReach().Mirrored()}};
}

Keys StunKeys() {
    Pose sit;
    sit.Lift({0, -0.62f, 0});
    sit.Set(kLegL, {-85, 0, -15}).Set(kShinL, {20, 0, 0}).Set(kLegR, {-80, 0, 20});
    sit.Set(kShinR, {35, 0, 0}).Set(kArmL, {30, 0, -25}).Set(kArmR, {30, 0, 25});
    sit.Set(kSpine, {-12, 0, 0});
    // Both sway poses replace only spine and neck, so the seated legs and arms stay still while
    // the upper body rolls from side to side.
    Pose a = sit, b = sit;
    a.Set(kSpine, {-10, 0, 10}).Set(kNeck, {10, 0, 18});
    b.Set(kSpine, {-10, 0, -10}).Set(kNeck, {10, 0, -18});
    return {{0, a}, {0.8f, b}, {1.6f, a}};
}
Keys WinKeys() {
    Pose up = Stand(), hop = Stand();
    up.Set(kArmL, {-10, 0, -150}).Set(kArmR, {-10, 0, 150}).Set(kNeck, {-12, 0, 0});
    hop = up;
    hop.Lift({0, 0.25f, 0}).Set(kLegL, {-30, 0, 0}).Set(kShinL, {60, 0, 0});
    hop.Set(kLegR, {-30, 0, 0}).Set(kShinR, {60, 0, 0}).Set(kArmL, {-10, 0, -165});
    hop.Set(kArmR, {-10, 0, 165});
    // The second up key holds the pose from 0.7 to 1.2, which leaves a pause between hops when the
    // clip loops.
    return {{0, up}, {0.35f, hop}, {0.7f, up}, {1.2f, up}};
}
Keys LoseKeys() {
    Pose slump = Stand(), shrug = Stand();
    slump.Set(kSpine, {18, 0, 0}).Set(kNeck, {30, 0, 0}).Set(kArmL, {8, 0, -4});
    slump.Set(kArmR, {8, 0, 4}).Lift({0, -0.03f, 0});
    shrug = slump;
    shrug.Set(kArmL, {-20, 0, -35}).Set(kForeArmL, {-80, 40, 0}).Set(kArmR, {-20, 0, 35});
    shrug.Set(kForeArmR, {-80, -40, 0}).Set(kNeck, {20, 0, 12});
    // The shrug is held from 1.4 to 2.0 between two spells of slumping; slump comes first and
    // last, so the loop has no jump.
    return {{0, slump}, {1.0f, slump}, {1.4f, shrug}, {2.0f, shrug}, {2.6f, slump}};
}

}  // namespace

void AssignHeroClips(HeroController& h, const RigMeasure& rig) {
    // Every clip below goes through here, so each is both stored in its field and added to the
    // player. Without a player the fields are still filled. The clips depend on the rig, so they
    // are made anew for each character.
    auto clip = [&](const std::string& name, WrapMode wrap, const Keys& keys) {
        AnimationClipRef c = MakePoseClip(name, wrap, keys, rig);
        if (Animation* player = h.aniHero.get()) player->AddClip(c);
        return c;
    };
    const WrapMode loop = WrapMode::Loop, once = WrapMode::Once;
    auto magnet = [](Keys k) { return Map(std::move(k), WithMagnet); };

    // Runs of every family.
    h.aniRunNormal = clip("RunNormal", loop, RunKeys());
    // A looping clip needs the same first and last pose. All the loops below have that, and the
    // magnet overlay keeps it because it treats every key alike.
    h.aniRunMagnet = clip("RunMagnet", loop, magnet(RunKeys()));
    h.aniRunSkis = clip("RunSkis", loop, Bob(Stance(), 2.0f, 0.05f));
    h.aniRunSkisMagnet = clip("RunSkisMagnet", loop, magnet(Bob(Stance(), 2.0f, 0.05f)));
    h.aniRunRocket = clip("RunRocket", loop, RocketLoop(Rocket()));
    h.aniRunRocketMagnet = clip("RunRocketMagnet", loop, magnet(RocketLoop(Rocket())));
    h.aniRunCable = clip("RunCable", loop, Bob(Ride(), 1.6f, 0.03f));
    h.aniRunCableMagnet = clip("RunCableMagnet", loop, magnet(Bob(Ride(), 1.6f, 0.03f)));
    h.aniRunJumper = clip("RunJumper", once, FlipKeys());
    h.aniRunBonus = clip("RunBonus", once, CheerKeys());

    // Side leans, in the air or in flight; the right ones are mirrors.
    const Pose air = Landing();
    // Makes a pair of leans from one base pose and writes both through the reference parameters.
    // For the magnet versions the base already holds the magnet, so the lean is added to that arm
    // too.
    auto sides = [&](const std::string& name, const Pose& base, float lean, AnimationClipRef& left,
                     AnimationClipRef& right) {
        left = clip("Left" + name, once, SideLeft(base, lean));
        right = clip("Right" + name, once, Mirror(SideLeft(base, lean)));
    };
    sides("Normal", air, 16, h.aniLeftNormal, h.aniRightNormal);
    sides("Magnet", WithMagnet(air), 16, h.aniLeftMagnet, h.aniRightMagnet);
    sides("Skis", Stance(), 14, h.aniLeftSkis, h.aniRightSkis);
    sides("SkisMagnet", WithMagnet(Stance()), 14, h.aniLeftSkisMagnet, h.aniRightSkisMagnet);
    sides("Rocket", Rocket(), 24, h.aniLeftRocket, h.aniRightRocket);
    sides("RocketMagnet", WithMagnet(Rocket()), 24, h.aniLeftRocketMagnet, h.aniRightRocketMagnet);
    h.aniLeftCable = {clip("LeftCable1", once, SideLeft(Ride(), 20)),
                      clip("LeftCable2", once, SideLeft(Ride(), 30))};
    h.aniRightCable = {clip("RightCable1", once, Mirror(SideLeft(Ride(), 20))),
                       clip("RightCable2", once, Mirror(SideLeft(Ride(), 30)))};
    h.aniLeftCableMagnet = {clip("LeftCableMagnet1", once, SideLeft(WithMagnet(Ride()), 20))};
    h.aniRightCableMagnet = {
        clip("RightCableMagnet1", once, Mirror(SideLeft(WithMagnet(Ride()), 20)))};

    // Wall-jumps off the side on the board.
    h.aniLeftSkisWall = clip("LeftSkisWall", once, WallPush(Stance(), true));
    h.aniRightSkisWall = clip("RightSkisWall", once, WallPush(Stance(), false));
    // Here the magnet goes on after the push is built, so the right arm keeps exactly the same
    // angle from start to end.
    h.aniLeftSkisWallMagnet = clip("LeftSkisWallMagnet", once, magnet(WallPush(Stance(), true)));
    h.aniRightSkisWallMagnet = clip("RightSkisWallMagnet", once, magnet(WallPush(Stance(), false)));

    // Falls.
    h.aniFallNormal = clip("FallNormal", once, Hold(air, Flail(), 0.6f, 0.9f));
    h.aniFallMagnet =
        clip("FallMagnet", once, Hold(WithMagnet(air), WithMagnet(Flail()), 0.6f, 0.9f));
    Pose boardFall = Stance();
    // Only the arms change. The legs stay as in Stance, which keeps the feet flat on the board
    // during the fall.
    boardFall.Set(kArmL, {-90, 0, -70}).Set(kArmR, {-80, 0, 70});
    h.aniFallSkis = clip("FallSkis", once, Hold(Stance(), boardFall, 0.6f, 0.9f));
    h.aniFallSkisMagnet =
        clip("FallSkisMagnet", once, Hold(WithMagnet(Stance()), WithMagnet(boardFall), 0.6f, 0.9f));
    h.aniFallRocket = clip("FallRocket", once, Hold(Rocket(), Flail(), 0.8f, 1.2f));
    h.aniFallJumper = clip("FallJumper", once, Hold(Tuck(), Flail(), 0.8f, 1.2f));
    h.aniFallCable = clip("FallCable", once, Hold(Ride(), Flail(), 0.8f, 1.2f));

    // Jumps.
    h.aniJumpNormal = {clip("JumpNormal1", once, JumpTuckKeys()),
                       clip("JumpNormal2", once, JumpScissorKeys())};
    h.aniJumpMagnet = {clip("JumpMagnet1", once, magnet(JumpTuckKeys())),
                       clip("JumpMagnet2", once, magnet(JumpScissorKeys()))};
    // Among the jumps, only these two power jumps loop, since JumpPowerKeys is a closed stride.
    // The power jumps on the board reuse the one-off spread jump and so play once.
    h.aniJumpPower = {clip("JumpPower1", loop, JumpPowerKeys())};
    h.aniJumpMagnetPower = {clip("JumpMagnetPower1", loop, magnet(JumpPowerKeys()))};
    h.aniJumpSkis = {clip("JumpSkis1", once, JumpBoardGrabKeys()),
                     clip("JumpSkis2", once, JumpBoardSpreadKeys())};
    h.aniJumpSkisMagnet = {clip("JumpSkisMagnet1", once, magnet(JumpBoardSpreadKeys()))};
    h.aniJumpSkisPower = {clip("JumpSkisPower1", once, JumpBoardSpreadKeys())};
    h.aniJumpSkisMagnetPower = {clip("JumpSkisMagnetPower1", once, magnet(JumpBoardSpreadKeys()))};

    // Rolls.
    h.aniDownNormal = {clip("DownNormal1", once, RollKeys()),
                       clip("DownNormal2", once, SlideKeys())};
    h.aniDownMagnet = {clip("DownMagnet1", once, magnet(RollKeys())),
                       clip("DownMagnet2", once, magnet(SlideKeys()))};
    h.aniDownSkis = {clip("DownSkis1", once, BoardDuckKeys()),
                     clip("DownSkis2", once, BoardDuckGrabKeys())};
    h.aniDownSkisMagnet = {clip("DownSkisMagnet1", once, magnet(BoardDuckKeys()))};

    // Deaths.
    h.aniDieFront = clip("DieFront", once, DieFrontKeys());
    h.aniDieBack = clip("DieBack", once, DieBackKeys());
    h.aniDieBackScene = clip("DieBackScene", once, DieBackSceneKeys());
    h.aniDieCatch = clip("DieCatch", once, DieCatchKeys());

    // Looking back at the chaser, stepping on the board, the balloon.
    h.aniSideLeft = clip("SideLeft", once, LookBackLeft());
    h.aniSideRight = clip("SideRight", once, Mirror(LookBackLeft()));
    h.aniCallSkis = clip("CallSkis", once, CallBoardKeys());
    h.aniMoveUp = clip("MoveUp", once, BalloonUpKeys());
    h.aniDriver = clip("Driver", loop, BalloonHangKeys());
    h.aniMoveDown = clip("MoveDown", once, BalloonDownKeys());

    // Menus.
    h.aniIdleMenu = clip("IdleMenu", loop, IdleKeys());
    h.aniActionMenu = clip("ActionMenu", once, ActionKeys());
    h.aniOhNoMenu = clip("OhNoMenu", once, OhNoKeys());
}

PoseModelClips BuildPoseModelClips(const RigMeasure& rig) {
    // These are not added to a player here; the caller puts each on its own figure. The values are
    // filled in by position, so their order has to match the order of the fields.
    return {MakePoseClip("IdleStun", WrapMode::Loop, StunKeys(), rig),
            MakePoseClip("IdleWin", WrapMode::Loop, WinKeys(), rig),
            MakePoseClip("IdleLose", WrapMode::Loop, LoseKeys(), rig)};
}

}  // namespace qv
