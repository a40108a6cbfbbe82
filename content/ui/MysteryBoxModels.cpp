/*
 * Builds the chest, aura, spark burst, reward holder and five reward displays for opening a
 * mystery box, out of primitive shapes, generated textures and clips written in code. Chest, aura
 * and holder each carry an Animator that answers the same "TriOpen" trigger: the chest stays open,
 * the aura settles into a brighter loop and the holder returns to floating. Clip tracks find their
 * targets by child name, so the names given in the builders and in the clips must agree. The board
 * display copies meshes out of Modules::listSkisUse, so that list has to be filled before the
 * displays are built.
 */
#include "content/ui/MysteryBoxModels.h"

#include <cmath>

#include "content/art/Painter.h"
#include "content/characters/MeshKit.h"
#include "content/ui/ShopLook.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "game/effects/DestroyParticle.h"
#include "game/hero/SkisController.h"
#include "game/state/Modules.h"
#include "game/ui/ChangeMeshHoverboard.h"
#include "game/ui/ItemBonusInformation.h"

namespace qv {

// The step is multiplied on the right, so the turn is about the object's own vertical axis even
// when it is tilted. Scaling by the frame time keeps the speed independent of frame rate: at 50
// degrees per second a full turn takes 7.2 seconds.
void MysteryBoxSpin::Update() {
    transform().SetLocalRotation(transform().localRotation() *
                                 Quaternion::Euler({0, degreesPerSecond * Time::deltaTime(), 0}));
}

namespace boxmodels {

namespace {

// The chest is built a metre and a half wide and shown smaller; its clips scale it.
constexpr float kChestScale = 0.72f;

const Color kWood = Rgb(150, 84, 42), kWoodDark = Rgb(104, 54, 28), kGold = Rgb(255, 196, 40),
            kGoldDark = Rgb(206, 140, 24), kPurple = Rgb(120, 60, 200);

// With `after` null the Open state has no follow-up and the machine stays in it; otherwise it
// moves on to the named state when the clip ends.
AnimatorControllerRef Controller(AnimationClipRef idle, AnimationClipRef open, const char* after) {
    AnimatorController c;
    c.State("Idle").Clip(std::move(idle));
    auto state = c.State("Open").Clip(std::move(open));
    if (after) state.Then(after);
    c.DefaultState("Idle");
    c.AnyTransition("Open").Trigger("TriOpen");
    return c.Share();
}

// The controller is built on the first call and shared by every chest after that, which works
// because its keys hold nothing specific to one chest.
AnimatorControllerRef ChestController() {
    static const AnimatorControllerRef controller = [] {
        AnimationClip idle("ChestIdle", WrapMode::Loop);
        // The clips write the root's scale outright, so every scale key has to carry this factor.
        // A key of plain 1 would make the chest jump from 0.72 to full size.
        const float s = kChestScale;
        idle.Track("").Scale(
            {{0, {s, s, s}}, {0.8f, {s * 1.04f, s * 0.97f, s * 1.04f}}, {1.6f, {s, s, s}}},
            Interp::Smooth);
        // First and last keys match here and in the scale track, and both last 1.6 seconds, so the
        // loop has no visible seam.
        idle.Track("").Rotation({{0, {0, -8, 0}}, {0.8f, {0, 8, 0}}, {1.6f, {0, -8, 0}}},
                                Interp::Smooth);
        // The path must match the child that BuildChest names "Lid". The lid rests for 1.2
        // seconds, twitches by 8 degrees and is back at 1.4, before the loop restarts at 1.6.
        idle.Track("Lid").Rotation(
            {{0, {0, 0, 0}}, {1.2f, {0, 0, 0}}, {1.3f, {-8, 0, 0}}, {1.4f, {0, 0, 0}}});
        // The shake dies down from 9 to 7 degrees and is level again at 0.25 seconds, the moment
        // the squash ends and the lid starts to move.
        AnimationClip open("ChestOpen", WrapMode::Once);
        open.Track("").Rotation({{0, {0, 0, 0}},
                                 {0.05f, {0, 0, 9}},
                                 {0.1f, {0, 0, -9}},
                                 {0.15f, {0, 0, 7}},
                                 {0.2f, {0, 0, -7}},
                                 {0.25f, {0, 0, 0}}});
        // Squashes to 0.9 of the height as a wind-up, then swells to 1.3 times the resting size,
        // which is 0.72 * 1.3 = 0.936.
        open.Track("").Scale({{0, {s, s, s}},
                              {0.25f, {s * 1.12f, s * 0.9f, s * 1.12f}},
                              {0.4f, {s * 1.3f, s * 1.3f, s * 1.3f}}});
        open.Track("Lid").Rotation({{0, {0, 0, 0}}, {0.25f, {0, 0, 0}}, {0.4f, {-120, 0, 0}}});
        return Controller(idle.Share(), open.Share(), nullptr);
    }();
    return controller;
}

// Has three states instead of the two that Controller offers, because the aura must not fall back
// to its dim idle after the flash.
AnimatorControllerRef AuraController() {
    static const AnimatorControllerRef controller = [] {
        AnimationClip idle("AuraIdle", WrapMode::Loop);
        idle.Track("Rays").Rotation({{0, {0, 0, 0}}, {6, {0, 0, 180}}, {12, {0, 0, 360}}});
        idle.Track("").Scale({{0, {1, 1, 1}}, {1, {1.06f, 1.06f, 1}}, {2, {1, 1, 1}}},
                             Interp::Smooth);
        AnimationClip open("AuraFlash", WrapMode::Once);
        open.Track("").Scale({{0, {1, 1, 1}}, {0.15f, {1.7f, 1.7f, 1}}, {0.6f, {1.25f, 1.25f, 1}}},
                             Interp::Smooth);
        open.Track("Rays").Rotation({{0, {0, 0, 0}}, {0.6f, {0, 0, 60}}});
        // Starts exactly where the flash ends, at scale 1.25 and 60 degrees, so the change of
        // state does not show. The rays then run from 60 to 420 degrees, one whole turn in 12
        // seconds, and loop cleanly.
        AnimationClip bright("AuraBright", WrapMode::Loop);
        bright.Track("").Scale(
            {{0, {1.25f, 1.25f, 1}}, {1, {1.32f, 1.32f, 1}}, {2, {1.25f, 1.25f, 1}}},
            Interp::Smooth);
        bright.Track("Rays").Rotation({{0, {0, 0, 60}}, {6, {0, 0, 240}}, {12, {0, 0, 420}}});
        AnimatorController c;
        c.State("Idle").Clip(idle.Share());
        c.State("Open").Clip(open.Share()).Then("Bright");
        c.State("Bright").Clip(bright.Share());
        c.DefaultState("Idle");
        c.AnyTransition("Open").Trigger("TriOpen");
        return c.Share();
    }();
    return controller;
}

// Around the holder's place at: it floats, and a new reward pops up out of the chest.
AnimatorControllerRef HolderController(Vector3 at) {
    // The position keys contain `at` itself, so each holder needs its own controller and this one
    // is not kept static like the chest's.
    const Vector3 up{0, 0.12f, 0}, low{0, -0.6f, 0}, over{0, 0.15f, 0};
    AnimationClip idle("RewardFloat", WrapMode::Loop);
    idle.Track("").Position({{0, at}, {1, at + up}, {2, at}}, Interp::Smooth);
    AnimationClip open("RewardPop", WrapMode::Once);
    open.Track("").Scale(
        {{0, {0.05f, 0.05f, 0.05f}}, {0.25f, {1.25f, 1.25f, 1.25f}}, {0.45f, {1, 1, 1}}},
        Interp::Smooth);
    // Rises from 0.6 below, overshoots by 0.15 and lands on `at`, which is also the first key of
    // the float, so going back to Idle causes no jump.
    open.Track("").Position({{0, at + low}, {0.25f, at + over}, {0.45f, at}}, Interp::Smooth);
    return Controller(idle.Share(), open.Share(), "Idle");
}

// The pixels are all white and only alpha varies, leaving the colour to the tint given where the
// picture is placed.
std::shared_ptr<Texture> GlowTexture(bool rays) {
    Image image(256, 256);
    art::Painter p(image);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Measures from the pixel's centre to the middle of the image, which lies between
            // pixels 127 and 128, so the pattern is symmetric. Distance 1 is the middle of an
            // edge; the corners lie beyond it and clamp to transparent.
            const float dx = x + 0.5f - 128, dy = y + 0.5f - 128;
            const float d = std::hypot(dx, dy) / 128.0f;
            float a = 0;
            if (rays) {
                const float angle = std::atan2(dy, dx);
                // cos(angle * 8) peaks eight times around the circle, giving eight beams. The
                // negative half is cut off first, since an even power would turn it positive and
                // double the beams to sixteen. The sixth power narrows them: a cosine of 0.5 drops
                // to about 0.016.
                const float beam = std::pow(std::max(0.0f, std::cos(angle * 8)), 6.0f);
                a = beam * std::clamp(1 - d, 0.0f, 1.0f) * 0.9f;
            } else {
                const float core = std::clamp(1 - d, 0.0f, 1.0f);
                // Squaring softens the rim: halfway out the alpha is 0.25, not 0.5.
                a = core * core;
            }
            image.Set(x, y, {255, 255, 255, static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255)});
        }
    auto texture = Texture::FromImage(image, true);
    texture->name = rays ? "BoxRays" : "BoxGlow";
    return texture;
}

// The mesh goes on a child called "Mesh", so a model can be tilted there while the root stays free
// for the spin and the scale.
GameObject* Model(World& w, const char* name, const MeshKit& kit, int layer) {
    GameObject* root = w.CreateTemplate(name);
    root->SetLayer(layer);
    kit.Attach(w, root, "Mesh")->SetLayer(layer);
    return root;
}

// `kind` is the reward kind 0-4 and is stored both as the item code and as the info index.
ItemBonusInformation* Info(GameObject* display, int kind, Vector2 amount) {
    auto* info = display->AddComponent<ItemBonusInformation>();
    info->codeItem = kind;
    info->indexInfo = kind;
    info->valueItem = amount;
    display->AddComponent<MysteryBoxSpin>()->degreesPerSecond = 50;
    // Enlarges whatever scale the display already has, so a display's own scale must be set before
    // this call. The key, set to 1.2, ends up at 1.5.
    const Vector3 s = display->transform().localScale();
    display->transform().SetLocalScale(s * 1.25f);
    return info;
}

MeshKit Coins() {
    MeshKit k;
    // Coins are 0.1 thick and stacked 0.11 apart, so a thin gap keeps neighbouring faces from
    // touching; the alternating golds make single coins readable.
    for (int i = 0; i < 6; ++i)
        k.Cylinder({-0.55f, -0.5f + i * 0.11f, 0.1f}, 0.32f, 0.1f, i % 2 ? kGold : kGoldDark, {},
                   24);
    for (int i = 0; i < 4; ++i)
        k.Cylinder({0.55f, -0.5f + i * 0.11f, 0.15f}, 0.32f, 0.1f, i % 2 ? kGold : kGoldDark, {},
                   24);
    // The large coin stands upright facing -z, with its front at -0.17. The inner disc fills -0.17
    // to -0.19 and the bar -0.19 to -0.21, so each layer sits on the one behind it.
    k.Cylinder({0, 0.15f, -0.1f}, 0.62f, 0.14f, kGold, {90, 0, 0}, 32);
    k.Cylinder({0, 0.15f, -0.18f}, 0.46f, 0.02f, kGoldDark, {90, 0, 0}, 32);
    k.Box({0, 0.15f, -0.2f}, {0.14f, 0.5f, 0.02f}, Rgb(255, 236, 140));
    return k;
}

MeshKit BigKey() {
    MeshKit k;
    // Each part a little thinner than the one it grows out of, the hole a little thicker
    // than the bow: no two colours share a face.
    k.Cylinder({-0.5f, 0.05f, 0}, 0.42f, 0.14f, kGold, {90, 0, 0}, 28);
    k.Cylinder({-0.5f, 0.05f, 0}, 0.22f, 0.16f, Rgb(120, 60, 20), {90, 0, 0}, 24);
    k.Box({0.28f, 0.05f, 0}, {1.0f, 0.16f, 0.12f}, kGold);
    // Both teeth reach up to y = 0 while the shaft's underside is at -0.03, so they sink into it
    // and leave no gap.
    k.Box({0.62f, -0.13f, 0}, {0.12f, 0.26f, 0.1f}, kGoldDark);
    k.Box({0.40f, -0.10f, 0}, {0.1f, 0.2f, 0.1f}, kGoldDark);
    return k;
}

MeshKit Rocket() {
    MeshKit k;
    k.Cylinder({0, 0, 0}, 0.28f, 1.0f, Rgb(240, 240, 246), {}, 24);
    k.Ball({0, 0.55f, 0}, 0.28f, Rgb(230, 50, 50), {1, 1.5f, 1});
    k.Cylinder({0, 0.18f, -0.27f}, 0.11f, 0.04f, Rgb(80, 180, 255), {90, 0, 0}, 18);
    // One angle both places a fin on the circle and turns it, so its long side always points
    // outwards. The fin spans 0.19 to 0.41 from the axis, which buries its root in the body of
    // radius 0.28.
    for (float a : {0.0f, 120.0f, 240.0f}) {
        const float r = a * 3.14159265f / 180;
        k.Box({std::sin(r) * 0.3f, -0.42f, std::cos(r) * 0.3f}, {0.06f, 0.3f, 0.22f},
              Rgb(230, 50, 50), {0, a, 0});
    }
    k.Cylinder({0, -0.56f, 0}, 0.18f, 0.14f, Rgb(90, 90, 100), {}, 18);
    k.Ball({0, -0.72f, 0}, 0.16f, Rgb(255, 170, 40), {1, 1.4f, 1});
    return k;
}

MeshKit Booster() {
    MeshKit k;
    k.Ball({0, 0, 0}, 0.55f, Rgb(255, 130, 30));
    k.Ball({-0.16f, 0.18f, -0.3f}, 0.16f, Rgb(255, 210, 140));
    k.Box({0.05f, 0.16f, -0.5f}, {0.16f, 0.42f, 0.08f}, Rgb(255, 236, 140), {0, 0, -25});
    k.Box({-0.05f, -0.16f, -0.5f}, {0.16f, 0.42f, 0.08f}, Rgb(255, 236, 140), {0, 0, -25});
    k.Box({0, 0, -0.5f}, {0.3f, 0.1f, 0.08f}, Rgb(255, 236, 140), {0, 0, -25});
    return k;
}

// The chosen hoverboard: the first board's mesh, swapped for the chosen one when shown.
GameObject* BoardDisplay(World& w, int layer) {
    GameObject* root = w.CreateTemplate("RewardHoverboard");
    root->SetLayer(layer);
    // The tilt and the size belong to this child, because Info scales the root and spins it.
    GameObject* deck = w.CreateObject("Board", &root->transform());
    deck->SetLayer(layer);
    deck->transform().SetLocalScale({1.3f, 1.3f, 1.3f});
    deck->transform().SetLocalEulerAngles({-20, 90, 15});
    auto* renderer = deck->AddComponent<MeshRenderer>();
    GameObject* swap = w.CreateObject("ChangeMesh", &deck->transform());
    auto* change = swap->AddComponent<ChangeMeshHoverboard>();
    // Null entries and boards without a renderer are skipped, so positions here may differ from
    // listSkisUse; each entry therefore carries its idSkis. With no usable board the deck is left
    // without a mesh.
    for (const Ref<SkisController>& board : Modules::listSkisUse) {
        const SkisController* s = board.get();
        if (!s) continue;
        const MeshRenderer* mesh = s->gameObject()->GetComponentInChildren<MeshRenderer>(true);
        if (!mesh) continue;
        change->listHoverboard.emplace_back(s->idSkis, mesh->mesh, mesh->sharedMaterial());
        if (!renderer->mesh) {
            renderer->mesh = mesh->mesh;
            renderer->SetSharedMaterial(mesh->sharedMaterial());
        }
    }
    return root;
}

}  // namespace

