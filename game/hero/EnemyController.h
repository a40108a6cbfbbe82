#pragma once
// The guard who chases the hero. He runs the hero's recorded path a few
// physics steps late, comes up close and loud after a stumble and drops back
// out of sight when the hero gets away, mirrors the hero's running, jumps and
// falls with his own clips, and is stunned or grabs the hero when the run ends.
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/hero/StatusHero.h"

namespace qv {

class HeroController;

class EnemyController : public Component {
    QV_COMPONENT(EnemyController)
public:
    Ref<Animation> aniEnemy;
    AnimationClipRef aniRun, aniJump, aniFall, aniStan, aniAttack, aniIdleStart;
    float numEditSpeed = 0.75f;
    StatusHero mesRunAniNow = StatusHero::run;
    StatusHero mesRunAniOld = StatusHero::run;
    Vector3 detalPoint;
    int timeDelayFollow = 10;
    bool playAudio = true;
    std::vector<Vector3> stepHero;
    std::vector<StatusHero> aniHero;
    int speedMoveNearFar = 15;
    float pointZNear = 0;
    float pointZFar = 0;
    float pointX = 0;
    int oldDistanceEnemy = 1;
    bool mesMoveNearFar = false;
    bool overGame = false;
    Ref<HeroController> myHero;
    Vector3 pointNewEnemy;
    float speedMove = 1;
    float pointFinalMove = 1;
    int sightCheckMove = 1;

    template <class V>
    void Reflect(V& v) {
        v("aniEnemy", aniEnemy)("numEditSpeed", numEditSpeed)("mesRunAniNow", mesRunAniNow)(
            "mesRunAniOld", mesRunAniOld)("detalPoint", detalPoint)(
            "timeDelayFollow", timeDelayFollow)("playAudio", playAudio)("stepHero", stepHero)(
            "aniHero", aniHero)("speedMoveNearFar", speedMoveNearFar)("pointZNear", pointZNear)(
            "pointZFar", pointZFar)("pointX", pointX)("oldDistanceEnemy", oldDistanceEnemy)(
            "mesMoveNearFar", mesMoveNearFar)("overGame", overGame)("myHero", myHero)(
            "pointNewEnemy", pointNewEnemy)("speedMove", speedMove)(
            "pointFinalMove", pointFinalMove)("sightCheckMove", sightCheckMove);
    }
    static void RegisterMethods(MethodRegistry<EnemyController>& r) {
        r.Add("ReStart", &EnemyController::ReStart)
            .Add("SetNearFarPoint", &EnemyController::SetNearFarPoint)
            .Add("ShowMesh", &EnemyController::ShowMesh)
            .Add("HideMesh", &EnemyController::HideMesh);
    }

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

    // A run starts or continues: the path is forgotten and the guard takes his place.
    void ReStart(bool firstStart);
    // Near (shown) or far (hidden) behind the hero, by Modules::distanceEnemy.
    void SetNearFarPoint(bool newPointX);
    void ShowMesh();
    void HideMesh();
    void CallAniNew(const AnimationClipRef& aniClip, StatusHero typeAni, bool loopAni,
                    float speedMore, float speedAdd, float maxSpeed);
    // Plays a menu clip; its length at that speed, 0 without player or clip.
    float CallAniMenu(const AnimationClipRef& aniClip, float speedAni);

    void MoveNearFarFollow();
    void RunMoveNearFarFollow();
    void PlayAnimation();
    void ReturnRunBasic();

private:
    HeroController* Hero() const;
};

}  // namespace qv
