// Jumps and flights: the take-off, the rise, the hang at the top and the fall.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/hero/HeroController.h"
#include "game/state/Modules.h"

namespace qv {

namespace {
bool UseFlight() {
    return Modules::useJumper || Modules::useRocket || Modules::useCable;
}
bool OnBonusLaunch(const HeroController& hero) {
    return Modules::statusGame == StatusGame::bonusEffect && !hero.overBonusRoad;
}
}  // namespace

// A jump may begin during a lane change, since doneMoveLeftRight is not tested here. While the
// hero cannot jump, the request is dropped or kept as move 3, which AutoControlLast replays when a
// lane change ends.
void HeroController::MoveUp(bool checkMoreMove) {
    if (Modules::statusGame != StatusGame::play) return;
    if (!doneBackHero || !doneJumpHero || !CheckAniAllowJump()) {
        if (checkMoreMove) addMoreMove = 3;
        return;
    }
    AdvanceGuide(2);
    Modules::PlayAudioClipFree(Modules::audioSwipeUp, false);
    JumpHero();
    PlayJumpClip();
    statusHero = StatusHero::jump;
}

// Prepares the rise and leaves the movement to RunJumpHero. MoveUp and the flights in RunPowerUp
// share it, so a flight's flag must be set before the call: the branches below read it to choose
// speed, height and camera time.
void HeroController::JumpHero() {
    RemoveForceHero(true);
    ResetDown(false, false);
    checkFalling = false;
    const float y = transform().position().y;
    if (doneMoveLeftRight && doneJumpHero && doneBackHero)
        oldPointBefore = LanePoint(numberLaneOld, y);

    Rigidbody* body = Body();
    bool kinematic = false;
    countTimeFallNormal = 0;
    // These are the values of an ordinary jump, kept unless a branch below replaces them. Ordinary
    // and sneaker heights are added to y, while bonus and flight heights are absolute, so those
    // climbs end at one altitude wherever they start.
    speedJump = numSpeedAct * speedJumpNormal;
    timeLerpJump = 1;
    maxHeightJump = y + jumpNormalHeight;

    if (OnBonusLaunch(*this)) {
        speedJump = numSpeedAct * speedJumpBonus;
        maxHeightJump = jumpBonusHeight;
        kinematic = true;
        timeLerpJump = 0.02f;
        Modules::startBonusRoad = false;
        if (GameObject* cover = Modules::panelBGEffectBonus.get()) {
            cover->SetActive(true);
            if (Animator* a = cover->GetComponent<Animator>()) a->SetTrigger("TriOpen");
        }
    } else if (Modules::useJumper) {
        speedJump = numSpeedAct * speedJumpJumper;
        maxHeightJump = jumpJumperHeight;
        kinematic = true;
        timeLerpJump = 0.03f;
        countTimeFallJumper = 0;
        Modules::PlayAudioClipFree(Modules::audioTrapoline, false);
    } else if (Modules::useRocket) {
        speedJump = numSpeedAct * speedJumpRocket;
        maxHeightJump = jumpRocketHeight;
        kinematic = true;
        timeLerpJump = 0.02f;
        Modules::PlayAudioClipFree(Modules::audioRocket, false);
    } else if (Modules::useCable) {
        speedJump = numSpeedAct * speedJumpCable;
        maxHeightJump = jumpCableHeight;
        kinematic = true;
        timeLerpJump = 0.02f;
        Modules::PlayAudioClipFree(Modules::audioCable, false);
    } else if (Modules::usePower) {
        countTimeFallPower = 0;
        // Under a low ceiling the sneakers give only an ordinary jump.
        RaycastHit hit;
        // With y at 2 and jumpPowerHeight at 10, say, a ceiling at 15.6 or lower keeps the
        // ordinary values set above.
        if (!CastFromPoint(RayStart(), Vector3::up(), hit) ||
            hit.point.y > y + jumpPowerHeight + 3.6f) {
            speedJump = numSpeedAct * speedJumpPower;
            maxHeightJump = y + jumpPowerHeight;
        }
    }
    if (body) {
        body->isKinematic = kinematic;
        // RunJumpHero moves the transform itself, so gravity stays off until SetFallJumpHero
        // starts the fall; otherwise it would pull against the rise.
        body->useGravity = false;
        body->interpolation = RigidbodyInterpolation::None;
    }
    doneJumpHero = false;
    timeBeginJump = 1;
    addMoreMove = 0;
    mesStartJump = true;
    // A flight's time grows with height, for example 0.02 * 50 = 1, and RunJumpHero refreshes it
    // during the climb.
    SetCameraFollowTime(UseFlight() ? timeLerpJump * y : timeLerpJump);
}

void HeroController::RunJumpHero() {
    if (Modules::statusGame == StatusGame::flyScene) {
        mesStartJump = false;
        return;
    }
    if (!mesStartJump) return;
    // The divisor grows by 0.01 per call, so the rise slows down: after 50 calls it reaches 1.5
    // and the speed stays at two thirds of speedJump.
    timeBeginJump = std::min(timeBeginJump + 0.01f, 1.5f);
    const Vector3 p = transform().position();
    const Vector3 target{p.x, maxHeightJump, 0};
    const Vector3 next =
        Vector3::MoveTowards(p, target, speedJump / timeBeginJump * Time::deltaTime());
    transform().SetPosition(next);
    // MoveTowards stops on the target, so at the top this holds on each call and SetFallJumpHero
    // is asked again until it clears mesStartJump. These repeats make the hang.
    if (target.y - next.y <= 0) {
        SetFallJumpHero();
    } else if (UseFlight()) {
        SetCameraFollowTime(timeLerpJump * next.y);
        LowerCameraPitch(70);
    }
}

void HeroController::SetFallJumpHero() {
    if (handleJumpSkisWall != 0) {
        // Cleared first, so this branch runs once per wall contact. Setting stopMoveLeftRight
        // below keeps RunMoveHero idle until MoveHero clears it.
        handleJumpSkisWall = 0;
        GetCollWhenBack();
        if (doneBackHero) {
            BackHero(0.5f);
            doneMoveLeftRight = stopMoveLeftRight = true;
        }
        return;
    }
    RemoveSpeedSlow();
    if (ShowsFlightPanel()) return;
    if (OnBonusLaunch(*this) && !RunTopBonusRoad()) return;

    const float dt = Time::deltaTime();
    // The waits add up: after the jumper or sneaker time is used, the normal wait below still
    // runs. With 1 second and 0.1 second the hang lasts about 1.1.
    if (Modules::useJumper) {
        if (countTimeFallJumper < timeFallJumper) {
            countTimeFallJumper += dt;
            return;
        }
    } else if (Modules::usePower && countTimeFallPower < timeFallPower) {
        countTimeFallPower += dt;
        return;
    }
    if (countTimeFallNormal < timeFallNormal) {
        countTimeFallNormal += dt;
        return;
    }

    // Ends the calls from RunJumpHero. doneJumpHero stays false here, and HandleOnTerrain sets it,
    // so MoveUp starts no second jump during the fall.
    mesStartJump = false;
    checkFalling = true;
    SetRigibodyNormal();
    oldPointBefore = LanePoint(numberLaneOld, transform().position().y);
    AddForceHero(7);
    if (Modules::useJumper) {
        RemoveJumperItem(true);
        ResetCameraFollow();
    } else if (Modules::useRocket) {
        RemoveRocketItem(true);
        ResetCameraFollow();
    } else if (Modules::useCable) {
        RemoveCableItem(true);
        ResetCameraFollow();
    }
}

void HeroController::HandleOnTerrain() {
    mesStartJump = false;
    doneJumpHero = true;
    oldPointBefore = LanePoint(numberLaneOld, transform().position().y);
    checkFalling = false;
    ResetCameraFollow();
    statusHero = StatusHero::run;
}

// Starts a fall when an action ends above a drop, as SetDoneMoveLeftRight needs after a lane
// change. A jump or flight in progress handles its own fall and is left alone. True means the
// falling clip was started; the force may have been added even when the result is false.
bool HeroController::SetFallingAfterAction(bool addFore, bool checkDown) {
    if (Modules::statusGame == StatusGame::flyScene ||
        Modules::statusGame == StatusGame::bonusEffect)
        return false;
    if (UseFlight() || !doneJumpHero) return false;
    SetRigibodyNormal();
    if (addFore) AddForceHero(7);
    if (checkDown && !CheckNearGround(5.5f) && !isDown) {
        checkFalling = true;
        SetAniFalling();
        return true;
    }
    return false;
}

void HeroController::PlayJumpClip() {
    const bool magnet =
        typeAniRun == TypeAniRun::runMagnet || typeAniRun == TypeAniRun::runSkisMagnet;
    // Only the families on foot or on the board have jump clips here; in another family the
    // current clip goes on.
    switch (typeAniRun) {
        case TypeAniRun::runNormal:
        case TypeAniRun::runMagnet:
            if (Modules::usePower)
                CallAniNew(PickClip(magnet ? aniJumpMagnetPower : aniJumpPower),
                           magnet ? TypeAniRun::jumpMagnetPower : TypeAniRun::jumpPower, true, 2, 0,
                           -1);
            else
                CallAniNew(PickClip(magnet ? aniJumpMagnet : aniJumpNormal),
                           magnet ? TypeAniRun::jumpMagnet : TypeAniRun::jumpNormal, false, 1.75f,
                           0, -1);
            break;
        case TypeAniRun::runSkis:
        case TypeAniRun::runSkisMagnet:
            if (Modules::usePower)
                CallAniNew(PickClip(magnet ? aniJumpSkisMagnetPower : aniJumpSkisPower),
                           magnet ? TypeAniRun::jumpSkisMagnetPower : TypeAniRun::jumpSkisPower,
                           false, 1.75f, 0, -1);
            else
                CallAniNew(PickClip(magnet ? aniJumpSkisMagnet : aniJumpSkis),
                           magnet ? TypeAniRun::jumpSkisMagnet : TypeAniRun::jumpSkis, false, 1.75f,
                           0, -1);
            break;
        default:
            break;
    }
}

}  // namespace qv