GameObject* BuildChest(World& w) {
    const int layer = 0;
    GameObject* root = w.CreateTemplate("MysteryBox");
    root->transform().SetLocalPosition({0, 0, 0});
    MeshKit body;
    body.Box({0, 0.35f, 0}, {1.5f, 0.7f, 1.0f}, kWood);
    body.Box({0, 0.02f, 0}, {1.56f, 0.08f, 1.06f}, kWoodDark);
    // The bands are 0.04 taller and deeper than the box, standing 0.02 proud on each side so their
    // faces do not coincide with the wood.
    for (float x : {-0.5f, 0.5f}) body.Box({x, 0.36f, 0}, {0.16f, 0.74f, 1.04f}, kGold);
    body.Box({0, 0.5f, -0.52f}, {0.3f, 0.34f, 0.06f}, kGoldDark);
    body.Box({0, 0.5f, -0.555f}, {0.12f, 0.16f, 0.02f}, Rgb(60, 30, 10));
    body.Box({0, 0.68f, 0}, {1.42f, 0.02f, 0.92f}, Rgb(255, 220, 110));
    body.Attach(w, root, "Body")->SetLayer(layer);
    // The lid turns about its back edge.
    GameObject* lid = w.CreateObject("Lid", &root->transform());
    // The body is 0.7 high and 1.0 deep, so this is its top back edge. The lid's parts are shifted
    // by -0.5 in z to lie over the body again while turning about this point.
    lid->transform().SetLocalPosition({0, 0.7f, 0.5f});
    MeshKit top;
    top.Box({0, 0.16f, -0.5f}, {1.5f, 0.32f, 1.0f}, kWood);
    // Lying along x, the cylinder has half the lid's depth as its radius and the lid's width as
    // its length, which rounds off the top.
    top.Cylinder({0, 0.3f, -0.5f}, 0.5f, 1.5f, kWood, {0, 0, 90}, 20);
    for (float x : {-0.5f, 0.5f})
        top.Cylinder({x, 0.3f, -0.5f}, 0.53f, 0.16f, kGold, {0, 0, 90}, 20);
    top.Box({0, 0.11f, -1.01f}, {0.3f, 0.2f, 0.04f}, kGold);  // clear of the lid's underside
    top.Box({0, 0.86f, -0.5f}, {0.24f, 0.06f, 0.24f}, kPurple);
    top.Attach(w, lid, "LidMesh")->SetLayer(layer);
    root->transform().SetLocalEulerAngles({0, 0, 0});
    root->AddComponent<Animator>()->controller = ChestController();
    return root;
}

