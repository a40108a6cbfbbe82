// The end of a run by a crash: the death clip, the delay before the save-me
// dialog, the cracked screen; the hoverboard that takes a crash instead; and
// the stop at the end of an online race.
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/hero/BarrierController.h"
#include "game/hero/BarrierInformation.h"
#include "game/hero/CameraController.h"
#include "game/hero/EnemyController.h"
#include "game/hero/HeroController.h"
#include "game/hero/ItemInformation.h"
#include "game/state/Modules.h"
#include "game/ui/MessageSaveMe.h"
#include "game/ui/PageMainGame.h"
#include "game/ui/PanelShowUseItem.h"

namespace qv {

namespace {

// Null when the page, its chaser object or the controller on it is missing, so callers must test
// the result.
EnemyController* Chaser() {
    PageMainGame* page = PageMainGame::Find();
    GameObject* chaser = page ? page->createEnemyLeft.get() : nullptr;
    return chaser ? chaser->GetComponent<EnemyController>() : nullptr;
}

void StopRecording() {
    if (PageMainGame* page = PageMainGame::Find()) page->ButtonStopRecord();
}

// Kinds that RebornSkis leaves in place when it clears the road; other items in range are reset
// and hidden.
bool KeepsItem(TypeItems kind) {
    return kind == TypeItems::nextGate || kind == TypeItems::startTunner ||
           kind == TypeItems::endTunner;
}

}  // namespace

// Each crash picks a hero status, a death clip and a delay, then sets the game to over and
// schedules ShowBoxSaveMe. A crash while the game is stopped is ignored. Outside a race, a second
// call before the dialog shows cancels the pending one and starts the delay afresh.
void HeroController::ColliderWithBarrier(TypeFalling typeDie) {
    if (Modules::statusGame == StatusGame::stop) return;
    if (Modules::useBonus) {
        // On the bonus road a crash is the fall from it.
        SetDownBonusRoad(1);
        return;
    }
    mesStartJump = false;
    doneJumpHero = true;
    SetBackObjectFollow();
    HandleBackHero(1);
    // Drops calls still pending from before the crash. It must stay ahead of the Invoke below, or
    // it would cancel the dialog just scheduled.
    CancelInvoke();

    float delay = 1;
    switch (typeDie) {
        case TypeFalling::front:
            statusHero = StatusHero::fallA;
            CallAniNew(aniDieFront, TypeAniRun::dieFront, false, 1, 0, -1);
            break;
        case TypeFalling::back:
            statusHero = StatusHero::fallA;
            CallAniNew(aniDieBack, TypeAniRun::dieBack, false, 1, 0, -1);
            break;
        case TypeFalling::backScene:
            statusHero = StatusHero::fallB;
            CallAniNew(aniDieBackScene, TypeAniRun::dieBackScene, false, 1, 0, -1);
            SetCameraFollowTime(0.01f);
            delay = 2;
            break;
        // Every remaining kind counts as being caught: the chaser's distance drops to 0 and the
        // dialog waits 3, against 1 for a front or back hit and 2 for backScene.
        default:
            statusHero = StatusHero::fallC;
            CallAniNew(aniDieCatch, TypeAniRun::dieCatch, false, 1, 0, -1);
            Modules::distanceEnemy = 0;
            if (EnemyController* chaser = Chaser()) chaser->SetNearFarPoint(false);
            delay = 3;
            break;
    }
    if (GameObject* challenge = Modules::panelChallenge.get()) challenge->SetActive(false);
    // Set before the call is scheduled, because ShowBoxSaveMe opens the dialog only while the
    // status is still over.
    Modules::statusGame = StatusGame::over;
    if (Modules::startViewOnline) {
        // In a race the crash is the loss: the room hears of it now, not when the fall
        // has played, and there is no second chance to wait for.
        StopRecording();
        if (GameObject* room = Modules::networkManager.get()) room->SendMessage("LoseRace");
        return;
    }
    Invoke("ShowBoxSaveMe", delay);
}

void HeroController::ShowBoxSaveMe() {
    if (Modules::statusGame == StatusGame::stop) return;
    StopRecording();
    // Tested ahead of the status check below, so the loss is reported for any status but stop.
    if (Modules::startViewOnline) {
        if (GameObject* room = Modules::networkManager.get()) room->SendMessage("LoseRace");
        return;
    }
    // The player may have left the crash behind already (paused out, race ended).
    if (Modules::statusGame != StatusGame::over) return;
    GameObject* box = Modules::mesSaveMeBox.get();
    if (!box) return;
    box->SetActive(true);
    if (Animator* animator = box->GetComponent<Animator>()) animator->SetTrigger("TriOpen");
    // The dialog component may sit on the box itself or on a child; with neither, the box still
    // opens but no message starts.
    MessageSaveMe* dialog = box->GetComponent<MessageSaveMe>();
    if (!dialog) dialog = box->GetComponentInChildren<MessageSaveMe>(true);
    if (dialog) dialog->StartShowMessage();
}

void HeroController::ShowPanelCrack() {
    GameObject* panel = Modules::panelCrackGlass.get();
    // A panel already on show ends the call here, so the glass sound plays once per showing.
    if (!panel || panel->activeSelf()) return;
    panel->SetActive(true);
    Modules::PlayAudioClipFree(Modules::audioBrokenGlass, false);
    ResetCameraFollow();
}

// The camera is pointed back at the hero before the itemCamera object is destroyed, so it is not
// left following that object.
void HeroController::SetBackObjectFollow() {
    if (CameraController* cam = Camera()) {
        cam->ResetTimeFollow();
        cam->SetObjectFollow(Modules::mainCharacter.get());
    }
    if (GameObject* view = itemCamera.get()) Destroy(view);
}

void HeroController::RemoveSkisPanels() const {
    const GameObject* contain = Modules::containMesItems.get();
    if (!contain) return;
    for (const Transform* child : contain->transform().children()) {
        auto* panel = child->gameObject()->GetComponent<PanelShowUseItem>();
        if (panel && panel->codeItemNow == TypeItems::hoverboard) panel->RemovePanel(true);
    }
}

void HeroController::RebornSkis() {
    if (ParticleSystem* burst = Modules::parSkisCollider.get()) burst->Play();
    Modules::PlayAudioClipFree(Modules::audioParColSkis, false);

    // The board breaks and takes what lay ahead with it.
    const GameObject* hero = Modules::mainCharacter.get();
    const Vector3 centre = hero ? hero->transform().position() : transform().position();
    // The cleared radius grows with the game's speed: with rangeReborn at 10 and speedGame at 1.5
    // it reaches 15 around the hero.
    for (Collider* collider :
         Physics::OverlapSphere(centre, Modules::rangeReborn * Modules::speedGame)) {
        GameObject* obj = collider->gameObject();
        // Hiding a barrier's parent below can switch off colliders still to come in this list;
        // they fail this test and are not handled again.
        if (!obj || !obj->activeInHierarchy()) continue;
        if (const BarrierInformation* info = obj->GetComponent<BarrierInformation>()) {
            GameObject* parent = info->parentBarrier.get();
            if (parent && !info->neverDestroy) {
                if (BarrierController* barrier = parent->GetComponent<BarrierController>())
                    barrier->ResetBarrier();
                parent->SetActive(false);
            }
        }
        if (ItemInformation* item = obj->GetComponent<ItemInformation>();
            item && !KeepsItem(item->typeItem)) {
            item->ResetItem();
            obj->SetActive(false);
        }
    }
    RemoveSkisPanels();
    Modules::distanceEnemy = 2;
    statusHero = StatusHero::run;
}

void HeroController::SetStopGame() {
    SetRigibodyNormal();
    CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1, 0, 1);
    statusHero = StatusHero::fallB;
    Modules::statusGame = StatusGame::stop;
    StopRecording();
    // Removes a ShowBoxSaveMe still waiting from an earlier crash; the stop status set above would
    // also turn it away if it ran.
    CancelInvoke();
}

}  // namespace qv
