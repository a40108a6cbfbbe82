// What a contact does to the hero: which side it touched, and then a landing,
// a stumble with its knock-back to the lane, a hoverboard wall-jump, or a crash.
// Also the fall off the end of a roof or ramp when the contact ends.
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/hero/BarrierInformation.h"
#include "game/hero/HeroController.h"
#include "game/hero/HeroTrace.h"
#include "game/hero/PlaySparksSkis.h"
#include "game/state/Modules.h"

namespace qv {

namespace {

bool UseFlight() {
    return Modules::useJumper || Modules::useRocket || Modules::useCable;
}

// An obstacle this close across to the lane the hero left is in its way.
constexpr float kSameLane = 1.5f;
// Landings are told from a face hit by how high on the hit volume the contact is.
constexpr float kBottomStanding = -0.4f;
constexpr float kBottomRolling = -0.1f;
constexpr float kSideThreshold = 0.05f;
// A contact this far below the top of what was hit is its face, not its top.
constexpr float kFaceBelowTop = 1.5f;
// How far below a top the feet may be when they come down on it within one step.
constexpr float kFeetOnTop = 0.75f;
constexpr float kBackCheckRadius = 15.0f;
// The hero's position is its feet, which rest exactly on whatever it stands on;
// only a box that has the feet inside it counts as one the hero was pushed into.
constexpr float kFeetInside = 0.1f;

}  // namespace

void HeroController::RegisterCollisionMethods(MethodRegistry<HeroController>& r) {
    r.Add("ColliderObjectSlowSpeed", &HeroController::ColliderObjectSlowSpeed)
        .Add("GetCollWhenBack", &HeroController::GetCollWhenBack)
        .Add("BackHero", &HeroController::BackHero)
        .Add("HandleBackHero", &HeroController::HandleBackHero)
        .Add("SetDoneBackHero", &HeroController::SetDoneBackHero)
        .Add("RebornSkis", &HeroController::RebornSkis)
        .Add("ShowBoxSaveMe", &HeroController::ShowBoxSaveMe)
        .Add("ShowPanelCrack", &HeroController::ShowPanelCrack)
        .Add("SetBackObjectFollow", &HeroController::SetBackObjectFollow)
        .Add("SetStopGame", &HeroController::SetStopGame);
}

// ------------------------------------------------------------ contact begins

TypeCollider HeroController::SideOfContact(const Collision& collision,
                                           const BarrierInformation* info) const {
    if (collision.contacts.empty()) return TypeCollider::front;
    const Vector3 p = collision.contacts.back().point;
    const GameObject* hit = myCollider.get();
    const Vector3 l =
        hit ? hit->transform().InverseTransformPoint(p) : transform().InverseTransformPoint(p);
    // The touched box stands for the obstacle: its middle across and along the
    // track, and its top (obstacle objects stand on the ground, boxes sit above).
    const Bounds box = collision.collider->bounds();
    const bool inLane = std::fabs(box.center.x - oldPointBefore.x) < kSameLane;
    const bool neverFall = info && info->typeBarrier == TypeBarrier::neverFall;

    if (l.y < (isDown ? kBottomRolling : kBottomStanding)) {
        if (info && !neverFall && p.y < box.max().y - kFaceBelowTop) return TypeCollider::front;
        return TypeCollider::bottom;
    }
    if (l.x < -kSideThreshold || l.x > kSideThreshold) {
        if (inLane) return TypeCollider::front;
        return l.x < 0 ? TypeCollider::left : TypeCollider::right;
    }
    if (box.center.z < transform().position().z || (neverFall && inLane))
        return TypeCollider::bottom;
    return TypeCollider::front;
}

bool HeroController::OnTopOf(const Collision& collision) const {
    if (collision.contacts.empty()) return false;
    const float top = collision.collider->bounds().max().y;
    return collision.contacts.back().point.y >= top - kFaceBelowTop &&
           transform().position().y >= top - kFeetOnTop;
}

void HeroController::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject;
    if (!other || !collision.collider) return;
    const uint64_t id = other->GetInstanceID();
    const double step = world().time().fixedTime;
    if (id == lastContactObject_ && step == lastContactStep_) return;
    lastContactObject_ = id;
    lastContactStep_ = step;

