/*
 * Models five wearable power-ups as merged meshes and records where each one sits on each
 * character. BuildWornItems makes a template per item through Item, whose ItemAddHero is then
 * filled by PlaceOnEveryBody with one entry per CharacterLook, keyed by body code and bone name.
 * The sneakers and the magnet also go through FitMagnet.
 */
#include "content/characters/WornItems.h"

#include "content/characters/CharacterLook.h"
#include "content/characters/CharacterRig.h"
#include "content/characters/MeshKit.h"
#include "content/pickups/PickupMagnets.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "game/state/ItemAddHero.h"

namespace qv {

namespace {
const Color kChrome{0.82f, 0.84f, 0.88f, 1};
const Color kDark{0.15f, 0.15f, 0.18f, 1};

// The layer goes on the root before Attach, which copies it to the mesh object. PlaceOnEveryBody
// relies on the ItemAddHero added here.
GameObject* Item(World& world, const std::string& name, const MeshKit& kit) {
    GameObject* root = world.CreateTemplate(name);
    root->SetLayer(Layers::NameToLayer("Kesh-Hero"));
    kit.Attach(world, root, name + "Mesh");
    root->AddComponent<ItemAddHero>();
    return root;
}

// One placement per body; place(rig) gives the pose on that body's bone.
template <class F>
void PlaceOnEveryBody(GameObject* item, const std::string& bone, F place) {
    auto* add = item->GetComponent<ItemAddHero>();
    for (const CharacterLook& look : CharacterLooks()) {
        const RigMeasure rig = RigMeasure::Of(look);
        // Whatever the callback leaves alone keeps its starting value. Scale has to start at one,
        // or an item whose callback sets only the point would shrink to nothing.
        Vector3 point, angle, scale{1, 1, 1};
        place(rig, point, angle, scale);
        add->setupItem.emplace_back(look.codeBody, bone, point, angle, scale);
    }
}

MeshKit Sneaker() {
    MeshKit k;
    k.Box({0, -0.03f, 0.05f}, {0.21f, 0.13f, 0.35f}, Rgb(255, 215, 30));
    k.Box({0, 0.05f, -0.04f}, {0.22f, 0.08f, 0.16f}, Rgb(40, 200, 255));
    k.Box({0, -0.02f, 0.2f}, {0.2f, 0.08f, 0.06f}, Rgb(255, 255, 255));
    // The coils fill the gap between the shoe's underside at -0.03 - 0.065 = -0.095 and the top of
    // the red sole at -0.25 + 0.015 = -0.235.
    for (float y : {-0.12f, -0.17f, -0.22f}) k.Cylinder({0, y, 0.03f}, 0.07f, 0.025f, kChrome);
    k.Box({0, -0.25f, 0.04f}, {0.2f, 0.03f, 0.3f}, Rgb(255, 60, 60));
    return k;
}

MeshKit Magnet() {
    MeshKit k;
    const Color red = Rgb(230, 30, 40);
    k.Box({0, 0, -0.08f}, {0.34f, 0.1f, 0.1f}, red);
    k.Box({-0.12f, 0, 0.06f}, {0.1f, 0.1f, 0.2f}, red);
    k.Box({0.12f, 0, 0.06f}, {0.1f, 0.1f, 0.2f}, red);
    k.Box({-0.12f, 0, 0.2f}, {0.1f, 0.1f, 0.08f}, kChrome);
    k.Box({0.12f, 0, 0.2f}, {0.1f, 0.1f, 0.08f}, kChrome);
    return k;
}

MeshKit Jetpack() {
    MeshKit k;
    k.Box({0, 0, -0.05f}, {0.36f, 0.42f, 0.1f}, kDark);
    for (float x : {-0.14f, 0.14f}) {
        k.Cylinder({x, 0, -0.16f}, 0.1f, 0.55f, Rgb(230, 60, 40));
        k.Ball({x, 0.28f, -0.16f}, 0.1f, Rgb(230, 60, 40));
        k.Cylinder({x, -0.32f, -0.16f}, 0.075f, 0.1f, kChrome);
        // The flame is part of the mesh: an orange box from -0.37, where the nozzle ends, to
        // -0.53, then a thinner pale one down to -0.64.
        k.Box({x, -0.45f, -0.16f}, {0.09f, 0.16f, 0.09f}, Rgb(255, 180, 40));
        k.Box({x, -0.58f, -0.16f}, {0.05f, 0.12f, 0.05f}, Rgb(255, 240, 150));
    }
    k.Box({0, 0.12f, -0.2f}, {0.2f, 0.05f, 0.05f}, kChrome);
    return k;
}

// The seat top is the model's origin.
MeshKit Hoverbike() {
    MeshKit k;
    const Color paint = Rgb(40, 200, 120);
    k.Box({0, -0.12f, 0.1f}, {0.5f, 0.24f, 1.8f}, paint);
    k.Box({0, -0.02f, -0.1f}, {0.4f, 0.06f, 0.6f}, kDark);
    k.Box({0, 0.1f, 0.75f}, {0.42f, 0.3f, 0.3f}, paint, {-25, 0, 0});
    k.Box({0, 0.3f, 0.78f}, {0.8f, 0.05f, 0.06f}, kChrome);
    k.Box({0, 0.26f, 0.95f}, {0.36f, 0.16f, 0.03f}, Rgb(150, 220, 255), {-30, 0, 0});
    for (float x : {-0.35f, 0.35f}) k.Box({x, -0.25f, 0.2f}, {0.18f, 0.12f, 1.2f}, kDark);
    k.Box({0, -0.3f, -0.75f}, {0.3f, 0.14f, 0.2f}, kChrome);
    k.Box({0, -0.4f, 0.1f}, {0.4f, 0.04f, 1.4f}, Rgb(120, 255, 220));
    k.Box({0, -0.3f, -0.9f}, {0.2f, 0.1f, 0.1f}, Rgb(255, 200, 60));
    return k;
}
}  // namespace

WornItems BuildWornItems(World& world) {
    WornItems w;
    w.shoeLeft = Item(world, "ShoeLeft", Sneaker());
    w.shoeRight = Item(world, "ShoeRight", Sneaker());
    // The sneaker is symmetric in x, so both feet share one model and one placement.
    auto onFoot = [](const RigMeasure&, Vector3& p, Vector3&, Vector3&) { p = {0, -0.02f, 0}; };
    PlaceOnEveryBody(w.shoeLeft, "FootL", onFoot);
    PlaceOnEveryBody(w.shoeRight, "FootR", onFoot);
    FitMagnet(w.shoeLeft, TypeMagnet::sneaker);
    FitMagnet(w.shoeRight, TypeMagnet::sneaker);

    w.magnet = Item(world, "Magnet", Magnet());
    PlaceOnEveryBody(w.magnet, "HandR", [](const RigMeasure&, Vector3& p, Vector3& a, Vector3&) {
        p = {0, -0.12f, 0.04f};
        // The chrome tips point along the model's +z; this quarter turn swings them to the hand's
        // +y, back towards the forearm.
        a = {-90, 0, 0};
    });

    FitMagnet(w.magnet, TypeMagnet::magnet);

    w.rocket = Item(world, "Rocket", Jetpack());
    PlaceOnEveryBody(w.rocket, "Back", [](const RigMeasure& rig, Vector3& p, Vector3&, Vector3& s) {
        p = {0, -0.1f, -0.02f};
        // Only a fifth of the scale follows the torso: a width of 0.58 gives 1.0 and 0.87, half as
        // wide again, gives 1.1, so broad bodies get a slightly larger pack.
        s = Vector3::one() * (0.8f + 0.2f * rig.torsoW / 0.58f);
    });

    w.cable = Item(world, "Cable", Hoverbike());
    // The bike's height follows the body: a hipY of 0.9 puts the model's origin at 0.9 - 0.12 -
    // 0.14 = 0.64.
    PlaceOnEveryBody(w.cable, "BoardPoint",
                     [](const RigMeasure& rig, Vector3& p, Vector3&, Vector3&) {
                         // Under the seat of the riding pose, which lowers the hips by 0.12.
                         p = {0, rig.hipY - 0.12f - 0.14f, 0.05f};
                     });
    return w;
}

}  // namespace qv
