// The roll: a dive from the air or a duck on the ground, with the hit volume halved.
#include "game/hero/HeroController.h"
#include "game/state/Modules.h"

namespace qv {

// A roll is refused while the hero is still returning, already down, or in an animation that
// forbids it. With checkMoreMove set, the refused request leaves 4 in addMoreMove, and a roll that
// does start clears that field. Outside play nothing is stored.
void HeroController::MoveDown(bool checkMoreMove) {
    if (Modules::statusGame != StatusGame::play) return;
    if (!doneBackHero || isDown || !CheckAniAllowDown()) {
        if (checkMoreMove) addMoreMove = 4;
        return;
    }
    AdvanceGuide(3);
    Modules::PlayAudioClipFree(Modules::audioSwipeDown, false);
    SetRigibodyNormal();
    AddForceHero(20);
    PlayRollClip();
    if (GameObject* hit = myCollider.get()) {
        Transform& t = hit->transform();
        const Vector3 s = t.localScale(), p = t.localPosition();
        // Height and offset come from the stored origin values, so repeated rolls cannot shrink
        // the volume further. Halving both pulls it towards the parent's origin: a unit-high shape
        // with scale 2 and offset 1 goes from spanning 0 to 2 to spanning 0 to 1.
        t.SetLocalScale({s.x, originScaleY * 0.5f, s.z});
        t.SetLocalPosition({p.x, originPointY * 0.5f, p.z});
    }
    isDown = true;
    mesStartJump = false;
    doneJumpHero = true;
    addMoreMove = 0;
    if (handleJumpSkisWall != 0) {
        GetCollWhenBack();
        // The guard at the top already required doneBackHero, so this second test reads what
        // GetCollWhenBack left there.
        if (doneBackHero) {
            BackHero(1);
            doneMoveLeftRight = stopMoveLeftRight = true;
        }
    }
}

// False when no roll was active; otherwise the answer is that of SetFallingAfterAction, which runs
// after isDown is cleared and the full hit volume is back.
bool HeroController::ResetDown(bool addFore, bool checkDown) {
    if (!isDown) return false;
    handleJumpSkisWall = 0;
    RemoveSpeedSlow();
    isDown = false;
    if (GameObject* hit = myCollider.get()) {
        Transform& t = hit->transform();
        const Vector3 s = t.localScale(), p = t.localPosition();
        t.SetLocalScale({s.x, originScaleY, s.z});
        t.SetLocalPosition({p.x, originPointY, p.z});
    }
    return SetFallingAfterAction(addFore, checkDown);
}

void HeroController::PlayRollClip() {
    switch (typeAniRun) {
        case TypeAniRun::runNormal:
            CallAniNew(PickClip(aniDownNormal), TypeAniRun::downNormal, false, 1, 0, -1);
            break;
        case TypeAniRun::runMagnet:
            CallAniNew(PickClip(aniDownMagnet), TypeAniRun::downMagnet, false, 1, 0, -1);
            break;
        case TypeAniRun::runSkis:
            CallAniNew(PickClip(aniDownSkis), TypeAniRun::downSkis, false, 1, 0, -1);
            break;
        case TypeAniRun::runSkisMagnet:
            CallAniNew(PickClip(aniDownSkisMagnet), TypeAniRun::downSkisMagnet, false, 1, 0, -1);
            break;
        default:
            break;
    }
}

}  // namespace qv