    const StatusGame status = Modules::statusGame;
    if (status != StatusGame::play && status != StatusGame::flyScene) {
        checkEnterExitCol = id;
        return;
    }
    doneJumpHero = true;
    // Any contact lets a new jump start.
    if (status != StatusGame::flyScene && handleJumpSkisWall == 0) mesAniRunNow = TypeAniRun::none;

    const BarrierInformation* info = other->GetComponent<BarrierInformation>();
    TypeCollider side = SideOfContact(collision, info);
    if (info) {
        bool walls = false;
        switch (info->typeBarrier) {
            case TypeBarrier::slowSpeed:
                side = TypeCollider::slower;
                break;
            case TypeBarrier::alwaysFall:
                // Coming down onto its top (out of a flight, say) is a landing; every other
                // touch is its face.
                if (side != TypeCollider::bottom || !OnTopOf(collision)) side = TypeCollider::front;
                walls = true;
                break;
            default:
                walls = side == TypeCollider::front || side == TypeCollider::bottom;
                break;
        }
        if (walls) {
            if (info->isWallLeft)
                side = TypeCollider::left;
            else if (info->isWallRight)
                side = TypeCollider::right;
            else if (side == TypeCollider::bottom)
                checkEnterExitCol = id;
        }
    } else if (side == TypeCollider::bottom) {
        checkEnterExitCol = id;
    }
    typeCollider = side;

    if (UseFlight()) return;
    switch (side) {
        case TypeCollider::bottom:
            if (!checkFalling) break;
            if (status == StatusGame::flyScene) {
                if (mesAniRunNow == TypeAniRun::balloonDriver) LandBalloon();
                break;
            }
            HandleOnTerrain();
            if (!isDown) SetReturnRunBasic(false);
            AutoControlLast();
            break;
        case TypeCollider::left:
        case TypeCollider::right:
            if (!doneBackHero) {
                // Bounced back into something else.
                TraceHeroEvent(*this, "crash bounced", other);
                if (Modules::useSkis)
                    RebornSkis();
                else
                    ColliderWithBarrier(TypeFalling::backScene);
            } else if (handleJumpSkisWall == 0) {
                if (info && info->supportSkis && Modules::useSkis) {
                    JumpSkisWall(side == TypeCollider::left);
                } else {
                    TraceHeroEvent(*this,
                                   side == TypeCollider::left ? "stumble left" : "stumble right",
                                   other);
                    ColliderObjectSlowSpeed();
                    GetCollWhenBack();
                    HandleBackHero(1);
                }
            }
            break;
        case TypeCollider::front:
            TraceHeroEvent(*this, "crash front", other);
            if (Modules::useSkis) {
                RebornSkis();
            } else if (info) {
                Modules::PlayAudioClipFree(Modules::audioColliderDie, false);
                ColliderWithBarrier(info->typeFalling);
            }
            break;
        case TypeCollider::slower:
            TraceHeroEvent(*this, "stumble slower", other);
            ColliderObjectSlowSpeed();
            break;
        case TypeCollider::top:
            break;
    }
}

void HeroController::JumpSkisWall(bool leftWall) {
    JumpHero();
    handleJumpSkisWall = leftWall ? 1 : 2;
    const bool magnet = Modules::useMagnet;
    if (leftWall)
        CallAniNew(magnet ? aniLeftSkisWallMagnet : aniLeftSkisWall,
                   magnet ? TypeAniRun::wallLeftSkisMagnet : TypeAniRun::wallLeftSkis, false, 1, 0,
                   -1);
    else
        CallAniNew(magnet ? aniRightSkisWallMagnet : aniRightSkisWall,
                   magnet ? TypeAniRun::wallRightSkisMagnet : TypeAniRun::wallRightSkis, false, 1,
                   0, -1);
    if (GameObject* board = skisNow.get()) {
        PlaySparksSkis* sparks = board->GetComponent<PlaySparksSkis>();
        if (!sparks) sparks = board->GetComponentInChildren<PlaySparksSkis>(true);
        if (sparks) sparks->PlayParticle(leftWall);
    }
    doneMoveLeftRight = stopMoveLeftRight = true;
}

// ------------------------------------------------------------ stumble

