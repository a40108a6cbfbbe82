/*
 * Puts together two templates in the world: the chasing guard with his dog, and a parked police
 * car. The guard's bodies are built first, then his clips go both to an Animation player on the
 * root and to the EnemyController that picks among them. The head look comes last, because it
 * searches the finished figure for its head mesh and runs on an Animator of its own there. The car
 * has no moving parts: its boxes and cylinders are gathered in one MeshKit and attached as one
 * mesh.
 */
#include "content/guard/Guard.h"

#include "content/characters/MeshKit.h"
#include "content/guard/GuardBody.h"
#include "content/guard/GuardClips.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "game/effects/CallAniRandom.h"
#include "game/hero/EnemyController.h"
#include "game/state/Modules.h"

namespace qv {

namespace {

// Now and then, while he waits by his car, the guard tilts his head.
void AddIdleLook(GameObject* guard) {
    GameObject* head = Modules::GetChildObject(guard, "HeadMesh");
    if (!head) return;
    // Built on the first call and shared by every later guard.
    static const AnimatorControllerRef look = [] {
        AnimationClip tilt("GuardLook", WrapMode::Once);
        // Equal neighbouring keys hold the pose, as from 0.25 to 0.7. The last key returns to
        // zero, so going back to Idle does not jump.
        tilt.Track("").Rotation({{0, {0, 0, 0}},
                                 {0.25f, {0, -25, 8}},
                                 {0.7f, {0, -25, 8}},
                                 {0.95f, {0, 20, -6}},
                                 {1.4f, {0, 20, -6}},
                                 {1.7f, {0, 0, 0}}},
                                Interp::Smooth);
        AnimatorController c;
        c.State("Idle");
        c.State("Look").Clip(tilt.Share()).Then("Idle");
        // A trigger that arrives during a look does not restart it.
        c.AnyTransition("Look").Trigger("TriPlay").CanTransitionToSelf(false);
        return c.Share();
    }();
    auto* animator = head->AddComponent<Animator>();
    animator->controller = look;
    auto* random = head->AddComponent<CallAniRandom>();
    random->myAnimator = animator;
    random->timeRandom = {3, 8};
}

}  // namespace

GameObject* BuildGuard(World& world) {
    GameObject* root = world.CreateTemplate("EnemyLeft");
    // A negative index, for a layer name that is not found, becomes layer 0.
    root->SetLayer(std::max(0, Layers::NameToLayer("Kesh-Hero")));
    BuildGuardBody(world, root);
    BuildGuardDog(world, root);

    const GuardClips clips = BuildGuardClips(GuardMeasure());
    auto* player = root->AddComponent<Animation>();
    player->playAutomatically = false;
    // A new clip must be added here as well as to the controller's fields below.
    for (const AnimationClipRef& c :
         {clips.run, clips.jump, clips.fall, clips.stan, clips.attack, clips.idle})
        player->AddClip(c);

    auto* enemy = root->AddComponent<EnemyController>();
    enemy->aniEnemy = player;
    enemy->aniRun = clips.run;
    enemy->aniJump = clips.jump;
    enemy->aniFall = clips.fall;
    enemy->aniStan = clips.stan;
    enemy->aniAttack = clips.attack;
    enemy->aniIdleStart = clips.idle;
    enemy->pointX = kGuardPointX;
    enemy->pointZNear = kGuardPointZNear;
    enemy->pointZFar = kGuardPointZFar;
    AddIdleLook(root);
    return root;
}

GameObject* BuildPoliceCar(World& world) {
    GameObject* root = world.CreateTemplate("PoliceCar");
    const Color white = Rgb(242, 242, 244), blue = Rgb(30, 60, 160), black = Rgb(24, 24, 28);
    const Color glass = Rgb(44, 64, 90), tyre = Rgb(30, 30, 32), chrome = Rgb(190, 194, 200);
    MeshKit k;
    // Body: black bonnet and boot, white doors with a blue band. The white part stops where
    // they start: a face shared with them would flicker.
    k.Box({0, 0.75f, -0.1f}, {2.0f, 0.7f, 2.6f}, white);
    k.Box({0, 0.75f, 1.75f}, {2.02f, 0.72f, 1.1f}, black);
    k.Box({0, 0.75f, -1.85f}, {2.02f, 0.72f, 0.9f}, black);
    // Half of 2.04 is 1.02, so the band stands 0.02 proud of the white sides and 0.01 proud of the
    // black ends it slightly overlaps.
    k.Box({0, 0.8f, 0}, {2.04f, 0.18f, 2.5f}, blue);
    k.Box({0, 1.45f, -0.2f}, {1.8f, 0.7f, 2.3f}, white);
    // Wider than the cabin by 0.02 a side but 0.3 shorter, which leaves white pillars at both
    // ends.
    k.Box({0, 1.47f, -0.2f}, {1.84f, 0.5f, 2.0f}, glass);
    k.Box({0, 1.45f, 1.0f}, {1.7f, 0.55f, 0.1f}, glass, {-30, 0, 0});
    k.Box({0, 1.815f, -0.2f}, {1.84f, 0.03f, 2.34f}, white);
    // The light bar: red and blue, with a chrome frame.
    k.Box({0, 1.9f, -0.2f}, {1.3f, 0.06f, 0.36f}, chrome);
    k.Box({-0.34f, 2.0f, -0.2f}, {0.6f, 0.16f, 0.3f}, Rgb(255, 40, 40));
    k.Box({0.34f, 2.0f, -0.2f}, {0.6f, 0.16f, 0.3f}, Rgb(40, 110, 255));
    // Lamps, grille, bumpers.
    for (float x : {-0.7f, 0.7f}) {
        k.Box({x, 0.85f, 2.31f}, {0.4f, 0.16f, 0.04f}, Rgb(255, 248, 210));
        k.Box({x, 0.85f, -2.31f}, {0.4f, 0.16f, 0.04f}, Rgb(220, 30, 30));
    }
    k.Box({0, 0.7f, 2.32f}, {0.8f, 0.2f, 0.04f}, black);
    k.Box({0, 0.45f, 2.35f}, {2.06f, 0.16f, 0.12f}, chrome);
    k.Box({0, 0.45f, -2.35f}, {2.06f, 0.16f, 0.12f}, chrome);
    for (float x : {-0.95f, 0.95f})
        for (float z : {1.45f, -1.45f}) {
            // Turned 90 degrees about Z, the cylinder's axis lies across the car. Centre height
            // equals radius, so the tyre touches the ground at 0.
            k.Cylinder({x, 0.38f, z}, 0.38f, 0.28f, tyre, {0, 0, 90});
            // Scaling x pushes the hub outwards on either side: it ends at 0.988 + 0.13 = 1.118,
            // past the tyre's 1.09.
            k.Cylinder({x * 1.04f, 0.38f, z}, 0.2f, 0.26f, chrome, {0, 0, 90});
        }
    k.Attach(world, root, "CarMesh");
    return root;
}

}  // namespace qv
