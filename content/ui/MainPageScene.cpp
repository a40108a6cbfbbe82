// The main page's 3D side: the camera's menu animation and its follow, the
// menu characters and boards, the worn power-up models, the guard and the
// police car that start the chase, the world bend and the run's particles.
#include <memory>

#include "content/boards/Hoverboards.h"
#include "content/characters/Characters.h"
#include "content/characters/WornItems.h"
#include "content/guard/Guard.h"
#include "content/pickups/SpeedLines.h"
#include "content/scenes/CameraMenuAnimation.h"
#include "content/scenes/MainSceneContext.h"
#include "content/ui/MainPageParts.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleRenderer.h"
#include "game/hero/CameraController.h"
#include "game/hero/CurvedController.h"
#include "game/hero/HeroController.h"
#include "game/hero/SkisController.h"
#include "game/state/Modules.h"

namespace qv {

namespace {

// Stands beside the track behind the hero on the menu; the run leaves it behind.
constexpr Vector3 kPoliceCarPoint{-4.2f, 0, 4.5f};
// The guard waits by his car on the menu.
constexpr Vector3 kGuardMenuPoint{1.5f, 0, 3.0f};
// The hero comes running from here into its place when the run starts.
constexpr Vector3 kShowHeroPoint{0, 0, -4};

void SetUpCamera(MainPageBuild& b) {
    GameObject* cam = b.ctx.mainGame.camera;
    auto* follow = cam->AddComponent<CameraController>();
    follow->originPoint = kCameraRunPose.point;
    follow->originAngle = kCameraRunPose.angle;
    // The menu swing is the page's play transition: its end starts the run.
    AnimatorController swing = *BuildCameraMenuController();
    swing.State("CameraMenuStart").OnEnd("StartMainGame");
    cam->AddComponent<Animator>()->controller = swing.Share();
    b.page.parentCam = b.ctx.camContent;
}

void ProvideCharacters(World& w) {
    // The character page's holder may hand over its own lists; until then the
    // main page brings the catalogue's characters and boards.
    bool heroes = false, boards = false;
    for (const Ref<HeroController>& h : Modules::listHeroUse) heroes |= static_cast<bool>(h);
    for (const Ref<SkisController>& s : Modules::listSkisUse) boards |= static_cast<bool>(s);
    if (!heroes) {
        Modules::listHeroUse.clear();
        for (GameObject* hero : BuildCharacters(w))
            if (auto* controller = hero->GetComponent<HeroController>())
                Modules::listHeroUse.emplace_back(controller);
    }
    if (!boards) {
        Modules::listSkisUse.clear();
        for (GameObject* board : BuildHoverboards(w))
            if (auto* controller = board->GetComponent<SkisController>())
                Modules::listSkisUse.emplace_back(controller);
    }
}

ParticleSystem* Burst(World& w, const std::string& name, Transform* parent, Vector3 at, Color a,
                      Color c, int count) {
    GameObject* go = w.CreateObject(name, parent);
    go->transform().SetLocalPosition(at);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->playOnAwake = false;
    ps->duration = 0.6f;
    ps->rateOverTime = 0;
    ps->bursts = {ParticleBurst{0, count, count + count / 2, 1, 0.01f}};
    ps->startLifetime = {0.5f, 1.0f};
    ps->startSpeed = {3, 7};
    ps->startSize = {0.15f, 0.35f};
    ps->startColor = {a, c};
    ps->gravityModifier = 0.3f;
    ps->simulationSpace = SimulationSpace::World;
    ps->shape.type = ParticleShapeType::Sphere;
    ps->shape.radius = 0.8f;
    ps->sizeOverLifetime = true;
    ps->sizeOverLifetimeEnd = 0.1f;
    ps->colorOverLifetime = true;
    ps->colorOverLifetimeEnd = {1, 1, 1, 0};
    auto* draw = go->AddComponent<ParticleRenderer>();
    auto glow = std::make_shared<Material>(ShaderKind::Particle, Color::white());
    glow->blend = BlendMode::Additive;
    draw->material = glow;
    return ps;
}

}  // namespace

void BuildMenuScene(MainPageBuild& b) {
    World& w = b.w;
    PageMainGame& page = b.page;
    Transform* home = &b.ctx.mainGame.container->transform();
    SetUpCamera(b);
    ProvideCharacters(w);

    const WornItems worn = BuildWornItems(w);
    page.itemShoeLeft = worn.shoeLeft;
    page.itemShoeRight = worn.shoeRight;
    page.itemMagnet = worn.magnet;
    page.itemRocket = worn.rocket;
    page.itemCable = worn.cable;

    GameObject* marker = w.CreateObject("PointShowHero", home);
    marker->transform().SetLocalPosition(kShowHeroPoint);
    page.pointShowHero = marker;
    page.policeCar = BuildPoliceCar(w);
    page.pointPoliceCar = kPoliceCarPoint;
    page.enemyLeft = BuildGuard(w);
    page.pointStartEnemyLeft = kGuardMenuPoint;

    page.parReborn =
        Burst(w, "ParReborn", home, {0, 1.2f, 0}, {1, 0.95f, 0.5f, 1}, {0.4f, 0.9f, 1, 1}, 60);
    page.parSkisCollider =
        Burst(w, "ParSkisCollider", home, {0, 0.4f, 0.5f}, {0.5f, 0.9f, 1, 1}, {1, 1, 1, 1}, 40);
    page.parSpeedFly = BuildSpeedLines(w, &b.ctx.mainGame.camera->transform());

    // The street bends while running; the settings switch this object off.
    GameObject* bend = w.CreateObject("CurvedWorld");
    auto* curve = bend->AddComponent<CurvedController>();
    curve->maxXBend = 1.2f, curve->minXBend = -1.2f;
    curve->maxYBend = 0.2f, curve->minYBend = -1.0f;
    curve->maxXBias = 22, curve->minXBias = 8;
    curve->maxYBias = 22, curve->minYBias = 8;
    curve->speedXBias = curve->speedYBias = {-0.2f, 0.2f};
    b.curvedWorld = bend;
}

}  // namespace qv
