// The bonus road: the launch from the pickup, the switch of the track behind
// the cover at the top of the launch, the drop onto the road, the reward box,
// and the way back to a normal street however the stretch ends.
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/effects/ShadowFixed.h"
#include "game/hero/CameraController.h"
#include "game/hero/EnemyController.h"
#include "game/hero/HeroController.h"
#include "game/hero/TypeItems.h"
#include "game/state/Modules.h"
#include "game/track/TerrainController.h"
#include "game/ui/PageMainGame.h"

namespace qv {

namespace {

// Takes the hero onto the bonus road and back by way of two covered scene switches. On the way in,
// TakeBonusRoad launches a jump, and RunTopBonusRoad holds the hero at the top, swaps the track
// once the cover is shown and waits for startBonusRoad before dropping him. On the way out,
// SetDownBonusRoad opens the cover and CheckEffectBonusDone polls until it can rebuild the normal
// street behind it. The status bonusEffect marks both switches, and useBonus lasts from pickup
// until the return.
constexpr const char* kCoverShown = "BGEffectBonusRoadShow";

TerrainController* Track() {
    Camera* main = Camera::main();
    return main ? main->GetComponent<TerrainController>() : nullptr;
}

EnemyController* Chaser() {
    PageMainGame* page = PageMainGame::Find();
    GameObject* chaser = page ? page->createEnemyLeft.get() : nullptr;
    return chaser ? chaser->GetComponent<EnemyController>() : nullptr;
}

Animator* CoverAnimator() {
    GameObject* cover = Modules::panelBGEffectBonus;
    return cover ? cover->GetComponent<Animator>() : nullptr;
}

// The screen is fully covered: what happens behind it is not seen.
bool CoverShown() {
    const GameObject* cover = Modules::panelBGEffectBonus;
    const Animator* a = CoverAnimator();
    // A cover that is active but still opening does not count, since its animator has not reached
    // the shown state.
    return cover && cover->activeInHierarchy() && a && a->IsInState(kCoverShown);
}

void OpenCover() {
    if (GameObject* cover = Modules::panelBGEffectBonus.get()) {
        cover->SetActive(true);
        if (Animator* a = CoverAnimator()) a->SetTrigger("TriOpen");
    }
}

void CloseCover() {
    if (Animator* a = CoverAnimator()) a->SetTrigger("TriClose");
}

Transform* MainCameraTransform() {
    Camera* main = Camera::main();
    return main ? &main->transform() : nullptr;
}

// What the reward box pays, by the drawn kind 1-4: keys, boards, head starts, boosters.
constexpr int kBoxAmounts[] = {0, 15, 15, 10, 7};

}  // namespace

// Hides the child objects and leaves the hero's own object active, so its per-frame update can go
// on during the switch.
void HeroController::SetShownBody(bool shown) {
    if (ShadowFixed* shadow = GetComponent<ShadowFixed>()) shadow->SetActiveShadow(shown);
    for (Transform* child : transform().children()) child->gameObject()->SetActive(shown);
}

void HeroController::TakeBonusRoad(float pointXItems) {
    SetLaneFollowItem(pointXItems);
    Modules::distanceEnemy = 2;
    Modules::useBonus = true;
    Modules::SetAllowHoverbike(false);
    // Under this status OnCollisionEnter only records the touched object, so contacts during the
    // launch cause no landing or crash.
    Modules::statusGame = StatusGame::bonusEffect;
    Modules::runAffterDownBonus = false;
    SetAniAddBonus();
    JumpHero();
}

void HeroController::TakeBonusBox() {
    if (!Modules::useBonus) return;
    Modules::PlayAudioClipFree(Modules::audioEatBonusBox, false);
    // The upper bound is exclusive, so the draw is 1 to 4 and stays inside kBoxAmounts, whose
    // entry 0 only fills the unused index. A draw of 3 pays 10.
    const int kind = Random::Range(1, 5);
    Modules::BonusMissionsChallenge(kind, "", kBoxAmounts[kind], Vector3::zero());
    SetDownBonusRoad(2);
}

// Returns true only on the call that releases the hero onto the road; until then each call pins
// him at jumpBonusHeight and returns false.
bool HeroController::RunTopBonusRoad() {
    if (Modules::startBonusRoad) {
        // The bonus road has turned to run forwards: drop onto it.
        Modules::statusGame = StatusGame::play;
        Modules::startBonusRoad = false;
        hideMeshBonus = false;
        mesStartMove = false;
        doneMoveLeftRight = true;
        mesStartBack = false;
        doneBackHero = true;
        SetShownBody(true);
        SetAniFalling();
        ResetCameraFollow();
        return true;
    }
    // hideMeshBonus makes the switch run once, on the first call that finds the cover shown.
    if (!hideMeshBonus && CoverShown()) {
        hideMeshBonus = true;
        SetShownBody(false);
        numberLaneOld = numberLaneNew = 0;
        transform().SetPosition({0, transform().position().y, 0});
        // RunBackHero steers towards oldPointBefore, so it has to follow the move to the centre
        // lane or a later knock-back would pull the hero to his former lane.
        oldPointBefore = transform().position();
        if (EnemyController* chaser = Chaser()) chaser->HideMesh();
        if (TerrainController* track = Track()) track->SetBonusScene();
        if (CameraController* cam = Camera())
            cam->SetPointAngle({0, 19.5f, -5.5f}, {25, 0, 0}, Modules::timeShowChest, 1);
        Modules::PlayAudioClipLoop(Modules::audioRoadBonus, MainCameraTransform());
        CloseCover();
    }
    transform().SetPosition({transform().position().x, jumpBonusHeight, 0});
    return false;
}

void HeroController::SetDownBonusRoad(int typeDown) {
    // A switch already under way keeps its status, so a second request cannot start another
    // polling chain.
    if (Modules::statusGame == StatusGame::bonusEffect) return;
    overBonusRoad = true;
    Modules::statusGame = StatusGame::bonusEffect;
    // Update passes 0 for a fall off the road, and the reward box passes 2.
    if (typeDown == 0)
        SetAniFalling();
    else if (typeDown == 1)
        CallAniNew(aniDieBack, TypeAniRun::dieBack, false, 1, 0, -1);
    else
        CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1, 0, 1);
    OpenCover();
    Invoke("CheckEffectBonusDone", 0.1f);
}

