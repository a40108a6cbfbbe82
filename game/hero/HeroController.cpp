// The hero's per-frame update, its restart and menu modes, and the rigid body.
#include "game/hero/HeroController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/hero/BarrierInformation.h"
#include "game/hero/CameraController.h"
#include "game/hero/HeroTrace.h"
#include "game/state/Modules.h"

namespace qv {

void HeroController::RegisterMethods(MethodRegistry<HeroController>& r) {
    r.Add("MoveLeft", &HeroController::MoveLeft)
        .Add("MoveRight", &HeroController::MoveRight)
        .Add("MoveUp", &HeroController::MoveUp)
        .Add("MoveDown", &HeroController::MoveDown)
        .Add("AutoControlLast", &HeroController::AutoControlLast)
        .Add("ReStart", &HeroController::ReStart)
        .Add("ResetStatus", &HeroController::ResetStatus)
        .Add("SetupShowMenu", &HeroController::SetupShowMenu)
        .Add("JumpHero", &HeroController::JumpHero)
        .Add("HandleOnTerrain", &HeroController::HandleOnTerrain)
        .Add("SetReturnRunBasic", &HeroController::SetReturnRunBasic)
        .Add("SetAniFalling", &HeroController::SetAniFalling)
        .Add("SetAniAfterFall", &HeroController::SetAniAfterFall)
        .Add("RemoveSpeedSlow", &HeroController::RemoveSpeedSlow)
        .Add("UpdateFarEnemy", &HeroController::UpdateFarEnemy)
        .Add("CheckCeintBlock", &HeroController::CheckCeintBlock)
        .Add("CheckEffectBonusDone", &HeroController::CheckEffectBonusDone);
    RegisterCollisionMethods(r);
    RegisterPowerUpMethods(r);
}

void HeroController::Awake() {
    if (GameObject* hit = myCollider.get()) {
        const Transform& t = hit->transform();
        originScaleY = t.localScale().y;
        originScaleX = t.localScale().x;
        originPointY = t.localPosition().y;
    }
}

void HeroController::Update() {
    if (onlyShowMenu > 0 || Modules::statusGame == StatusGame::stop) return;
    ReturnRunBasic();
    RunMoveHero();
    RunJumpHero();
    RunBackHero();
    RunFlyBalloon();
    HideBalloonPassingCamera();
    if (Rigidbody* body = Body(); body && body->IsSleeping()) body->WakeUp();
    if (Modules::statusGame != StatusGame::play) return;

    const Vector3 p = transform().position();
    if (Modules::useBonus && p.y < -5) {
        SetDownBonusRoad(0);
        return;
    }
    if (p.y < kBelowStreet || p.x > 10 || p.x < -10) LeaveWorld();
}

// Nothing of a normal scene lies below the street, so a hero down there fell through
// something. That ends the run as a crash on the street, with the crash screen and the
// save-me offer, rather than a silent game over halfway down the void.
void HeroController::LeaveWorld() {
    TraceHeroEvent(*this, "crash left the world", nullptr);
    RemoveForceHero(true);
    // Back on the nearest of the three lanes: off the side, the lane was off too.
    numberLaneNew = numberLaneOld = std::clamp(numberLaneNew, -1, 1);
    transform().SetPosition(LanePoint(numberLaneNew, 0));
    oldPointBefore = transform().position();
    ColliderWithBarrier(TypeFalling::back);
}

void HeroController::ReStart() {
    if (onlyShowMenu >= 1) return;
    ResetCameraFollow();
    mesStartMove = mesStartJump = mesStartBack = false;
    doneMoveLeftRight = doneJumpHero = doneBackHero = true;
    ResetDown(false, false);
    numberLaneNew = numberLaneOld = 0;
    handleJumpSkisWall = 0;
    addMoreMove = 0;
    // Never below the street: a run or a revive begun down there would fall for ever.
    transform().SetPosition(LanePoint(0, std::max(transform().position().y, 0.0f)));
    oldPointBefore = transform().position();
    overBonusRoad = false;
    // A run left while the bonus road's switch hid the figure starts with it shown.
    if (hideMeshBonus) {
        hideMeshBonus = false;
        SetShownBody(true);
    }
    checkFalling = false;
    AddForceHero(7);
    typeAniRun = TypeAniRun::runNormal;
    statusHero = StatusHero::run;
    CallAniNew(aniRunNormal, TypeAniRun::runNormal, true, 1, Modules::moreSpeedAni,
               Modules::maxSpeedAni);
    CancelInvoke();
    Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
    InvokeRepeating("CheckCeintBlock", 0.5f, 0.5f);
}

void HeroController::ResetStatus() {
    mesStartMove = mesStartJump = mesStartBack = false;
    doneMoveLeftRight = doneJumpHero = doneBackHero = true;
}

void HeroController::SetupShowMenu(int indexValue) {
    onlyShowMenu = indexValue;
    if (indexValue >= 1) {
        if (Rigidbody* body = Body()) Destroy(body);
        if (GameObject* hit = myCollider.get()) Destroy(hit);
    }
    if (indexValue >= 2) {
        // The blob shadow is a scene effect; found by its type name so this
        // works whether or not that effect is part of the build.
        for (const auto& c : gameObject()->components())
            if (std::string_view(c->TypeName()) == "ShadowFixed") Destroy(c.get());
    }
}

void HeroController::RemoveSpeedSlow() {
    if (Modules::speedAddMoreUse < 1) Modules::speedAddMoreUse = 1;
}

void HeroController::UpdateFarEnemy() {
    Modules::distanceEnemy = std::min(Modules::distanceEnemy + 1, 2);
}

// ------------------------------------------------------------ rigid body

Rigidbody* HeroController::Body() const {
    return GetComponent<Rigidbody>();
}

void HeroController::RemoveForceHero(bool sleep) {
    Rigidbody* body = Body();
    if (!body) return;
    body->velocity = Vector3::zero();
    body->angularVelocity = Vector3::zero();
    if (sleep) body->Sleep();
}

void HeroController::AddForceHero(float value) {
    RemoveForceHero(false);
    Rigidbody* body = Body();
    if (!body) return;
    body->AddForce({0, -value * Modules::speedGame * numSpeedAct, 0}, ForceMode::VelocityChange);
    body->WakeUp();
}

void HeroController::SetRigibodyNormal() {
    Rigidbody* body = Body();
    if (!body) return;
    body->isKinematic = false;
    body->useGravity = true;
    body->interpolation = RigidbodyInterpolation::Interpolate;
}

// ------------------------------------------------------------ camera

CameraController* HeroController::Camera() const {
    if (!camera_)
        if (qv::Camera* main = qv::Camera::main()) camera_ = main->GetComponent<CameraController>();
    return camera_.get();
}

void HeroController::ResetCameraFollow() const {
    if (CameraController* cam = Camera()) cam->ResetTimeFollow();
}

void HeroController::SetCameraFollowTime(float time) const {
    if (CameraController* cam = Camera()) cam->timeFollow = time;
}

void HeroController::LowerCameraPitch(float degreesPerSecond) const {
    CameraController* cam = Camera();
    if (!cam) return;
    Transform& t = cam->transform();
    Vector3 e = t.eulerAngles();
    if (e.x > 180) e.x -= 360;
    if (e.x > 0) e.x = std::max(0.0f, e.x - degreesPerSecond * Time::deltaTime());
    t.SetEulerAngles(e);
}

}  // namespace qv