GameObject* BuildAura(World& w) {
    GameObject* root = w.CreateTemplate("EffectAura");
    root->transform().SetLocalPosition({0, 0.1f, 1.4f});
    // Drawn once and shared by every aura built later, as each texture takes a pass over 65,536
    // pixels.
    static const std::shared_ptr<Texture> glow = GlowTexture(false), rays = GlowTexture(true);
    shoplook::AddPicture3D(w, "Glow", &root->transform(), {0, 0, 0}, {4.4f, 4.4f}, glow,
                           {1, 0.8f, 0.35f, 0.9f}, true);
    // Set 0.05 behind the glow so the two pictures do not share a plane. The aura's clips turn
    // this child by its name.
    shoplook::AddPicture3D(w, "Rays", &root->transform(), {0, 0, 0.05f}, {6.5f, 6.5f}, rays,
                           {1, 0.9f, 0.5f, 0.55f}, true);
    root->AddComponent<Animator>()->controller = AuraController();
    return root;
}

GameObject* BuildBurst(World& w) {
    // The sparks are the root system, so the burst goes with them.
    GameObject* root = w.CreateTemplate("EffectExplosion");
    // Sets up one system that fires a single burst and emits nothing afterwards. The upper count
    // is a third above the lower: 70 gives 93, and 30 gives 40.
    auto add = [&](GameObject* go, Color a, Color b, int count, Vector2 speed, Vector2 size) {
        go->transform().SetLocalPosition({0, 0.2f, -0.4f});
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->looping = false;
        ps->playOnAwake = true;
        ps->duration = 0.5f;
        ps->rateOverTime = 0;
        ps->bursts = {ParticleBurst{0, count, count + count / 3, 1, 0.01f}};
        ps->startLifetime = {0.6f, 1.3f};
        ps->startSpeed = {speed.x, speed.y};
        ps->startSize = {size.x, size.y};
        ps->startColor = {a, b};
        ps->gravityModifier = 0.5f;
        ps->simulationSpace = SimulationSpace::World;
        ps->shape.type = ParticleShapeType::Sphere;
        ps->shape.radius = 0.4f;
        ps->sizeOverLifetime = true;
        ps->sizeOverLifetimeEnd = 0.1f;
        go->AddComponent<ParticleRenderer>();
    };
    add(root, {1, 0.85f, 0.3f, 1}, {1, 0.6f, 0.1f, 1}, 70, {3, 8}, {0.08f, 0.2f});
    GameObject* stars = w.CreateObject("Stars", &root->transform());
    add(stars, {1, 1, 1, 1}, {0.7f, 0.85f, 1, 1}, 30, {1.5f, 4}, {0.15f, 0.35f});
    // `add` gave the stars the same offset as their parent. Without this reset it would count
    // twice and put them at (0, 0.4, -0.8) instead of among the sparks.
    stars->transform().SetLocalPosition(Vector3::zero());
    // The page plays the opening sound with the tap; the burst only clears itself
    // once its longest-lived star has gone.
    root->AddComponent<DestroyParticle>()->timeMore = 1.5f;
    return root;
}

