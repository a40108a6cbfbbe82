/*
 * Turns a fixed table of looks into hoverboard templates, one for each row. For each row the
 * builder models a mesh from simple shapes, hangs it on a new template root, then adds the
 * control, magnet, spark and rider-placement parts. The row's position supplies the board's code
 * and note, so the table order is part of the data. The root's layer has to be set before the
 * spark emitters are made, because they copy it.
 */
#include "content/boards/Hoverboards.h"

#include <string>

#include "content/characters/CharacterLook.h"
#include "content/characters/MeshKit.h"
#include "content/pickups/PickupMagnets.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/render/ParticleRenderer.h"
#include "game/hero/PlaySparksSkis.h"
#include "game/hero/SkisController.h"
#include "game/state/ItemAddHero.h"

namespace qv {

namespace {
enum class Nose { round, pointed, square, twin };

struct BoardLook {
    float cost;
    float length, width;
    Nose nose;
    Color deck, stripe, glow;
    bool fins, wings;
};

// Inserting a row in the middle renumbers those after it: the first row becomes "001" with note 0,
// the last "010" with note 9. New rows at the end leave the existing codes alone.
const BoardLook kBoards[] = {
    {0, 1.5f, 0.5f, Nose::round, Rgb(40, 120, 230), Rgb(255, 255, 255), Rgb(80, 220, 255), false,
     false},
    {2000, 1.5f, 0.52f, Nose::pointed, Rgb(240, 70, 50), Rgb(255, 220, 40), Rgb(255, 140, 40), true,
     false},
    {3000, 1.4f, 0.55f, Nose::square, Rgb(40, 40, 48), Rgb(60, 255, 120), Rgb(60, 255, 120), false,
     false},
    {4000, 1.6f, 0.48f, Nose::pointed, Rgb(250, 200, 30), Rgb(30, 30, 30), Rgb(255, 250, 140),
     false, true},
    {5000, 1.5f, 0.5f, Nose::twin, Rgb(255, 120, 190), Rgb(120, 60, 200), Rgb(255, 150, 230), true,
     false},
    {6000, 1.7f, 0.5f, Nose::round, Rgb(30, 160, 110), Rgb(240, 240, 240), Rgb(120, 255, 200), true,
     true},
    {7500, 1.45f, 0.58f, Nose::square, Rgb(120, 70, 40), Rgb(230, 180, 100), Rgb(255, 190, 90),
     false, false},
    {9000, 1.6f, 0.52f, Nose::twin, Rgb(245, 245, 250), Rgb(230, 30, 60), Rgb(255, 80, 100), false,
     true},
    {12000, 1.75f, 0.46f, Nose::pointed, Rgb(90, 40, 170), Rgb(60, 230, 255), Rgb(170, 110, 255),
     true, true},
    {15000, 1.65f, 0.54f, Nose::round, Rgb(20, 20, 24), Rgb(255, 200, 40), Rgb(255, 215, 80), true,
     true},
};

MeshKit BoardMesh(const BoardLook& b) {
    MeshKit k;
    const float half = b.length * 0.5f, w = b.width, t = 0.08f;
    k.Box({0, 0, 0}, {w, t, b.length - w * 0.5f}, b.deck);
    k.Box({0, t * 0.5f + 0.005f, 0}, {w * 0.22f, 0.01f, b.length * 0.8f}, b.stripe);
    for (float end : {1.0f, -1.0f}) {
        const bool front = end > 0;
        // The nose shape applies to the front only; the back end is round. A twin nose is turned
        // into round here, so the twin case below is not reached and just completes the switch.
        const Nose shape = b.nose == Nose::twin ? Nose::round : (front ? b.nose : Nose::round);
        // With length 1.5 and width 0.5 the deck box is 1.25 long and ends at z = 0.625, exactly
        // where the tip is centred, so the two overlap without a gap.
        const float z = end * (half - w * 0.25f);
        switch (shape) {
            case Nose::round:
                k.Ball({0, 0, z}, w * 0.5f, b.deck, {1, t / w * 1.2f, 1});
                break;
            case Nose::pointed:
                // A square turned 45 degrees points a corner forward, and its diagonal, 0.7 * 1.41
                // = 0.99 of the width, nearly matches the deck.
                k.Box({0, 0.01f, z + end * 0.05f}, {w * 0.7f, t, w * 0.7f}, b.deck, {0, 45, 0});
                break;
            case Nose::square:
                k.Box({0, 0.02f, z}, {w, t, w * 0.5f}, b.deck, {end * -12, 0, 0});
                break;
            case Nose::twin:
                break;
        }
    }
    k.Box({0, -t * 0.5f - 0.02f, 0}, {w * 0.7f, 0.03f, b.length * 0.7f}, b.glow);
    for (float z : {-half * 0.55f, half * 0.55f})
        k.Box({0, -t * 0.5f - 0.05f, z}, {w * 0.5f, 0.06f, 0.16f}, Rgb(60, 60, 70));
    if (b.fins)
        for (float x : {-w * 0.3f, w * 0.3f})
            k.Box({x, -0.1f, -half * 0.7f}, {0.03f, 0.12f, 0.2f}, b.stripe);
    if (b.wings)
        for (float side : {-1.0f, 1.0f})
            k.Box({side * (w * 0.5f + 0.08f), 0, -half * 0.3f}, {0.16f, 0.03f, 0.4f}, b.stripe,
                  {0, side * 15, 0});
    return k;
}

// Makes one emitter that stays quiet until something plays it. With no looping and no steady rate,
// one play gives one burst. The sign of x also picks the direction, so the left edge must be
// passed as negative.
GameObject* Sparks(World& world, GameObject* board, const std::string& name, float x) {
    GameObject* go = world.CreateObject(name, &board->transform());
    go->SetLayer(board->layer());
    go->transform().SetLocalPosition({x, -0.05f, 0});
    go->transform().SetLocalEulerAngles({-30, x < 0 ? -70.0f : 70.0f, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->playOnAwake = false;
    ps->duration = 0.4f;
    ps->rateOverTime = 0;
    ps->bursts = {ParticleBurst{0, 24, 32, 1, 0.01f}};
    ps->startLifetime = {0.25f, 0.5f};
    ps->startSpeed = {3, 8};
    ps->startSize = {0.06f, 0.14f};
    ps->startColor = {Rgb(255, 240, 150), Rgb(255, 150, 40)};
    ps->gravityModifier = 1.2f;
    ps->simulationSpace = SimulationSpace::World;
    ps->shape.type = ParticleShapeType::Cone;
    ps->shape.radius = 0.1f;
    ps->shape.angle = 30;
    ps->sizeOverLifetime = true;
    ps->sizeOverLifetimeEnd = 0.2f;
    auto* draw = go->AddComponent<ParticleRenderer>();
    // Built on the first call and shared by both emitters of every board, so a change to it shows
    // on all of them.
    static const std::shared_ptr<Material> glow = [] {
        auto m = std::make_shared<Material>(ShaderKind::Particle, Color::white());
        m->blend = BlendMode::Additive;
        return m;
    }();
    draw->material = glow;
    (void)ps;
    return go;
}
}  // namespace

std::vector<GameObject*> BuildHoverboards(World& world) {
    std::vector<GameObject*> out;
    const int layer = Layers::NameToLayer("Kesh-Hero");
    int index = 0;
    for (const BoardLook& b : kBoards) {
        char code[8];
        std::snprintf(code, sizeof code, "%03d", index + 1);
        GameObject* root = world.CreateTemplate(std::string("Board") + code);
        root->SetLayer(layer);
        BoardMesh(b).Attach(world, root, "BoardMesh");

        auto* skis = root->AddComponent<SkisController>();
        skis->idSkis = code;
        skis->costSkis = b.cost;
        skis->noteSkis = index;

        FitMagnet(root, TypeMagnet::hoverboard);
        auto* sparks = root->AddComponent<PlaySparksSkis>();
        sparks->parLeft =
            Sparks(world, root, "SparksLeft", -b.width * 0.5f)->GetComponent<ParticleSystem>();
        sparks->parRight =
            Sparks(world, root, "SparksRight", b.width * 0.5f)->GetComponent<ParticleSystem>();

        // Under the feet, turned a little to follow the rider's side-on stance.
        auto* add = root->AddComponent<ItemAddHero>();
        // One placement per character, keyed by codeBody, so a character added to CharacterLooks()
        // gets one without a change here. "BoardPoint" must match the object name used in
        // BuildCharacterBody.
        for (const CharacterLook& look : CharacterLooks())
            add->setupItem.emplace_back(look.codeBody, "BoardPoint", Vector3{0, 0.12f, 0},
                                        Vector3{0, -10, 0}, Vector3::one());
        out.push_back(root);
        ++index;
    }
    return out;
}

}  // namespace qv