void HeroController::CheckEffectBonusDone() {
    if (!CoverShown()) {
        // Tries again every tenth of a second. If the cover took 0.35 s to show, the checks near
        // 0.1, 0.2 and 0.3 s would wait and the next would go on.
        Invoke("CheckEffectBonusDone", 0.1f);
        return;
    }
    RemoveSpeedSlow();
    Modules::useBonus = false;
    Modules::SetAllowHoverbike(true);

    numberLaneOld = numberLaneNew = 0;
    transform().SetPosition({0, jumpCableHeight, 0});
    mesStartMove = false;
    doneMoveLeftRight = true;
    mesStartJump = false;
    mesStartBack = false;
    doneBackHero = true;
    doneJumpHero = false;
    // Lets the first contact from above count as a landing, which OnCollisionEnter skips when
    // checkFalling is false.
    checkFalling = true;
    SetAniFalling();
    // The body must be non-kinematic before AddForceHero, which replaces its velocity with a
    // downward one: 7 units per second when speedGame and numSpeedAct are both 1.
    SetRigibodyNormal();
    AddForceHero(7);

    // The chaser was close when the road ended, so it is shown again and falls back one step
    // later: UpdateFarEnemy raises a distance of 1 to 2, its cap.
    if (Modules::distanceEnemy <= 1) {
        if (EnemyController* chaser = Chaser()) chaser->ShowMesh();
        Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
    }
    ResetCameraFollow();
    if (TerrainController* track = Track()) track->SetNewScene(-1);

    Modules::runAffterDownBonus = true;
    Modules::PlayAudioClipLoop(Modules::audioBackgrond, MainCameraTransform());
    CloseCover();
    Modules::statusGame = StatusGame::play;
    overBonusRoad = false;
}

}  // namespace qv