// `at` is local to `parent` and goes into the clips too, so moving the holder later does not last:
// its animation puts it back around `at`.
GameObject* BuildRewardHolder(World& w, Transform* parent, Vector3 at) {
    GameObject* holder = w.CreateObject("ContainItemBonus", parent);
    holder->transform().SetLocalPosition(at);
    holder->AddComponent<Animator>()->controller = HolderController(at);
    return holder;
}

// A display's place in the returned list equals its reward kind, so the order of the push_back
// calls matters. The catalogue must hold an amount for each of the five kinds.
std::vector<GameObject*> BuildRewardDisplays(World& w, const ShopCatalogue& catalogue) {
    const int layer = 0;
    std::vector<GameObject*> out;
    GameObject* coins = Model(w, "RewardCoins", Coins(), layer);
    Info(coins, 0, catalogue.boxAmount[0]);
    out.push_back(coins);
    GameObject* key = Model(w, "RewardKeys", BigKey(), layer);
    key->transform().SetLocalScale({1.2f, 1.2f, 1.2f});
    Info(key, 1, catalogue.boxAmount[1]);
    out.push_back(key);
    GameObject* board = BoardDisplay(w, layer);
    Info(board, 2, catalogue.boxAmount[2]);
    out.push_back(board);
    GameObject* rocket = Model(w, "RewardHeadStart", Rocket(), layer);
    // Only the mesh child leans; the root stays upright, so the rocket keeps its slant while it
    // spins about the vertical.
    rocket->transform().Find("Mesh")->SetLocalEulerAngles({0, 0, -25});
    Info(rocket, 3, catalogue.boxAmount[3]);
    out.push_back(rocket);
    GameObject* booster = Model(w, "RewardScoreBooster", Booster(), layer);
    Info(booster, 4, catalogue.boxAmount[4]);
    out.push_back(booster);
    return out;
}

}  // namespace boxmodels
}  // namespace qv
