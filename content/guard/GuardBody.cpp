/*
 * Builds the guard and his dog as trees of bones, plain objects placed at the joints, with box
 * meshes attached to them. For the guard, GuardMeasure supplies the proportions behind both bone
 * offsets and the main mesh sizes, so parts stay joined when a proportion changes. Bones are made
 * parents first, each placed relative to its parent. Meshes are modelled in the space of their
 * bone, so turning a bone swings its mesh about the joint.
 */
#include "content/guard/GuardBody.h"

#include "content/characters/MeshKit.h"
#include "engine/core/World.h"

namespace qv {

namespace {

const Color kSkin = Rgb(232, 190, 152);
const Color kShirt = Rgb(52, 84, 160);
const Color kShirtDark = Rgb(38, 62, 122);
const Color kNavy = Rgb(24, 30, 58);
const Color kTrousers = Rgb(30, 36, 64);
const Color kBlack = Rgb(22, 22, 26);
const Color kGold = Rgb(236, 190, 60);
const Color kSilver = Rgb(196, 200, 210);
const Color kWhite = Rgb(246, 246, 246);
const Color kHair = Rgb(70, 48, 32);

const Color kFur = Rgb(176, 124, 68);
const Color kFurDark = Rgb(54, 40, 30);
const Color kFurLight = Rgb(214, 176, 122);
const Color kCollar = Rgb(210, 40, 40);

// The position is relative to the parent's joint. The name matters as much as the place, because
// clips address a bone by its path of names. The layer is copied here once, so the root needs its
// own beforehand.
GameObject* MakeBone(World& world, GameObject* parent, const std::string& name, const Vector3& at) {
    GameObject* go = world.CreateObject(name, &parent->transform());
    go->SetLayer(parent->layer());
    go->transform().SetLocalPosition(at);
    return go;
}

void Limb(World& world, GameObject* bone, const char* name, float length, float thick,
          const Color& color, const Color& cuff) {
    MeshKit k;
    // The limb hangs from its joint along -y. The box runs 0.025 past both ends so that neighbours
    // overlap when an elbow or knee bends: length 0.3 spans y from 0.025 to -0.325.
    k.Box({0, -length * 0.5f, 0}, {thick, length + 0.05f, thick}, color);
    // Being 8 percent thicker, the cuff wraps the lower end of the limb. A caller that wants none
    // passes the limb's own colour, as the thighs do.
    k.Box({0, -length + 0.04f, 0}, {thick * 1.08f, 0.07f, thick * 1.08f}, cuff);
    k.Attach(world, bone, name);
}

void Head(World& world, GameObject* head, float h) {
    // Features are centred on a plane 0.005 in front of the skin, so a plate 0.02 thick sinks in
    // by 0.005 and stands out by 0.015.
    const float w = h * 0.9f, d = h * 0.88f, face = d * 0.5f + 0.005f;
    MeshKit k;
    k.Box({0, h * 0.5f, 0}, {w, h, d}, kSkin);
    // Multiplying x and the brow's tilt by side mirrors the features. On the +x side a turn of +14
    // about z raises the outer end of the brow and lowers the inner one; the other side gets -14.
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * w * 0.23f;
        k.Box({x, h * 0.5f, face}, {0.11f, 0.09f, 0.02f}, kWhite);
        // Centred 0.012 further out than the eye white of equal thickness; on the same plane the
        // two fronts would coincide and flicker.
        k.Box({x, h * 0.49f, face + 0.012f}, {0.05f, 0.07f, 0.02f}, kBlack);
        // Frowning brows: he means business.
        k.Box({x, h * 0.62f, face}, {0.15f, 0.045f, 0.02f}, kHair, {0, 0, side * 14});
        k.Box({side * w * 0.52f, h * 0.48f, 0}, {0.05f, 0.14f, 0.1f}, Rgb(214, 170, 136));
    }
    k.Box({0, h * 0.38f, face + 0.02f}, {0.08f, 0.1f, 0.06f}, Rgb(214, 170, 136));
    k.Box({0, h * 0.28f, face + 0.01f}, {w * 0.5f, 0.07f, 0.04f}, kHair);  // moustache
    k.Box({0, h * 0.17f, face}, {0.14f, 0.03f, 0.02f}, Rgb(140, 50, 50));
    k.Box({0, h * 0.72f, -d * 0.5f}, {w * 0.96f, h * 0.3f, 0.05f}, kHair);
    // Peaked cap: crown, chequered band, visor out front and the badge.
    k.Box({0, h * 1.06f, -0.01f}, {w * 1.12f, h * 0.26f, d * 1.16f}, kNavy);
    k.Box({0, h * 0.9f, 0}, {w * 1.04f, h * 0.1f, d * 1.06f}, kBlack);
    // The white squares are 0.09w wide at steps of 0.18w, so equal stretches of the black band
    // show between them. Their centres run from -0.45w to 0.45w.
    for (int i = 0; i < 6; ++i)
        k.Box({-w * 0.45f + w * 0.18f * i, h * 0.9f, d * 0.535f}, {w * 0.09f, h * 0.1f, 0.01f},
              kWhite);
    // The visor starts at 0.7d - 0.21d = 0.49d, just inside the face, so no gap opens there; the
    // 12 degree turn dips its front edge.
    k.Box({0, h * 0.86f, d * 0.7f}, {w * 0.9f, 0.04f, d * 0.42f}, kBlack, {12, 0, 0});
    k.Box({0, h * 1.04f, d * 0.59f}, {0.12f, 0.12f, 0.02f}, kGold);
    k.Attach(world, head, "HeadMesh");
}

void Torso(World& world, GameObject* spine, const RigMeasure& m) {
    const float t = m.torso, w = m.torsoW, d = m.torsoD, front = d * 0.5f + 0.006f;
    MeshKit k;
    k.Box({0, t * 0.5f, 0}, {w, t, d}, kShirt);
    k.Box({0, t * 0.55f, front}, {0.025f, t * 0.8f, 0.015f}, kShirtDark);  // button placket
    // Buttons sit at 0.25, 0.43, 0.61 and 0.79 of the torso height. The tie covers 0.55 to 0.95
    // and stands further out, so only the lower two show.
    for (int i = 0; i < 4; ++i)
        k.Box({0, t * (0.25f + 0.18f * i), front + 0.01f}, {0.03f, 0.03f, 0.01f}, kSilver);
    k.Box({0, t * 0.75f, front + 0.012f}, {0.07f, t * 0.4f, 0.015f}, kNavy, {0, 0, 0});  // tie
    k.Box({0, t * 0.93f, front + 0.012f}, {0.09f, 0.06f, 0.02f}, kNavy);
    for (float side : {-1.0f, 1.0f}) {
        // The pocket and its flap are the same colour; the flap's extra 0.008 of depth and
        // slightly greater width are what set it apart.
        k.Box({side * w * 0.26f, t * 0.68f, front}, {w * 0.26f, t * 0.2f, 0.02f}, kShirtDark);
        k.Box({side * w * 0.26f, t * 0.77f, front + 0.008f}, {w * 0.27f, 0.035f, 0.02f},
              kShirtDark);
        // Epaulettes.
        k.Box({side * w * 0.38f, t + 0.01f, 0}, {w * 0.26f, 0.04f, d * 0.7f}, kNavy);
        k.Box({side * w * 0.46f, t + 0.035f, 0}, {0.04f, 0.02f, d * 0.5f}, kGold);
    }
    k.Box({-w * 0.26f, t * 0.86f, front + 0.015f}, {0.1f, 0.12f, 0.02f}, kGold);  // badge
    k.Box({w * 0.3f, t * 0.9f, front + 0.02f}, {0.09f, 0.14f, 0.05f}, kBlack);    // radio
    k.Box({w * 0.3f, t * 0.99f, front + 0.04f}, {0.015f, 0.1f, 0.015f}, kBlack);
    k.Box({0, t * 0.55f, -d * 0.5f - 0.006f}, {w * 0.5f, t * 0.12f, 0.02f},
          kWhite);  // "POLICE" band
    k.Attach(world, spine, "TorsoMesh");
}

void Pelvis(World& world, GameObject* hips, const RigMeasure& m) {
    const float w = m.torsoW, d = m.torsoD;
    MeshKit k;
    // The trousers reach 0.15 above the hip joint while the torso starts at the spine bone, 0.08
    // above it. That overlap of 0.07 keeps the two joined when the spine leans.
    k.Box({0, 0.02f, 0}, {w * 0.95f, 0.26f, d * 0.97f}, kTrousers);
    k.Box({0, 0.14f, 0}, {w * 1.0f, 0.08f, d * 1.02f}, kBlack);  // duty belt
    k.Box({0, 0.14f, d * 0.52f}, {0.1f, 0.07f, 0.02f}, kSilver);
    k.Box({w * 0.52f, 0.04f, 0.02f}, {0.09f, 0.22f, 0.16f}, kBlack);    // holster
    k.Box({-w * 0.52f, 0.1f, 0.05f}, {0.06f, 0.12f, 0.1f}, kBlack);     // cuffs pouch
    k.Box({-w * 0.5f, -0.08f, -0.02f}, {0.03f, 0.34f, 0.04f}, kBlack);  // baton
    k.Attach(world, hips, "PelvisMesh");
}

void Boot(World& world, GameObject* foot) {
    MeshKit k;
    // The origin is the ankle, not the middle of the boot: the toe reaches 0.22 forward and the
    // heel 0.12 back, so a turn of the foot pivots where the shin ends.
    k.Box({0, -0.04f, 0.05f}, {0.2f, 0.14f, 0.34f}, kBlack);
    k.Box({0, -0.1f, 0.055f}, {0.21f, 0.035f, 0.36f}, Rgb(50, 46, 44));
    k.Box({0, 0.06f, -0.02f}, {0.2f, 0.1f, 0.2f}, kBlack);
    k.Attach(world, foot, "BootMesh");
}

}  // namespace

