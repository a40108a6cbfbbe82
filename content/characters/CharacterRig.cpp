/*
 * Builds a blocky character out of boxes and balls from one CharacterLook. RigMeasure::Of turns
 * the look's proportions into lengths, and those same lengths place the joints and size the
 * meshes, which is why neighbouring parts meet. BuildCharacterBody first makes the tree of bones,
 * parents before children, and then hangs a mesh on each part, so a turning bone carries its mesh
 * along. The bone names come from the path table, so that table and the tree built here must
 * describe the same hierarchy.
 */
#include "content/characters/CharacterRig.h"

#include "content/characters/MeshKit.h"
#include "engine/core/World.h"

namespace qv {

namespace {
// Scales the colour but leaves alpha alone. Nothing is clamped: a factor above 1 brightens, as the
// leather collar does with 1.6 on a dark top, and could push a bright channel past 1.
Color Shade(const Color& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}
Color Mix(const Color& a, const Color& b, float t) {
    return Color::Lerp(a, b, t);
}
const Color kWhite{0.97f, 0.97f, 0.97f, 1};
const Color kInk{0.08f, 0.08f, 0.1f, 1};

// Places a bone relative to its parent and takes over the parent's layer. The layer therefore
// spreads down from the root, which must have its own before the body is built.
GameObject* MakeBone(World& world, GameObject* parent, Bone b, const Vector3& at) {
    GameObject* go = world.CreateObject(BoneName(b), &parent->transform());
    go->SetLayer(parent->layer());
    go->transform().SetLocalPosition(at);
    return go;
}

// Adds the hair or hat to a head of height h. The origin is the base of the head, with +z towards
// the face, and w and d must stay equal to those in BuildHead. Factors just above 1 keep a piece
// outside the skull; at exactly 1 its faces would coincide with the skin and flicker.
void HeadwearOn(MeshKit& k, const CharacterLook& look, float h) {
    const float w = h * 0.9f, d = h * 0.88f;
    const Color hair = look.hair;
    switch (look.headwear) {
        case Headwear::capBack: {
            k.Box({0, h * 0.86f, -0.02f}, {w * 1.04f, h * 0.22f, d * 1.02f}, hair);
            k.Box({0, h * 0.62f, -d * 0.5f}, {w * 1.02f, h * 0.42f, 0.06f}, hair);
            k.Box({0, h * 0.98f, 0}, {w * 1.06f, h * 0.2f, d * 1.06f}, look.accent);
            k.Box({0, h * 1.09f, 0}, {w * 0.9f, h * 0.06f, d * 0.9f}, Shade(look.accent, 0.85f));
            // The brim sits at negative z, which turns the cap backwards. Before the tilt it runs
            // from 0.47 to 0.97 of d behind the centre, so its inner edge is sunk into the head,
            // whose back is at 0.5.
            k.Box({0, h * 0.9f, -d * 0.72f}, {w * 0.72f, h * 0.05f, d * 0.5f},
                  Shade(look.accent, 0.8f), {-8, 0, 0});
            k.Box({0, h * 1.12f, 0}, {0.06f, 0.04f, 0.06f}, kWhite);
            break;
        }
        case Headwear::ponytail: {
            k.Box({0, h * 0.9f, -0.01f}, {w * 1.06f, h * 0.24f, d * 1.04f}, hair);
            k.Box({0, h * 0.55f, -d * 0.5f}, {w * 1.04f, h * 0.6f, 0.08f}, hair);
            k.Box({0, h * 0.82f, d * 0.5f}, {w * 1.02f, h * 0.1f, 0.05f}, hair);
            k.Box({-w * 0.25f, h * 0.75f, d * 0.51f}, {w * 0.4f, h * 0.08f, 0.05f}, hair,
                  {0, 0, 10});
            for (float side : {-1.0f, 1.0f})
                k.Box({side * w * 0.5f, h * 0.55f, d * 0.1f}, {0.07f, h * 0.6f, d * 0.7f}, hair);
            k.Box({0, h * 0.82f, -d * 0.62f}, {0.14f, 0.14f, 0.14f}, look.accent);
            // The tail is three pieces, each lower, further back and darker than the one before,
            // with the tilt easing from 22 to 12 to 4 degrees to suggest a curve.
            k.Box({0, h * 0.62f, -d * 0.72f}, {0.16f, 0.28f, 0.14f}, hair, {22, 0, 0});
            k.Box({0, h * 0.36f, -d * 0.86f}, {0.14f, 0.26f, 0.12f}, Shade(hair, 0.92f),
                  {12, 0, 0});
            k.Box({0, h * 0.14f, -d * 0.9f}, {0.1f, 0.2f, 0.1f}, Shade(hair, 0.85f), {4, 0, 0});
            break;
        }
        case Headwear::afro: {
            k.Ball({0, h * 0.92f, -0.04f}, h * 0.72f, hair, {1.05f, 0.82f, 1.0f});
            k.Box({w * 0.47f, h * 0.55f, -0.03f}, {0.08f, h * 0.4f, d * 0.7f}, hair);
            k.Box({-w * 0.47f, h * 0.55f, -0.03f}, {0.08f, h * 0.4f, d * 0.7f}, hair);
            k.Box({0, h * 0.74f, d * 0.47f}, {w * 0.96f, 0.07f, 0.04f}, look.top);
            break;
        }
        case Headwear::beanie: {
            k.Box({0, h * 0.6f, -d * 0.48f}, {w * 0.96f, h * 0.3f, 0.06f}, hair);
            k.Box({0, h * 0.98f, 0}, {w * 1.08f, h * 0.34f, d * 1.08f}, Rgb(30, 170, 165));
            k.Box({0, h * 0.8f, 0}, {w * 1.12f, h * 0.12f, d * 1.12f}, Rgb(20, 130, 130));
            k.Ball({0, h * 1.22f, 0}, 0.1f, kWhite);
            break;
        }
        case Headwear::mohawk: {
            k.Box({0, h * 0.9f, 0}, {w * 1.01f, h * 0.2f, d * 1.01f}, Shade(look.skin, 0.88f));
            for (int i = 0; i < 5; ++i) {
                // Five spikes run from the forehead at 0.42 d to the back at -0.46 d. Their
                // heights alternate between 0.34 h and 0.39 h, and the tilt goes from -18 to 18
                // degrees, so they fan out.
                const float z = d * (0.42f - 0.22f * i);
                const float tall = h * (0.34f + 0.05f * (i % 2));
                // Before the tilt, the base of the spike lies 0.02 below the crown, which keeps
                // the leaning spikes from showing a gap underneath.
                k.Box({0, h + tall * 0.5f - 0.02f, z}, {0.1f, tall, 0.12f}, hair,
                      {-18.0f + 9 * i, 0, 0});
            }
            k.Box({w * 0.47f, h * 0.55f, 0.02f}, {0.03f, 0.06f, 0.06f}, look.accent);
            break;
        }
        case Headwear::buns: {
            k.Box({0, h * 0.88f, -0.01f}, {w * 1.05f, h * 0.26f, d * 1.04f}, hair);
            k.Box({0, h * 0.55f, -d * 0.5f}, {w * 1.0f, h * 0.55f, 0.07f}, hair);
            k.Box({0, h * 0.8f, d * 0.5f}, {w * 1.02f, h * 0.12f, 0.05f}, hair);
            for (float side : {-1.0f, 1.0f})
                k.Box({side * w * 0.5f, h * 0.5f, d * 0.15f}, {0.07f, h * 0.5f, d * 0.6f}, hair);
            k.Ball({-w * 0.34f, h * 1.1f, -0.02f}, 0.15f, hair);
            k.Ball({w * 0.34f, h * 1.1f, -0.02f}, 0.15f, hair);
            k.Box({-w * 0.34f, h * 1.0f, -0.02f}, {0.16f, 0.04f, 0.16f}, look.accent);
            k.Box({w * 0.34f, h * 1.0f, -0.02f}, {0.16f, 0.04f, 0.16f}, look.accent);
            break;
        }
        case Headwear::helmet: {
            // The shell is larger than the skull on all four sides and takes the hair colour. It
            // covers the face, so BuildHead leaves out the eyes, brows, ears and nose for this
            // headwear.
            k.Box({0, h * 0.62f, -0.02f}, {w * 1.16f, h * 0.98f, d * 1.14f}, look.hair);
            k.Box({0, h * 1.12f, -0.02f}, {w * 0.3f, h * 0.06f, d * 1.16f}, look.top);
            k.Box({0, h * 0.58f, d * 0.58f}, {w * 0.98f, h * 0.34f, 0.04f}, Rgb(40, 90, 160));
            k.Box({w * 0.3f, h * 0.66f, d * 0.6f}, {w * 0.2f, h * 0.08f, 0.01f},
                  Rgb(150, 200, 255));
            k.Box({0, h * 0.1f, -d * 0.58f}, {w * 0.9f, h * 0.12f, 0.06f}, Shade(look.hair, 0.7f));
            break;
        }
    }
}

GameObject* BuildHead(World& world, GameObject* head, const CharacterLook& look, float h) {
    const float w = h * 0.9f, d = h * 0.88f;
    // Face parts are centred 0.005 in front of the skull. One that is 0.02 thick thus starts 0.005
    // inside the skin and ends 0.015 outside it, which avoids both gaps and coinciding surfaces.
    const float face = d * 0.5f + 0.005f;
    MeshKit k;
    k.Box({0, h * 0.5f, 0}, {w, h, d}, look.skin);
    if (look.headwear != Headwear::helmet) {
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * w * 0.23f;
            k.Box({x, h * 0.5f, face}, {0.12f, 0.11f, 0.02f}, kWhite);
            // The pupil's front lies 0.012 ahead of the white's, so it is drawn on top; the side
            // factor moves it slightly outward on both eyes.
            k.Box({x + side * 0.01f, h * 0.49f, face + 0.012f}, {0.06f, 0.08f, 0.02f}, kInk);
            k.Box({x, h * 0.66f, face}, {0.14f, 0.035f, 0.02f}, Shade(look.hair, 0.8f),
                  {0, 0, side * -6});
            k.Box({side * w * 0.52f, h * 0.48f, 0}, {0.05f, 0.14f, 0.1f}, Shade(look.skin, 0.9f));
        }
        k.Box({0, h * 0.38f, face + 0.015f}, {0.07f, 0.08f, 0.05f}, Shade(look.skin, 0.9f));
        k.Box({0, h * 0.22f, face}, {0.16f, 0.04f, 0.02f}, Rgb(150, 40, 45));
    } else {
        k.Box({0, h * 0.25f, face}, {0.14f, 0.035f, 0.02f}, Rgb(150, 40, 45));
    }
    // Goes into the same kit as the skull, so a single Attach hangs head and headwear on the bone
    // and they turn together.
    HeadwearOn(k, look, h);
    return k.Attach(world, head, "HeadMesh");
}

// Adds clothing to a kit that already holds the plain torso box. Heights are measured from the
// spine bone, with 0 at the waist and t at the shoulders.
void TorsoDetails(MeshKit& k, const CharacterLook& look, const RigMeasure& m) {
    const float t = m.torso, w = m.torsoW, d = m.torsoD;
    // A panel 0.02 thick centred here sinks 0.004 into the torso and stands 0.014 out of it.
    // Pieces layered on top need a further offset outward, or they would share a surface with the
    // panel below.
    const float front = d * 0.5f + 0.006f, back = -front;
    switch (look.outfit) {
        case Outfit::hoodie:
            k.Box({0, t * 0.3f, front}, {w * 0.62f, t * 0.26f, 0.02f}, Shade(look.top, 0.8f));
            k.Box({-0.06f, t * 0.8f, front}, {0.025f, t * 0.22f, 0.02f}, kWhite);
            k.Box({0.06f, t * 0.8f, front}, {0.025f, t * 0.22f, 0.02f}, kWhite);
            k.Box({0, t * 0.9f, back - 0.04f}, {w * 0.72f, t * 0.24f, 0.1f},
                  Shade(look.top, 0.85f));
            k.Box({0, t * 0.5f, back}, {w * 0.34f, t * 0.34f, 0.02f}, look.accent);
            k.Box({0, 0.04f, 0}, {w * 1.02f, 0.08f, d * 1.02f}, Shade(look.top, 0.75f));
            break;
        case Outfit::jacket:
            k.Box({0, t * 0.5f, front}, {w * 0.3f, t * 0.96f, 0.02f}, look.accent);
            k.Box({-w * 0.2f, t * 0.92f, front + 0.01f}, {w * 0.2f, t * 0.12f, 0.03f},
                  Shade(look.top, 0.8f), {0, 0, 30});
            k.Box({w * 0.2f, t * 0.92f, front + 0.01f}, {w * 0.2f, t * 0.12f, 0.03f},
                  Shade(look.top, 0.8f), {0, 0, -30});
            k.Box({0, t * 0.55f, back}, {w * 0.8f, t * 0.08f, 0.02f}, look.accent);
            k.Box({0, t * 0.38f, back}, {w * 0.8f, t * 0.08f, 0.02f}, kWhite);
            break;
        case Outfit::tank:
            k.Box({0, t * 0.97f, 0}, {w * 0.9f, t * 0.08f, d * 0.9f}, look.skin);
            k.Box({0, t * 0.55f, front}, {w * 0.36f, t * 0.36f, 0.02f}, look.accent);
            k.Box({0, t * 0.55f, back}, {w * 0.5f, t * 0.42f, 0.02f}, look.accent);
            // Lying 0.006 further out than the larger accent panel, this patch covers its middle
            // and leaves a border around it.
            k.Box({0, t * 0.55f, back - 0.006f}, {w * 0.3f, t * 0.26f, 0.02f}, look.top);
            break;
        case Outfit::vest:
            k.Box({0, t * 0.5f, 0}, {w * 1.08f, t * 0.9f, d * 1.12f}, look.top);
            // The seams land at 0.34, 0.56 and 0.78 of the torso height.
            for (int i = 1; i < 4; ++i)
                k.Box({0, t * (0.12f + 0.22f * i), 0}, {w * 1.1f, 0.025f, d * 1.14f},
                      Shade(look.top, 0.7f));
            // Uses the vest's own front, 0.56 d, because the vest is thicker than the torso. At
            // girth 1.22 that is 0.232, while a panel at front would reach only 0.223 and be
            // buried.
            k.Box({0, t * 0.5f, d * 0.56f + 0.01f}, {0.03f, t * 0.88f, 0.02f}, look.accent);
            k.Box({0, t * 0.98f, 0}, {w * 0.7f, t * 0.1f, d * 0.8f}, look.accent);
            break;
        case Outfit::leather:
            k.Box({-0.05f, t * 0.5f, front}, {0.03f, t * 0.9f, 0.02f}, look.accent, {0, 0, 10});
            k.Box({0, t * 0.92f, front}, {w * 0.7f, t * 0.12f, 0.03f}, Shade(look.top, 1.6f));
            for (float side : {-1.0f, 1.0f})
                for (int i = 0; i < 3; ++i)
                    k.Box({side * (w * 0.36f + 0.04f * i), t, 0}, {0.04f, 0.04f, 0.04f},
                          look.accent);
            k.Box({0, t * 0.55f, back}, {w * 0.42f, t * 0.42f, 0.02f}, kWhite);
            k.Box({-0.06f, t * 0.6f, back - 0.01f}, {0.06f, 0.07f, 0.02f}, kInk);
            k.Box({0.06f, t * 0.6f, back - 0.01f}, {0.06f, 0.07f, 0.02f}, kInk);
            k.Box({0, t * 0.45f, back - 0.01f}, {0.12f, 0.03f, 0.02f}, kInk);
            break;
        case Outfit::tracksuit:
            for (float side : {-1.0f, 1.0f})
                k.Box({side * w * 0.5f, t * 0.5f, 0}, {0.02f, t * 0.96f, d * 0.4f}, look.accent);
            k.Box({0, t * 0.5f, front}, {0.03f, t * 0.92f, 0.02f}, Shade(look.accent, 0.8f));
            k.Box({0, t * 0.95f, 0}, {w * 0.8f, t * 0.1f, d * 1.04f}, look.accent);
            k.Box({0, t * 0.6f, back}, {w * 0.6f, t * 0.1f, 0.02f}, look.accent);
            k.Box({0, t * 0.45f, back}, {w * 0.6f, t * 0.1f, 0.02f}, look.accent);
            break;
        case Outfit::jumpsuit:
            k.Box({0, t * 0.06f, 0}, {w * 1.03f, 0.07f, d * 1.03f}, kInk);
            k.Box({-w * 0.24f, t * 0.72f, front}, {w * 0.26f, t * 0.16f, 0.02f},
                  Shade(look.top, 0.8f));
            k.Box({w * 0.24f, t * 0.72f, front}, {w * 0.26f, t * 0.16f, 0.02f},
                  Shade(look.top, 0.8f));
            k.Box({0, t * 0.55f, back}, {w * 1.0f, t * 0.08f, 0.02f}, look.accent);
            k.Box({0, t * 0.8f, back}, {w * 0.3f, t * 0.18f, 0.02f}, kInk);
            break;
    }
}

// Hangs a limb segment down from its joint, so turning the bone swings it from the top. The box is
// 0.05 longer than the bone and overlaps both joints by 0.025, which hides the gap when an elbow
// or knee bends. A thigh of 0.44 spans 0.025 to -0.465, and its band, slightly thicker so that it
// shows, spans -0.385 to -0.435.
void BuildLimb(World& world, GameObject* bone, const std::string& name, float length, float thick,
               const Color& color, const Color& band) {
    MeshKit k;
    k.Box({0, -length * 0.5f, 0}, {thick, length + 0.05f, thick}, color);
    k.Box({0, -length + 0.03f, 0}, {thick * 1.06f, 0.05f, thick * 1.06f}, band);
    k.Attach(world, bone, name);
}

// The sizes are fixed rather than scaled by the look, in step with the constant m.foot: the upper
// part of the shoe reaches 0.1 below the ankle. It is shifted forward so that the toe sticks out
// further than the heel.
void BuildFoot(World& world, GameObject* foot, const CharacterLook& look) {
    MeshKit k;
    k.Box({0, -0.05f, 0.05f}, {0.18f, 0.1f, 0.32f}, look.shoes);
    k.Box({0, -0.095f, 0.055f}, {0.19f, 0.035f, 0.34f}, look.sole);
    k.Box({0, -0.02f, 0.13f}, {0.1f, 0.02f, 0.1f}, Mix(look.shoes, look.sole, 0.5f));
    k.Box({0, -0.03f, -0.1f}, {0.19f, 0.06f, 0.04f}, look.sole);
    k.Attach(world, foot, "ShoeMesh");
}
}  // namespace

