// The balloon flight: taken on the track, it lifts the hero high above the
// street while the track switches to another scene, then lets it drop onto
// the new street, where the balloon stays behind for a moment.
#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/effects/ChangeHeightFog.h"
#include "game/hero/CameraController.h"
#include "game/hero/HeroController.h"
#include "game/hero/HeroTrace.h"
#include "game/hero/HighItemsController.h"
#include "game/hero/TypeItems.h"
#include "game/state/Modules.h"
#include "game/track/TerrainController.h"

namespace qv {

namespace {

// Carries the hero through the balloon flight as a chain of states. TakeBalloon clears pending
// moves, enters flyScene and starts the lift-off animation; FlyBalloon then takes the body away
// from physics and sets mesFlyBalloon. From there HeroController::Update drives RunFlyBalloon each
// frame: climb, switch the scene once, hover, and hand over to SetFallBalloon. The fall ends when
// OnCollisionEnter sees a bottom contact and calls LandBalloon.
ChangeHeightFog* HeightFog() {
    Camera* main = Camera::main();
    return main ? main->GetComponent<ChangeHeightFog>() : nullptr;
}

TerrainController* Track() {
    Camera* main = Camera::main();
    return main ? main->GetComponent<TerrainController>() : nullptr;
}

}  // namespace

void HeroController::TakeBalloon(float pointXItems) {
    TraceHeroEvent(*this, "balloon", nullptr);
    SetLaneFollowItem(pointXItems);
    RemoveEffectItemFly();
    doneBackHero = doneMoveLeftRight = doneJumpHero = true;
    mesStartMove = mesStartJump = mesStartBack = false;
    Modules::distanceEnemy = 2;
    // In flyScene, Update returns before its out-of-world checks, while OnCollisionEnter still
    // handles contacts, which the landing depends on.
    Modules::statusGame = StatusGame::flyScene;
    SetAniAddBalloon();
    if (CameraController* cam = Camera()) cam->UpdateDeltaPoint({0, 3, 0});
    if (HighItemsController* pool = HighItemsController::Find()) pool->ResetAllItems();
}

void HeroController::SetAniAddBalloon() {
    RemoveProgress(TypeItems::jetpack);
    RemoveProgress(TypeItems::hoverbike);
    HideBoard();
    // The cable, rocket and jumper flags must all be cleared: while one is set, OnCollisionEnter
    // returns before its landing case and LandBalloon would not be reached.
    if (Modules::useCable) {
        Modules::useCable = false;
        RemoveModel("Cable");
    }
    if (Modules::useRocket) {
        Modules::useRocket = false;
        RemoveModel("Rocket");
    }
    Modules::useJumper = false;
    SetAniAfterFall();
    CallAniNew(aniMoveUp, TypeAniRun::balloonUp, false, 1, 0, -1);
}

void HeroController::FlyBalloon() {
    checkFalling = false;
    ResetCameraFollow();
    speedFlying = numSpeedAct * speedBalloonFly;
    if (Rigidbody* body = Body()) {
        // Kinematic and without gravity, the body leaves the climb to RunFlyBalloon;
        // SetRigibodyNormal undoes this for the fall.
        body->isKinematic = true;
        body->useGravity = false;
        body->interpolation = RigidbodyInterpolation::None;
    }
    mesFlyBalloon = true;
    if (ChangeHeightFog* fog = HeightFog()) fog->SetEnabled(true);
    runTimeFlying = 0;
}

void HeroController::RunFlyBalloon() {
    if (!mesFlyBalloon) return;
    const Vector3 p = transform().position();
    const Vector3 target{p.x, balloonHeight, 0};
    // Moves at most speedFlying times the frame time and stops exactly on the target: at speed 20
    // and 0.02 s, a step is 0.4 units.
    const Vector3 next = Vector3::MoveTowards(p, target, speedFlying * Time::deltaTime());
    transform().SetPosition(next);
    if (target.y > next.y) {
        LowerCameraPitch(70);
        return;
    }
    if (!isFlying) {
        // High above the street the track changes scene unseen.
        if (TerrainController* track = Track()) track->SetNewScene(-1);
        // Set until the fall begins, so the scene is switched once per flight and later frames
        // only add hover time.
        isFlying = true;
    }
    runTimeFlying += Time::deltaTime();
    if (runTimeFlying >= timeFlying) SetFallBalloon();
}

void HeroController::SetFallBalloon() {
    RemoveSpeedSlow();
    isFlying = false;
    // A bottom contact is ignored unless checkFalling is set, so without this the hero would touch
    // down and LandBalloon would not run.
    checkFalling = true;
    mesFlyBalloon = false;
    SetRigibodyNormal();
    if (CameraController* cam = Camera()) cam->ResetDeltaPoint();
}

void HeroController::LandBalloon() {
    HandleOnTerrain();
    CallAniNew(aniMoveDown, TypeAniRun::balloonDown, false, 1, 0, -1);
    if (GameObject* balloon = myHotAirBalloon.get()) {
        // Left standing on whatever the hero came down on, so the track carries it away.
        RaycastHit hit;
        // Stays null when the ray hits nothing; the balloon then gets no parent.
        Transform* ground = nullptr;
        if (CastFromPoint(RayStart(), Vector3::down(), hit) && hit.collider)
            ground = &hit.collider->transform();
        balloon->transform().SetParent(ground, true);
    }
    Invoke("DestroyBalloon", 3);
    if (ChangeHeightFog* fog = HeightFog()) {
        fog->ResetValue();
        fog->SetEnabled(false);
    }
}

// Left behind on the track, the balloon is carried back through the camera and would fill
// the whole view: it goes once its nearest part is a few metres in front of the lens.
void HeroController::HideBalloonPassingCamera() {
    constexpr float kClearance = 4;
    GameObject* balloon = myHotAirBalloon.get();
    qv::Camera* main = qv::Camera::main();
    if (!balloon || !main || !balloon->activeSelf() ||
        balloon->transform().parent() == &transform())
        return;
    const Vector3 eye = main->transform().position(), ahead = main->transform().forward();
    std::vector<MeshRenderer*> renderers;
    balloon->GetComponentsInChildren(renderers);
    for (MeshRenderer* r : renderers) {
        const Bounds b = r->bounds();
        const float reach = std::abs(ahead.x) * b.extents.x + std::abs(ahead.y) * b.extents.y +
                            std::abs(ahead.z) * b.extents.z;
        if (Vector3::Dot(b.center - eye, ahead) - reach < kClearance) {
            balloon->SetActive(false);
            return;
        }
    }
}

void HeroController::DestroyBalloon() {
    if (GameObject* balloon = myHotAirBalloon.get()) Destroy(balloon);
}

}  // namespace qv
