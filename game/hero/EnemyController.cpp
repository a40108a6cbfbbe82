/*
 * Moves the guard from two sources: a queue of the hero's positions and states, and
 * Modules::distanceEnemy. FixedUpdate fills the queue and takes the delayed target from it, while
 * Update blends x and y towards that target and moves z on its own between the near and far
 * points. The delayed state travels in mesRunAniNow, and Update starts a clip when it differs from
 * the last one handled. ReStart empties the queue and measures the offset by which recorded
 * positions are shifted.
 */
#include "game/hero/EnemyController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/hero/HeroController.h"
#include "game/state/Modules.h"

namespace qv {

namespace {

// The chase stands still on the menu, during the start sequence, in a pause
// and whenever game time does.
bool ChaseRuns() {
    if (Time::timeScale() == 0) return false;
    switch (Modules::statusGame) {
        case StatusGame::menu:
        case StatusGame::start:
        case StatusGame::pause:
            return false;
        default:
            return true;
    }
}

constexpr float kBlendRate = 20;

}  // namespace

HeroController* EnemyController::Hero() const {
    // The main character stands in while myHero is empty, for example before the first ReStart.
    if (HeroController* hero = myHero.get()) return hero;
    GameObject* main = Modules::mainCharacter.get();
    return main ? main->GetComponent<HeroController>() : nullptr;
}

void EnemyController::Awake() {
    if (aniEnemy && aniIdleStart) CallAniNew(aniIdleStart, StatusHero::idle, true, 1, 0, -1);
}

void EnemyController::ReStart(bool firstStart) {
    overGame = false;
    stepHero.clear();
    aniHero.clear();
    // The guard has to stand in his place before the offset to the hero is measured below.
    SetNearFarPoint(true);
    GameObject* main = Modules::mainCharacter.get();
    myHero = main ? main->GetComponent<HeroController>() : nullptr;
    if (HeroController* hero = myHero.get())
        detalPoint = hero->transform().position() - transform().position();
    if (!firstStart)
        CallAniNew(aniRun, StatusHero::run, true, 1, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

void EnemyController::SetNearFarPoint(bool newPointX) {
    const Vector3 p = transform().position();
    const HeroController* hero = Hero();
    // The same limit as in MoveNearFarFollow: below 2 is near, 2 and above is far.
    const bool near = Modules::distanceEnemy < 2;
    const Vector3 place{newPointX ? pointX : p.x, hero ? hero->transform().position().y : p.y,
                        near ? pointZNear : pointZFar};
    transform().SetPosition(place);
    // The blend target moves along with the guard; otherwise Update would pull him back towards
    // the old one.
    pointNewEnemy = place;
    if (near)
        ShowMesh();
    else
        HideMesh();
}

void EnemyController::ShowMesh() {
    // The bonus road is the hero's alone.
    if (Modules::useBonus) return;
    for (Transform* child : transform().children()) child->gameObject()->SetActive(true);
}

void EnemyController::HideMesh() {
    for (Transform* child : transform().children()) child->gameObject()->SetActive(false);
}

void EnemyController::FixedUpdate() {
    if (!ChaseRuns()) return;
    HeroController* hero = Hero();
    if (!hero) return;
    stepHero.push_back(hero->transform().position());
    aniHero.push_back(hero->statusHero);
    // With a delay of 10 the first nine steps only record. From the tenth on, each step adds one
    // sample and removes one, so the target is nine steps old.
    if (static_cast<int>(stepHero.size()) < timeDelayFollow) return;
    // If the hero stood at x 0 and the guard at x 1, detalPoint.x is -1, and a recorded hero x of
    // 3 gives a target of 4.
    Vector3 target = stepHero.front() - detalPoint;
    // After a crash the guard keeps to the lane the hero crashed in.
    if (Modules::statusGame == StatusGame::over) target.x = hero->GetOldPoint().x;
    pointNewEnemy = {target.x, target.y, transform().position().z};
    mesRunAniNow = aniHero.front();
    stepHero.erase(stepHero.begin());
    aniHero.erase(aniHero.begin());
}

void EnemyController::Update() {
    if (!ChaseRuns()) return;
    const StatusGame status = Modules::statusGame;
    // overGame lets the closing clip start once per run. While the hero is in another state it
    // stays false, and the next frame looks again.
    if ((status == StatusGame::over || status == StatusGame::stop) && !overGame) {
        if (const HeroController* hero = Hero()) {
            switch (hero->statusHero) {
                case StatusHero::fallC:
                    CallAniNew(aniAttack, StatusHero::fallC, false, 1, 0, -1);
                    overGame = true;
                    break;
                case StatusHero::fallB:
                case StatusHero::fallA:
                    CallAniNew(aniStan, hero->statusHero, false, 1, 0, -1);
                    overGame = true;
                    break;
                default:
                    break;
            }
        }
    }
    // Zero is passed over without being stored, so the next value is compared with the last one
    // acted on.
    if (Modules::distanceEnemy != oldDistanceEnemy && Modules::distanceEnemy != 0) {
        oldDistanceEnemy = Modules::distanceEnemy;
        MoveNearFarFollow();
    }
    RunMoveNearFarFollow();

    const Vector3 p = transform().position();
    // The cap keeps a long frame from overshooting: 0.02 s gives a factor of 0.4, and from 0.05 s
    // on it is 1. The z value is left to RunMoveNearFarFollow.
    const float t = std::min(1.0f, kBlendRate * Time::deltaTime());
    transform().SetPosition(Vector3::Lerp(p, {pointNewEnemy.x, pointNewEnemy.y, p.z}, t));

    if (mesRunAniNow != mesRunAniOld && status == StatusGame::play) {
        PlayAnimation();
        mesRunAniOld = mesRunAniNow;
    }
    ReturnRunBasic();
}

void EnemyController::MoveNearFarFollow() {
    // Fixed when the distance changes, so a later change of game speed does not affect a move
    // under way.
    speedMove = static_cast<float>(speedMoveNearFar) * Modules::speedGame;
    if (oldDistanceEnemy >= 2) {
        if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoFar, false);
        pointFinalMove = pointZFar;
        sightCheckMove = -1;
    } else {
        if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoNear, false);
        pointFinalMove = pointZNear;
        sightCheckMove = 1;
        // Shown before he sets off, so that the approach is seen.
        ShowMesh();
    }
    mesMoveNearFar = true;
}

void EnemyController::RunMoveNearFarFollow() {
    if (!mesMoveNearFar) return;
    const Vector3 p = transform().position();
    const Vector3 next =
        Vector3::MoveTowards(p, {p.x, p.y, pointFinalMove}, speedMove * Time::deltaTime());
    transform().SetPosition(next);
    // The sign tells the direction of travel, with far lying at the smaller z. Going from 0 to
    // -10, z -4 gives (-6) * (-1) = 6 and the move goes on; at -10 it gives 0 and ends.
    if ((pointFinalMove - next.z) * static_cast<float>(sightCheckMove) > 0) return;
    mesMoveNearFar = false;
    // Hiding waits for the arrival, so he is seen dropping back.
    if (oldDistanceEnemy == 2) HideMesh();
}

void EnemyController::PlayAnimation() {
    switch (mesRunAniNow) {
        case StatusHero::run:
            CallAniNew(aniRun, StatusHero::run, true, 1, Modules::moreSpeedAni,
                       Modules::maxSpeedAni);
            break;
        case StatusHero::jump:
            CallAniNew(aniJump, StatusHero::jump, false, 1, 0, -1);
            break;
        case StatusHero::fall:
            CallAniNew(aniFall, StatusHero::fall, false, 1, 0, -1);
            break;
        // Other states start no clip and leave the current one playing.
        default:
            break;
    }
}

void EnemyController::ReturnRunBasic() {
    if (Modules::statusGame == StatusGame::over) return;
    const Animation* player = aniEnemy.get();
    // A fall clip is left ended until the delayed state changes, while a jump that outlasts its
    // clip starts over.
    if (!player || player->isPlaying() || mesRunAniNow == StatusHero::fall) return;
    PlayAnimation();
}

void EnemyController::CallAniNew(const AnimationClipRef& aniClip, StatusHero typeAni, bool loopAni,
                                 float speedMore, float speedAdd, float maxSpeed) {
    Animation* player = aniEnemy.get();
    if (!player || !aniClip) return;
    mesRunAniNow = typeAni;
    float speed = numEditSpeed * speedMore + speedAdd;
    // A maxSpeed of -1 means no cap. With numEditSpeed 0.75, speedMore 1, speedAdd 0.5 and a cap
    // of 1, the sum 1.25 is cut to 1.
    if (maxSpeed != -1.0f) speed = std::min(speed, maxSpeed);
    player->PlayClip(aniClip, speed, loopAni);
}

float EnemyController::CallAniMenu(const AnimationClipRef& aniClip, float speedAni) {
    Animation* player = aniEnemy.get();
    if (!player || !aniClip || speedAni <= 0) return 0;
    AnimationState* state = player->state(aniClip->name());
    if (!state) {
        player->AddClip(aniClip);
        state = player->state(aniClip->name());
    }
    state->speed = speedAni;
    player->Play(aniClip->name());
    // A 3 s clip at speed 1.5 gives 2 s. mesRunAniNow is not touched on this path.
    return aniClip->length() / speedAni;
}

}  // namespace qv