// Paths start below the body's root. BoneName picks entries by Bone value, so the order must
// follow that enum, and the nesting must follow the MakeBone calls in BuildCharacterBody. The
// hands, "Back" and "BoardPoint" are plain objects and are not listed.
const std::array<std::string, kBoneCount>& BonePaths() {
    static const std::array<std::string, kBoneCount> paths{
        "Hips",
        "Hips/Spine",
        "Hips/Spine/Neck",
        "Hips/Spine/Neck/Head",
        "Hips/Spine/ArmL",
        "Hips/Spine/ArmL/ForeArmL",
        "Hips/Spine/ArmR",
        "Hips/Spine/ArmR/ForeArmR",
        "Hips/LegL",
        "Hips/LegL/ShinL",
        "Hips/LegL/ShinL/FootL",
        "Hips/LegR",
        "Hips/LegR/ShinR",
        "Hips/LegR/ShinR/FootR",
    };
    return paths;
}

const std::string& BoneName(Bone b) {
    static const std::array<std::string, kBoneCount> names = [] {
        std::array<std::string, kBoneCount> n;
        for (int i = 0; i < kBoneCount; ++i) {
            const std::string& p = BonePaths()[i];
            // Keeps what follows the last slash: "Hips/Spine/Neck" has it at 10, so the name
            // starts at 11. For "Hips" rfind returns npos, and adding 1 wraps to 0, which keeps
            // the whole string.
            n[i] = p.substr(p.rfind('/') + 1);
        }
        return n;
    }();
    return names[b];
}

