// Lane changes and the one-move queue.
#include "engine/core/Time.h"
#include "game/hero/HeroController.h"
#include "game/state/Modules.h"

namespace qv {

namespace {
bool UseFlight() {
    return Modules::useJumper || Modules::useRocket || Modules::useCable;
}
// Outer walls are solid only for a hero that can be knocked back by them.
bool OuterWallClosed() {
    return Modules::gameGuide == "YES" || Modules::useBonus || UseFlight();
}
}  // namespace

// MoveLeft and MoveRight take the same path: queue or drop the request, check the outer wall, then
// give the step to MoveHero. A request that comes while doneBackHero or doneMoveLeftRight is false
// is kept as 1 here and as 2 in MoveRight. A newer request overwrites it, so one move waits at
// most.
void HeroController::MoveLeft(bool checkMoreMove) {
    if (Modules::statusGame != StatusGame::play) return;
    if (!doneBackHero || !doneMoveLeftRight) {
        if (checkMoreMove) addMoreMove = 1;
        return;
    }
    // From lane -1 the step would leave the track, so a closed wall refuses it before the guide
    // advances or the sound plays.
    if (numberLaneOld < 0 && OuterWallClosed()) return;
    AdvanceGuide(0);
    Modules::PlayAudioClipFree(Modules::audioSwipeMove, false);
    MoveHero(true);
    // The side clip belongs to the rise or a flight; in a ground run or a fall the current clip
    // goes on.
    if ((!doneJumpHero || UseFlight()) && !checkFalling) PlaySideClip(true);
}

void HeroController::MoveRight(bool checkMoreMove) {
    if (Modules::statusGame != StatusGame::play) return;
    if (!doneBackHero || !doneMoveLeftRight) {
        if (checkMoreMove) addMoreMove = 2;
        return;
    }
    if (numberLaneOld > 0 && OuterWallClosed()) return;
    AdvanceGuide(1);
    Modules::PlayAudioClipFree(Modules::audioSwipeMove, false);
    MoveHero(false);
    if ((!doneJumpHero || UseFlight()) && !checkFalling) PlaySideClip(false);
}

void HeroController::MoveHero(bool moveLeft) {
    // A value of 1 refuses a step to the left and 2 a step to the right; the opposite step goes on
    // below and counts from numberLaneOld.
    if (handleJumpSkisWall != 0) {
        numberLaneNew = numberLaneOld;
        if ((moveLeft && handleJumpSkisWall == 1) || (!moveLeft && handleJumpSkisWall == 2)) return;
    }
    ResetDown(false, false);
    speedMove = numSpeedAct * speedMoveLeftRight;
    const int step = moveLeft ? -1 : 1;
    ResetCameraFollow();
    oldPointBefore = LanePoint(numberLaneOld, transform().position().y);
    // Holds back further lane changes until SetDoneMoveLeftRight sets it again.
    doneMoveLeftRight = false;
    // Not clamped: from an outer lane the hero steers into the side of the track.
    numberLaneNew = numberLaneOld + step;
    sightCheckMove = numberLaneNew < numberLaneOld ? -1 : 1;
    stopMoveLeftRight = false;
    mesStartMove = true;
    // The new step uses up the waiting move, so an older request is not replayed after it.
    addMoreMove = 0;
}

void HeroController::RunMoveHero() {
    if (Modules::statusGame == StatusGame::flyScene ||
        Modules::statusGame == StatusGame::bonusEffect)
        mesStartMove = false;
    if (stopMoveLeftRight || !mesStartMove) return;
    const Vector3 p = transform().position();
    // Taking the target at the present height leaves the vertical motion to a jump or fall running
    // at the same time.
    const Vector3 target = LanePoint(numberLaneNew, p.y);
    const Vector3 next = Vector3::MoveTowards(p, target, speedMove * Time::deltaTime());
    transform().SetPosition(next);
    // sightCheckMove makes the remaining distance positive in both directions. Going left to x =
    // -3, the product is (-3 + 1) * -1 = 2 at x = -1 and 0 on arrival.
    if ((target.x - next.x) * static_cast<float>(sightCheckMove) <= 0) SetDoneMoveLeftRight();
}

// The order matters. doneMoveLeftRight and numberLaneOld must be settled before AutoControlLast,
// because MoveLeft and MoveRight would otherwise queue the waiting move again instead of running
// it, and would count from the former lane.
void HeroController::SetDoneMoveLeftRight() {
    handleJumpSkisWall = 0;
    RemoveSpeedSlow();
    mesStartMove = false;
    doneMoveLeftRight = true;
    transform().SetPosition(LanePoint(numberLaneNew, transform().position().y));
    numberLaneOld = numberLaneNew;
    oldPointBefore = transform().position();
    SetFallingAfterAction(true, true);
    AutoControlLast();
}

// Replays the one waiting move. A move left from lane -1 or right from lane 1 is not run here even
// when the outer walls are open, although a direct call could then make it. Passing true lets a
// move that is still blocked go back into the queue.
void HeroController::AutoControlLast() {
    if (Modules::statusGame != StatusGame::play) return;
    switch (addMoreMove) {
        case 1:
            if (numberLaneOld != -1) MoveLeft(true);
            break;
        case 2:
            if (numberLaneOld != 1) MoveRight(true);
            break;
        case 3:
            MoveUp(true);
            break;
        case 4:
            MoveDown(true);
            break;
        default:
            break;
    }
}

void HeroController::PlaySideClip(bool left) {
    const float more = 0.75f;
    // Families without a case, such as runJumper, keep their current clip during a lane change.
    switch (typeAniRun) {
        case TypeAniRun::runNormal:
            if (left)
                CallAniNew(aniLeftNormal, TypeAniRun::moveNormalLeft, false, more, 0, -1);
            else
                CallAniNew(aniRightNormal, TypeAniRun::moveNormalRight, false, more, 0, -1);
            break;
        case TypeAniRun::runMagnet:
            if (left)
                CallAniNew(aniLeftMagnet, TypeAniRun::moveMagnetLeft, false, more, 0, -1);
            else
                CallAniNew(aniRightMagnet, TypeAniRun::moveMagnetRight, false, more, 0, -1);
            break;
        case TypeAniRun::runSkis:
            if (left)
                CallAniNew(aniLeftSkis, TypeAniRun::moveSkisLeft, false, more, 0, -1);
            else
                CallAniNew(aniRightSkis, TypeAniRun::moveSkisRight, false, more, 0, -1);
            break;
        case TypeAniRun::runSkisMagnet:
            if (left)
                CallAniNew(aniLeftSkisMagnet, TypeAniRun::moveSkisMagnetLeft, false, more, 0, -1);
            else
                CallAniNew(aniRightSkisMagnet, TypeAniRun::moveSkisMagnetRight, false, more, 0, -1);
            break;
        case TypeAniRun::runRocket:
            if (left)
                CallAniNew(aniLeftRocket, TypeAniRun::moveRocketLeft, false, more, 0, -1);
            else
                CallAniNew(aniRightRocket, TypeAniRun::moveRocketRight, false, more, 0, -1);
            break;
        case TypeAniRun::runRocketMagnet:
            if (left)
                CallAniNew(aniLeftRocketMagnet, TypeAniRun::moveRocketMagnetLeft, false, more, 0,
                           -1);
            else
                CallAniNew(aniRightRocketMagnet, TypeAniRun::moveRocketMagnetRight, false, more, 0,
                           -1);
            break;
        case TypeAniRun::runCable:
            if (left)
                CallAniNew(PickClip(aniLeftCable), TypeAniRun::moveCableLeft, false, more, 0, -1);
            else
                CallAniNew(PickClip(aniRightCable), TypeAniRun::moveCableRight, false, more, 0, -1);
            break;
        case TypeAniRun::runCableMagnet:
            if (left)
                CallAniNew(PickClip(aniLeftCableMagnet), TypeAniRun::moveCableMagnetLeft, false,
                           more, 0, -1);
            else
                CallAniNew(PickClip(aniRightCableMagnet), TypeAniRun::moveCableMagnetRight, false,
                           more, 0, -1);
            break;
        default:
            break;
    }
}

}  // namespace qv
