/*
 * Smooths the camera in LateUpdate towards the followed object's position plus an offset, and each
 * angle towards the object's own plus deltaAngle. Following begins only when the repeated
 * CheckDoneAnimation finds the animator in the follow state, switches it off and takes the origin
 * pose as offset. Clearing allowFollow holds the camera still, as SetPointAngle does for a timed
 * stay.
 */
#include "game/hero/CameraController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "game/hero/HeroController.h"
#include "game/state/Modules.h"

namespace qv {

void CameraController::Awake() {
    originTimeFollow = timeFollow;
}

void CameraController::OnEnable() {
    CancelInvoke();
    Invoke("CheckDoneAnimation", 0.1f);
}

void CameraController::OnDisable() {
    CancelInvoke();
}

void CameraController::CallStart() {
    // Drops a pending check or parking timer, so only one chain of checks runs after the restart.
    CancelInvoke();
    deltaPoint = Vector3::zero();
    deltaAngle = Vector3::zero();
    allowFollow = true;
    ResetPointAngle();
    timeFollow = originTimeFollow;
    Invoke("CheckDoneAnimation", 0.1f);
}

void CameraController::ResetPointAngle() {
    transform().SetPosition(originPoint);
    transform().SetRotation(Quaternion::Euler(originAngle));
}

void CameraController::CheckDoneAnimation() {
    Animator* animator = GetComponent<Animator>();
    if (!animator || !animator->IsInState(kFollowState)) {
        Invoke("CheckDoneAnimation", 0.1f);
        return;
    }
    objectFollow = Modules::mainCharacter.get();
    // Left on, the animator could keep writing the pose that the smoothing starts from.
    animator->SetEnabled(false);
    deltaPoint = originPoint;
    // Kept apart so that ResetDeltaPoint can undo the shifts added by UpdateDeltaPoint.
    originDeltaPoint = originPoint;
    deltaAngle = originAngle;
    mesStartFollow = true;
}

void CameraController::SetPointAngle(const Vector3& newPoint, const Vector3& newAngle,
                                     float timeStay, float newTimeFollow) {
    // This smoothing time outlasts the stay; ResetTimeFollow or CallStart brings the old one back.
    timeFollow = newTimeFollow;
    allowFollow = false;
    transform().SetPosition(newPoint);
    transform().SetEulerAngles(newAngle);
    Invoke("StartAllowFollow", timeStay);
}

Vector3 CameraController::FollowOffset(const GameObject& target) const {
    Vector3 dp = deltaPoint;
    if (Modules::useJumper || Modules::useRocket || Modules::useCable) return dp;
    if (Modules::statusGame == StatusGame::flyScene || Modules::allowUseHoverbike) return dp;
    if (GameObject* hero = Modules::mainCharacter.get())
        if (const HeroController* h = hero->GetComponent<HeroController>(); h && h->hideMeshBonus)
            return dp;
    const float y = target.transform().position().y;
    // With the defaults a target at y 4 has ground -1, so the offset drops by 5 / 2.5 = 2. From y
    // 14 upwards the full offset applies.
    const float ground = y < heightBasic ? heightUnder : heightBasic;
    if (y < ground + heightMaxAllow) dp.y = deltaPoint.y - (y - ground) / numConver;
    return dp;
}

void CameraController::LateUpdate() {
    GameObject* target = objectFollow.get();
    if (!mesStartFollow || !target || !allowFollow) return;
    const float dt = Time::deltaTime();
    Transform& t = transform();
    const Vector3 goal = target->transform().position() + FollowOffset(*target);
    t.SetPosition(Vector3::SmoothDamp(t.position(), goal, velocityPoint, timeFollow, dt));

    // Per axis as angles, so that a goal just below zero does not spin the camera round.
    const Vector3 cur = t.eulerAngles();
    const Vector3 aim = target->transform().eulerAngles() + deltaAngle;
    const Vector3 e{Mathf::SmoothDampAngle(cur.x, aim.x, velocityRotate.x, timeFollow, dt),
                    Mathf::SmoothDampAngle(cur.y, aim.y, velocityRotate.y, timeFollow, dt),
                    Mathf::SmoothDampAngle(cur.z, aim.z, velocityRotate.z, timeFollow, dt)};
    t.SetEulerAngles(e);
}

}  // namespace qv
