/*
 * Builds a still street for looking at the characters: three tracks, pavements with lamps and
 * buildings, a train and a barrier, with the heroes posed in front of the camera. The Build
 * helpers gather coloured boxes in a MeshKit and hand it to Draw, which turns it into one scene
 * object. BuildHeroCheckScene sets the light and fog, calls the helpers, then places the heroes
 * and the camera.
 */
#include "content/scenes/HeroCheckScene.h"

#include <memory>

#include "content/characters/Characters.h"
#include "content/characters/MeshKit.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "game/hero/HeroController.h"

namespace qv {

namespace {

// Box positions in the kit are relative to the place given here, which is the origin when left
// out.
GameObject* Draw(World& world, const std::string& name, const MeshKit& kit,
                 const Vector3& at = {}) {
    GameObject* go = world.CreateObject(name);
    go->transform().SetPosition(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = kit.Build();
    r->SetSharedMaterial(MeshKit::SharedMaterial());
    return go;
}

// The layers rest on one another: gravel from 0 to 0.08, sleepers up to 0.18 and rails up to 0.34.
void BuildTracks(World& world) {
    MeshKit k;
    const Color gravel = Rgb(118, 108, 98), sleeper = Rgb(96, 70, 52), rail = Rgb(190, 192, 200);
    for (int lane = -1; lane <= 1; ++lane) {
        const float x = lane * 5.0f;
        // Ten-unit boxes laid end to end leave vertices all along the track; one long box would
        // have them only at its ends.
        for (float z = -20; z < 220; z += 10) {
            k.Box({x, 0.04f, z + 5}, {3.2f, 0.08f, 10}, gravel);
            for (float side : {-0.72f, 0.72f})
                k.Box({x + side, 0.26f, z + 5}, {0.12f, 0.16f, 10}, rail);
        }
        for (float z = -20; z < 220; z += 1.25f) k.Box({x, 0.13f, z}, {2.5f, 0.1f, 0.42f}, sleeper);
    }
    Draw(world, "Tracks", k);

    GameObject* ground = world.CreateObject("Ground");
    // Slightly below zero, so the ground does not flicker against the underside of the gravel.
    // Centred at 100, its 260 units reach past both ends of the track.
    ground->transform().SetPosition({0, -0.02f, 100});
    auto* r = ground->AddComponent<MeshRenderer>();
    r->mesh = std::make_shared<Mesh>(MeshShapes::Plane(60, 260, 1, 65));
    r->SetSharedMaterial(std::make_shared<Material>(ShaderKind::Lit, Rgb(88, 92, 100)));
}

void BuildSides(World& world) {
    MeshKit k;
    const Color walk = Rgb(170, 165, 158), kerb = Rgb(215, 210, 200);
    for (float side : {-1.0f, 1.0f})
        for (float z = -20; z < 220; z += 10) {
            // The pavement spans 8 to 13 from the middle; the kerb covers its inner edge and
            // stands 0.04 higher.
            k.Box({side * 10.5f, 0.18f, z + 5}, {5, 0.36f, 10}, walk);
            k.Box({side * 8.05f, 0.2f, z + 5}, {0.2f, 0.4f, 10}, kerb);
        }
    for (float side : {-1.0f, 1.0f})
        for (float z = 4; z < 200; z += 16) {
            const float x = side * 9.4f;
            k.Box({x, 2.2f, z}, {0.14f, 4.4f, 0.14f}, Rgb(60, 64, 72));
            // Subtracting side turns the arm and the lamp inwards over the track on both sides.
            k.Box({x - side * 0.45f, 4.35f, z}, {1.0f, 0.1f, 0.14f}, Rgb(60, 64, 72));
            k.Box({x - side * 0.85f, 4.22f, z}, {0.34f, 0.16f, 0.3f}, Rgb(255, 236, 170));
        }
    Draw(world, "Pavements", k);

    const Color facades[] = {Rgb(236, 140, 90),  Rgb(120, 180, 235), Rgb(244, 214, 120),
                             Rgb(150, 210, 140), Rgb(220, 130, 170), Rgb(205, 205, 215),
                             Rgb(180, 120, 90),  Rgb(110, 150, 190)};
    int n = 0;
    // The count n runs on from one side to the other, so the second row does not repeat the first
    // one's order of heights.
    for (float side : {-1.0f, 1.0f})
        for (float z = -6; z < 200; z += 13, ++n) {
            // Steps of 3 through 8 colours visit all of them before repeating: 0, 3, 6, 1 and so
            // on. Neighbours in a row therefore differ.
            const Color wall = facades[(n * 3 + (side > 0 ? 1 : 0)) % 8];
            // Heights cycle through 7, 12, 17, 9.5 and 14.5.
            const float height = 7 + static_cast<float>((n * 7) % 5) * 2.5f;
            const float depth = 11.5f;
            MeshKit b;
            b.Box({0, height * 0.5f, 0}, {7, height, depth}, wall);
            b.Box({0, height + 0.2f, 0}, {7.3f, 0.4f, depth + 0.3f}, Rgb(80, 80, 90));
            // The wall towards the track, just outside the half width of 3.5 so that the windows
            // show in front of it.
            const float face = -side * 3.52f;
            // Rows stop a unit below the roof: a building 7 high gets two, at 1.6 and 4.0.
            for (float y = 1.6f; y < height - 1; y += 2.4f)
                for (float wz = -4; wz <= 4; wz += 2.6f)
                    b.Box({face, y, wz}, {0.06f, 1.3f, 1.2f},
                          (n + static_cast<int>(y + wz)) % 4 == 0 ? Rgb(255, 230, 160)
                                                                  : Rgb(60, 85, 120));
            // A little thicker than the windows, so the door covers the parts of them it overlaps.
            b.Box({face, 1.0f, 0}, {0.08f, 2.0f, 2.2f}, Rgb(90, 60, 45));
            b.Box({face * 1.05f, 2.4f, 0}, {0.6f, 0.12f, 3.0f},
                  Color(wall.r * 0.75f, wall.g * 0.75f, wall.b * 0.75f, 1));
            // At 16.5 the inner wall stands at 13, where the pavement ends.
            Draw(world, "Building", b, {side * 16.5f, 0, z + 6});
        }
}

void BuildProps(World& world) {
    MeshKit train;
    const Color body = Rgb(225, 60, 55), white = Rgb(240, 240, 240), glass = Rgb(70, 110, 150);
    train.Box({0, 2.6f, 0}, {3.0f, 4.2f, 18}, body);
    train.Box({0, 4.8f, 0}, {2.7f, 0.3f, 17.5f}, Rgb(160, 160, 170));
    // Slightly wider and longer than the body, otherwise the stripe would be hidden inside it.
    train.Box({0, 1.2f, 0}, {3.05f, 0.5f, 18.05f}, white);
    for (float z = -7; z <= 7; z += 2.4f) {
        train.Box({1.53f, 3.1f, z}, {0.04f, 1.2f, 1.6f}, glass);
        train.Box({-1.53f, 3.1f, z}, {0.04f, 1.2f, 1.6f}, glass);
    }
    // The front is the end at negative z, towards the camera. Each layer lies a little further out
    // than the last, so none sinks into another.
    train.Box({0, 3.2f, -9.02f}, {2.2f, 1.3f, 0.04f}, glass);
    train.Box({0, 1.8f, -9.03f}, {2.6f, 0.3f, 0.04f}, Rgb(255, 210, 60));
    for (float x : {-0.9f, 0.9f})
        train.Box({x, 1.2f, -9.05f}, {0.35f, 0.25f, 0.04f}, Rgb(255, 250, 200));
    // In the right-hand lane, reaching from z 33 to 51.
    Draw(world, "Train", train, {5, 0, 42});

    MeshKit barrier;
    // Five boards alternate in colour, starting and ending with red.
    for (int i = 0; i < 5; ++i)
        barrier.Box({-1.0f + 0.5f * i, 1.1f, 0}, {0.5f, 0.45f, 0.2f},
                    i % 2 ? Rgb(245, 245, 245) : Rgb(230, 40, 40));
    for (float x : {-1.1f, 1.1f}) barrier.Box({x, 0.55f, 0}, {0.14f, 1.1f, 0.14f}, Rgb(70, 70, 80));
    Draw(world, "Barrier", barrier, {-5, 0, 16});
}

}  // namespace

void BuildHeroCheckScene(World& world) {
    // A reference to the shared render settings, so these values are changed in place.
    RenderEnvironment& env = RenderSettings::environment();
    env.fog.enabled = true;
    env.fog.color = Rgb(205, 226, 248);
    env.fog.start = 45;
    // Seen from the camera at z -12.5, fog is complete well before the track ends at 220.
    env.fog.end = 170;
    env.ambient = Color(0.5f, 0.52f, 0.58f, 1);
    env.curve.bendX = 0.6f;
    env.curve.bendY = -0.8f;
    env.curve.biasX = env.curve.biasY = 14;
    RenderSettings::SetSkybox(std::make_shared<Material>(ShaderKind::Skybox));

    GameObject* sun = world.CreateObject("Sun");
    sun->transform().SetEulerAngles({48, -30, 0});
    sun->AddComponent<Light>()->intensity = 1.05f;

    BuildTracks(world);
    BuildSides(world);
    BuildProps(world);

    // A V down the track: the runner in front, the other six in pairs behind.
    const std::vector<GameObject*> heroes = BuildCharacters(world);
    // One spot for each character, by index; a longer roster needs more spots here.
    const Vector3 spots[] = {{0, 0, 0},       {-1.3f, 0, 2.0f}, {1.3f, 0, 2.0f}, {-2.6f, 0, 4.5f},
                             {2.6f, 0, 4.5f}, {-4.0f, 0, 7.5f}, {4.0f, 0, 7.5f}};
    for (size_t i = 0; i < heroes.size(); ++i) {
        // Half a turn in the middle, and 5 degrees more or less per unit sideways: 200 at x -4 and
        // 160 at x 4.
        const float turn = 180 - spots[i].x * 5;
        GameObject* copy = Instantiate(heroes[i], spots[i], Quaternion::Euler(0, turn, 0));
        // Used unchecked, so each character must carry a HeroController.
        auto* hero = copy->GetComponent<HeroController>();
        hero->SetupShowMenu(2);
        // The leader runs and the fifth shows its action. The rest idle at speeds from 0.85 to
        // 1.1, so they do not move in step.
        if (i == 0)
            hero->CallAniMenu(hero->aniRunNormal, 1.75f, true);
        else if (i == 4)
            hero->CallAniMenu(hero->aniActionMenu, 1, true);
        else
            hero->CallAniMenu(hero->aniIdleMenu, 0.8f + 0.05f * static_cast<float>(i), true);
    }

    GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 3.4f, -12.5f});
    cam->transform().SetEulerAngles({7, 0, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 42;
    camera->farClipPlane = 400;
}

void RegisterHeroCheckScene() {
    World::RegisterScene("HeroCheck", BuildHeroCheckScene);
}

}  // namespace qv