// The body is built from this measure and BuildGuard passes it to the clips too, so both agree on
// the proportions. Fields not set here keep the defaults of CharacterLook.
RigMeasure GuardMeasure() {
    CharacterLook look;
    look.height = 1.06f;
    look.girth = 1.18f;
    look.headSize = 1.02f;
    look.limb = 1.12f;
    return RigMeasure::Of(look);
}

void BuildGuardBody(World& world, GameObject* root) {
    const RigMeasure m = GuardMeasure();
    GameObject* hips = MakeBone(world, root, BoneName(kHips), {0, m.hipY, 0});
    // Arms and neck hang from the spine, legs from the hips. Leaning the spine therefore carries
    // the head and arms along but leaves the legs standing, while moving the hips moves
    // everything.
    GameObject* spine = MakeBone(world, hips, BoneName(kSpine), {0, 0.08f, 0});
    GameObject* neck = MakeBone(world, spine, BoneName(kNeck), {0, m.torso, 0});
    GameObject* head = MakeBone(world, neck, BoneName(kHead), {0, 0.05f, 0});
    GameObject* armL = MakeBone(world, spine, BoneName(kArmL), {-m.shoulderX, m.torso - 0.08f, 0});
    // A child joint sits exactly one segment length below its parent, the same length that Limb is
    // given for the mesh between them.
    GameObject* foreL = MakeBone(world, armL, BoneName(kForeArmL), {0, -m.upperArm, 0});
    GameObject* armR = MakeBone(world, spine, BoneName(kArmR), {m.shoulderX, m.torso - 0.08f, 0});
    GameObject* foreR = MakeBone(world, armR, BoneName(kForeArmR), {0, -m.upperArm, 0});
    GameObject* legL = MakeBone(world, hips, BoneName(kLegL), {-m.hipX, 0, 0});
    GameObject* shinL = MakeBone(world, legL, BoneName(kShinL), {0, -m.thigh, 0});
    GameObject* footL = MakeBone(world, shinL, BoneName(kFootL), {0, -m.shin, 0});
    GameObject* legR = MakeBone(world, hips, BoneName(kLegR), {m.hipX, 0, 0});
    GameObject* shinR = MakeBone(world, legR, BoneName(kShinR), {0, -m.thigh, 0});
    GameObject* footR = MakeBone(world, shinR, BoneName(kFootR), {0, -m.shin, 0});

    Pelvis(world, hips, m);
    Torso(world, spine, m);
    MeshKit neckKit;
    neckKit.Box({0, 0.03f, 0}, {0.17f, 0.12f, 0.17f}, kSkin);
    neckKit.Box({0, 0.0f, 0}, {0.22f, 0.06f, 0.2f}, kShirt);  // collar
    neckKit.Attach(world, neck, "NeckMesh");
    Head(world, head, m.head);

    for (auto [arm, fore, name] :
         {std::tuple{armL, foreL, "HandL"}, std::tuple{armR, foreR, "HandR"}}) {
        // The factors 1.05 and 0.95 taper the arm towards the wrist, as 1.3 and 1.15 do for the
        // leg.
        Limb(world, arm, "UpperArmMesh", m.upperArm, m.limb * 1.05f, kShirt, kShirtDark);
        Limb(world, fore, "ForeArmMesh", m.foreArm, m.limb * 0.95f, kShirt, kShirtDark);
        GameObject* hand = MakeBone(world, fore, name, {0, -m.foreArm, 0});
        MeshKit k;
        k.Box({0, -0.05f, 0}, {0.14f, 0.14f, 0.14f}, kSkin);
        k.Box({0, -0.02f, 0.065f}, {0.05f, 0.08f, 0.05f}, kSkin);
        k.Attach(world, hand, std::string(name) + "Mesh");
    }
    for (auto [leg, shin, foot] :
         {std::tuple{legL, shinL, footL}, std::tuple{legR, shinR, footR}}) {
        Limb(world, leg, "ThighMesh", m.thigh, m.limb * 1.3f, kTrousers, kTrousers);
        Limb(world, shin, "ShinMesh", m.shin, m.limb * 1.15f, kTrousers, kBlack);
        // The stripe down the trouser seam.
        MeshKit stripe;
        // The thigh is 1.3 limb widths thick, so its side lies at 0.65; 0.66 puts the stripe just
        // outside. The sign picks the outer side, -x for the left leg and +x for the right.
        stripe.Box({m.limb * 0.66f * (leg == legL ? -1.0f : 1.0f), -m.thigh * 0.5f, 0},
                   {0.015f, m.thigh, 0.04f}, kGold);
        stripe.Attach(world, leg, "StripeMesh");
        Boot(world, foot);
    }
}