void HeroController::ColliderObjectSlowSpeed() {
    if (Modules::statusGame != StatusGame::play || Modules::gameGuide == "YES") return;
    Modules::distanceEnemy -= 1;
    if (Modules::distanceEnemy != 0) {
        // The track stands still until the knock-back (or the next move) ends.
        if (!UseFlight()) Modules::speedAddMoreUse = Modules::speedSlowCollider;
        Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
    } else if (Modules::useSkis) {
        // The board takes the catch.
        RemoveSkisPanels();
        Modules::distanceEnemy = 2;
        statusHero = StatusHero::run;
    } else {
        TraceHeroEvent(*this, "caught by the chaser", nullptr);
        ColliderWithBarrier(TypeFalling::policeCatch);
    }
    Modules::PlayAudioClipFree(Modules::audioCollider, false);
}

// ------------------------------------------------------------ knock-back

void HeroController::GetCollWhenBack() {
    listCollCheck.clear();
    const int barriers = LayerMask::GetMask("Kesh-Barrier");
    for (Collider* c : Physics::OverlapSphere(transform().position(), kBackCheckRadius, barriers))
        listCollCheck.emplace_back(c);
}

void HeroController::BackHero(float timeMore) {
    RemoveForceHero(true);
    numberLaneNew = numberLaneOld;
    speedBack = numSpeedAct * speedMoveBack * timeMore;
    sightCheckBack = transform().position().x > oldPointBefore.x ? -1 : 1;
    doneBackHero = false;
    if (Rigidbody* body = Body()) {
        body->isKinematic = false;
        body->useGravity = false;
        body->interpolation = RigidbodyInterpolation::Interpolate;
    }
    mesStartMove = false;
    mesStartBack = true;
}

void HeroController::HandleBackHero(float timeMore) {
    if (!doneBackHero) return;
    BackHero(timeMore);
    doneMoveLeftRight = stopMoveLeftRight = true;
}

void HeroController::RunBackHero() {
    if (Modules::statusGame == StatusGame::flyScene) {
        mesStartBack = false;
        return;
    }
    if (!mesStartBack) return;
    const Vector3 p = transform().position();
    const Vector3 feet = p + Vector3{0, kFeetInside, 0};
    for (const Ref<Collider>& ref : listCollCheck) {
        const Collider* c = ref.get();
        if (!c || !c->isActiveAndEnabled() || !c->bounds().Contains(feet)) continue;
        TraceHeroEvent(*this, "crash knocked back into", c->gameObject());
        if (Modules::useSkis) {
            RebornSkis();
        } else {
            ColliderWithBarrier(TypeFalling::backScene);
            mesStartBack = false;
        }
        break;
    }
    const Vector3 target{oldPointBefore.x, p.y, 0};
    const Vector3 next = Vector3::MoveTowards(p, target, speedBack * Time::deltaTime());
    transform().SetPosition(next);
    if ((target.x - next.x) * static_cast<float>(sightCheckBack) <= 0) SetDoneBackHero();
}

void HeroController::SetDoneBackHero() {
    RemoveSpeedSlow();
    handleJumpSkisWall = 0;
    mesStartBack = false;
    doneBackHero = true;
    const StatusGame status = Modules::statusGame;
    if (status == StatusGame::flyScene || status == StatusGame::bonusEffect || UseFlight()) return;
    transform().SetPosition({oldPointBefore.x, transform().position().y, 0});
    SetRigibodyNormal();
    if (status == StatusGame::play && typeAniRun == TypeAniRun::runNormal) {
        // A look over the shoulder at the guard.
        if (Random::Range(0, 2) == 0)
            CallAniNew(aniSideLeft, TypeAniRun::seeSideLeft, false, 1, 0, -1);
        else
            CallAniNew(aniSideRight, TypeAniRun::seeSideRight, false, 1, 0, -1);
    }
    AddForceHero(7);
}

// ------------------------------------------------------------ contact ends

void HeroController::OnCollisionExit(const Collision& collision) {
    if (Modules::statusGame != StatusGame::play) return;
    const GameObject* other = collision.gameObject;
    if (!other || other->GetInstanceID() != checkEnterExitCol) return;
    if (mesStartMove || mesStartJump || mesStartBack) return;
    // Off the end of a roof or a ramp.
    SetRigibodyNormal();
    AddForceHero(7);
    if (!isDown && !CheckNearGround(5.5f)) {
        checkFalling = true;
        SetAniFalling();
        ResetCameraFollow();
    }
}

}  // namespace qv