// Derives every length from the look's factors except the foot, which stays at 0.1. At height 1
// the hips are at 0.44 + 0.42 + 0.1 = 0.96, which puts the ankles 0.1 above the root.
RigMeasure RigMeasure::Of(const CharacterLook& look) {
    RigMeasure m{};
    m.thigh = 0.44f * look.height;
    m.shin = 0.42f * look.height;
    m.foot = 0.1f;
    m.hipY = m.thigh + m.shin + m.foot;
    m.torso = 0.6f * look.height;
    m.torsoW = 0.58f * look.girth;
    m.torsoD = 0.34f * look.girth;
    // Half the arm's thickness is 0.075 * limb, slightly more than the 0.07 used here, so the arm
    // presses a little into the torso's side. At factors of 1 the arm starts at 0.285 and the
    // torso ends at 0.29.
    m.shoulderX = m.torsoW * 0.5f + 0.07f * look.limb;
    m.hipX = 0.14f * look.girth;
    m.upperArm = 0.32f * look.height;
    m.foreArm = 0.3f * look.height;
    m.head = 0.54f * look.headSize;
    m.limb = 0.15f * look.limb;
    return m;
}

// Builds the whole body under root and returns the board on its back, not the body, so the caller
// can show or hide that board by itself. The root's layer must already be set, since all the parts
// made here copy it directly or through their parent.
GameObject* BuildCharacterBody(World& world, GameObject* root, const CharacterLook& look) {
    const RigMeasure m = RigMeasure::Of(look);
    GameObject* hips = MakeBone(world, root, kHips, {0, m.hipY, 0});
    GameObject* spine = MakeBone(world, hips, kSpine, {0, 0.08f, 0});
    GameObject* neck = MakeBone(world, spine, kNeck, {0, m.torso, 0});
    GameObject* head = MakeBone(world, neck, kHead, {0, 0.05f, 0});
    GameObject* armL = MakeBone(world, spine, kArmL, {-m.shoulderX, m.torso - 0.08f, 0});
    GameObject* foreL = MakeBone(world, armL, kForeArmL, {0, -m.upperArm, 0});
    GameObject* armR = MakeBone(world, spine, kArmR, {m.shoulderX, m.torso - 0.08f, 0});
    GameObject* foreR = MakeBone(world, armR, kForeArmR, {0, -m.upperArm, 0});
    GameObject* legL = MakeBone(world, hips, kLegL, {-m.hipX, 0, 0});
    GameObject* shinL = MakeBone(world, legL, kShinL, {0, -m.thigh, 0});
    GameObject* footL = MakeBone(world, shinL, kFootL, {0, -m.shin, 0});
    GameObject* legR = MakeBone(world, hips, kLegR, {m.hipX, 0, 0});
    GameObject* shinR = MakeBone(world, legR, kShinR, {0, -m.thigh, 0});
    GameObject* footR = MakeBone(world, shinR, kFootR, {0, -m.shin, 0});
    // The hands sit at the lower end of the forearm, where a wrist would be, and follow it. Their
    // names are given here because they are not part of the Bone list.
    for (auto [parent, name, at] :
         {std::tuple{foreL, "HandL", -m.foreArm}, std::tuple{foreR, "HandR", -m.foreArm}}) {
        GameObject* hand = world.CreateObject(name, &parent->transform());
        hand->SetLayer(root->layer());
        hand->transform().SetLocalPosition({0, at, 0});
        MeshKit k;
        k.Box({0, -0.05f, 0}, {0.13f, 0.13f, 0.13f}, look.skin);
        k.Box({0, -0.02f, 0.06f}, {0.05f, 0.08f, 0.05f}, look.skin);
        k.Attach(world, hand, std::string(name) + "Mesh");
    }
    GameObject* backBone = world.CreateObject("Back", &spine->transform());
    backBone->SetLayer(root->layer());
    backBone->transform().SetLocalPosition({0, m.torso * 0.55f, -m.torsoD * 0.5f});
    // Parented to the root instead of the hips, so a ridden board does not bob or tilt with the
    // hip animation. Hoverboard placements refer to it by this name.
    GameObject* boardPoint = world.CreateObject("BoardPoint", &root->transform());
    boardPoint->SetLayer(root->layer());

    const Color bottomBand = Shade(look.bottom, 0.75f);
    MeshKit pelvis;
    // Reaches from 0.1 below the hips to 0.14 above, while the torso starts at 0.08. The overlap
    // of 0.06 covers the waist when the spine bends, and the narrower size keeps it inside the
    // torso.
    pelvis.Box({0, 0.02f, 0}, {m.torsoW * 0.94f, 0.24f, m.torsoD * 0.96f}, look.bottom);
    pelvis.Box({0, 0.12f, 0}, {m.torsoW * 0.97f, 0.05f, m.torsoD * 0.99f},
               Shade(look.bottom, 0.6f));
    pelvis.Attach(world, hips, "PelvisMesh");

    MeshKit torso;
    torso.Box({0, m.torso * 0.5f, 0}, {m.torsoW, m.torso, m.torsoD}, look.top);
    TorsoDetails(torso, look, m);
    torso.Attach(world, spine, "TorsoMesh");

    MeshKit neckKit;
    neckKit.Box({0, 0.03f, 0}, {0.15f, 0.12f, 0.15f}, look.skin);
    neckKit.Attach(world, neck, "NeckMesh");
    BuildHead(world, head, look, m.head);

    // The upper arm is bare only for a tank without long sleeves. Any other outfit without long
    // sleeves gets short ones: a coloured upper arm here and a skin-coloured forearm through fore
    // below.
    const Color sleeve = look.longSleeves || look.outfit != Outfit::tank ? look.top : look.skin;
    const Color sleeveBand = look.outfit == Outfit::tracksuit ? look.accent : Shade(sleeve, 0.85f);
    const Color fore = look.longSleeves ? look.top : look.skin;
    for (auto [arm, forearm] : {std::pair{armL, foreL}, std::pair{armR, foreR}}) {
        BuildLimb(world, arm, "UpperArmMesh", m.upperArm, m.limb, sleeve, sleeveBand);
        BuildLimb(world, forearm, "ForeArmMesh", m.foreArm, m.limb * 0.92f, fore,
                  look.longSleeves ? Shade(look.top, 0.7f) : look.skin);
    }
    // With shorts the shin shows skin and its band turns white like a sock, while the thigh's band
    // becomes a darker hem.
    const Color shinColor = look.shorts ? look.skin : look.bottom;
    for (auto [leg, shin, foot] :
         {std::tuple{legL, shinL, footL}, std::tuple{legR, shinR, footR}}) {
        BuildLimb(world, leg, "ThighMesh", m.thigh, m.limb * 1.25f, look.bottom,
                  look.shorts ? Shade(look.bottom, 0.7f) : look.bottom);
        BuildLimb(world, shin, "ShinMesh", m.shin, m.limb * 1.1f, shinColor,
                  look.shorts ? kWhite : bottomBand);
        BuildFoot(world, foot, look);
    }

    // The board carried on the back while the player owns boards.
    MeshKit board;
    // Modelled around its own centre and pushed towards negative z, away from the back. The
    // flattened balls at 0.31 above and below round off the ends of the 0.62 long box.
    board.Box({0, 0, -0.05f}, {0.3f, 0.62f, 0.05f}, look.accent);
    board.Box({0, 0, -0.08f}, {0.07f, 0.56f, 0.02f}, kWhite);
    board.Ball({0, 0.31f, -0.05f}, 0.15f, look.accent, {1, 0.45f, 0.17f});
    board.Ball({0, -0.31f, -0.05f}, 0.15f, look.accent, {1, 0.45f, 0.17f});
    GameObject* carried = board.Attach(world, backBone, "BoardBack");
    // Position and tilt go on the board's own object, leaving the "Back" mount straight; the 24
    // degrees around z make it hang diagonally.
    carried->transform().SetLocalPosition({0, -0.08f, -0.02f});
    carried->transform().SetLocalEulerAngles({0, 0, 24});
    return carried;
}

}  // namespace qv