// Paths start below the guard's root and must match the names and nesting that BuildGuardDog
// creates; renaming a bone there alone would leave its path pointing at nothing.
const std::array<std::string, kDogBoneCount>& DogPaths() {
    static const std::array<std::string, kDogBoneCount> paths{
        "Dog",
        "Dog/Body",
        "Dog/Body/Head",
        "Dog/Body/Tail",
        "Dog/Body/LegFL",
        "Dog/Body/LegFR",
        "Dog/Body/LegBL",
        "Dog/Body/LegBR",
    };
    return paths;
}

void BuildGuardDog(World& world, GameObject* root) {
    // The dog hangs from the guard's root, not his hips, so it follows him along the track without
    // bobbing with his body.
    GameObject* dog = MakeBone(world, root, "Dog", kDogPlace);
    GameObject* body = MakeBone(world, dog, "Body", {0, kDogBodyY, 0});
    GameObject* head = MakeBone(world, body, "Head", {0, 0.12f, 0.42f});
    GameObject* tail = MakeBone(world, body, "Tail", {0, 0.08f, -0.4f});

    MeshKit torso;
    torso.Box({0, 0, 0}, {0.3f, 0.3f, 0.8f}, kFur);
    torso.Box({0, 0.1f, -0.05f}, {0.32f, 0.14f, 0.6f}, kFurDark);  // saddle
    torso.Box({0, -0.1f, 0.26f}, {0.26f, 0.14f, 0.26f}, kFurLight);
    torso.Box({0, 0.08f, 0.36f}, {0.34f, 0.08f, 0.1f}, kCollar);
    torso.Attach(world, body, "BodyMesh");

    MeshKit face;
    face.Box({0, 0.08f, 0.06f}, {0.24f, 0.24f, 0.26f}, kFur);
    face.Box({0, 0.02f, 0.25f}, {0.14f, 0.12f, 0.18f}, kFurDark);  // muzzle
    face.Box({0, 0.07f, 0.34f}, {0.06f, 0.05f, 0.03f}, kBlack);    // nose
    for (float side : {-1.0f, 1.0f}) {
        // The negative sign tips both ears outwards: -10 about z moves the top of the ear on the
        // +x side further towards +x.
        face.Box({side * 0.07f, 0.27f, 0.0f}, {0.07f, 0.14f, 0.05f}, kFurDark, {0, 0, side * -10});
        face.Box({side * 0.07f, 0.13f, 0.19f}, {0.04f, 0.04f, 0.02f}, kBlack);
    }
    face.Box({0, -0.06f, 0.24f}, {0.05f, 0.02f, 0.08f}, Rgb(220, 90, 110));  // tongue
    face.Attach(world, head, "HeadMesh");

    MeshKit tailKit;
    // The tilt raises the rear end, and the offset brings the front end to about y 0.02, z 0.02,
    // next to the bone's origin, so the tail wags about its root.
    tailKit.Box({0, 0.12f, -0.12f}, {0.07f, 0.07f, 0.34f}, kFurDark, {35, 0, 0});
    tailKit.Attach(world, tail, "TailMesh");

    const float legY = -0.1f;
    const std::pair<const char*, Vector3> legs[] = {{"LegFL", {-0.1f, legY, 0.28f}},
                                                    {"LegFR", {0.1f, legY, 0.28f}},
                                                    {"LegBL", {-0.1f, legY, -0.28f}},
                                                    {"LegBR", {0.1f, legY, -0.28f}}};
    for (const auto& [name, at] : legs) {
        GameObject* leg = MakeBone(world, body, name, at);
        MeshKit k;
        // Legs start 0.1 below the body bone and are sized to end at the dog's own y = 0. A body
        // height of 0.6 would give 0.5. Changing kDogBodyY therefore lengthens the legs and keeps
        // the paws level.
        const float len = kDogBodyY + legY;
        k.Box({0, -len * 0.5f, 0}, {0.09f, len, 0.1f}, kFur);
        k.Box({0, -len + 0.03f, 0.03f}, {0.1f, 0.06f, 0.14f}, kFurDark);
        k.Attach(world, leg, "LegMesh");
    }
}

}  // namespace qv
