// Which clip the hero plays: playback with the speed rule, the gates the moves
// ask, and the return to the run clip when a one-shot clip has ended.
#include <algorithm>

#include "engine/core/Random.h"
#include "game/hero/HeroController.h"
#include "game/state/Modules.h"

namespace qv {

namespace {
bool UseFlight() {
    return Modules::useJumper || Modules::useRocket || Modules::useCable;
}
// Both ends count. The test uses the enum's numbers, so the order of TypeAniRun matters: a value
// inserted inside a group changes what the gates below answer.
bool Between(TypeAniRun t, TypeAniRun lo, TypeAniRun hi) {
    return static_cast<int>(t) >= static_cast<int>(lo) &&
           static_cast<int>(t) <= static_cast<int>(hi);
}
}  // namespace

void HeroController::CallAniNew(const AnimationClipRef& aniClip, TypeAniRun typeAni, bool loopAni,
                                float speedMore, float speedAdd, float maxSpeed) {
    Animation* player = aniHero.get();
    // Without a player or clip mesAniRunNow stays as it was, so the gates go on judging by the
    // last clip that was started.
    if (!player || !aniClip) return;
    mesAniRunNow = typeAni;
    float speed = numSpeedAni * speedMore + speedAdd;
    // A cap of -1 means none. If numSpeedAni and speedMore are 1, speedAdd is 0.5 and the cap is
    // 1.2, the clip plays at 1.2.
    if (maxSpeed != -1.0f) speed = std::min(speed, maxSpeed);
    player->PlayClip(aniClip, speed, loopAni);
}

float HeroController::CallAniMenu(const AnimationClipRef& aniClip, float speedAni, bool loopAni) {
    Animation* player = aniHero.get();
    if (!player || !aniClip) return 0;
    AnimationState* state = player->state(aniClip->name());
    // A clip the player does not know yet is added on first use, since speed and wrap mode are set
    // on its state.
    if (!state) {
        player->AddClip(aniClip);
        state = player->state(aniClip->name());
    }
    state->speed = speedAni;
    state->wrapMode = loopAni ? WrapMode::Loop : WrapMode::Once;
    player->Play(aniClip->name());
    // The time of one pass, also for a looping clip; a speed of zero or less gives 0 instead of a
    // division.
    return speedAni > 0 ? aniClip->length() / speedAni : 0;
}

bool HeroController::CheckAniRunBasic() const {
    return Between(mesAniRunNow, TypeAniRun::runNormal, TypeAniRun::runJumper);
}

// False from jumpNormal to fallJumper: an automatic return must not end a jump or fall just
// because its clip has run out.
bool HeroController::CheckAniAllowReturnRun() const {
    return !Between(mesAniRunNow, TypeAniRun::jumpNormal, TypeAniRun::fallJumper);
}

bool HeroController::CheckAniAllowJump() const {
    return !Between(mesAniRunNow, TypeAniRun::jumpNormal, TypeAniRun::jumpSkisMagnetPower) &&
           !UseFlight();
}

bool HeroController::CheckAniAllowDown() const {
    return !UseFlight();
}

bool HeroController::CheckAniAllowSkis() const {
    return !Modules::useSkis && !UseFlight();
}

void HeroController::ReturnRunBasic() {
    const Animation* player = aniHero.get();
    // A missing player counts as stopped, so the game can still leave the balloon scene.
    const bool stopped = !player || !player->isPlaying();
    if (Modules::statusGame == StatusGame::flyScene && stopped) {
        if (mesAniRunNow == TypeAniRun::balloonDown) {
            SetReturnRunBasic(true);
            // The last check of this method sees the new status in the same call; once a run clip
            // has started, CheckAniRunBasic keeps it from returning a second time.
            Modules::statusGame = StatusGame::play;
        } else if (mesAniRunNow == TypeAniRun::balloonUp) {
            CallAniNew(aniDriver, TypeAniRun::balloonDriver, true, 1, 0, Modules::maxSpeedAni);
            FlyBalloon();
        }
    }
    if (Modules::statusGame == StatusGame::over && statusHero == StatusHero::fallB && stopped)
        ShowPanelCrack();
    // The run types are left out because they are already what this would return to.
    if (Modules::statusGame == StatusGame::play && !CheckAniRunBasic() && stopped)
        SetReturnRunBasic(true);
}

void HeroController::SetReturnRunBasic(bool autoReturn) {
    // A true result from ResetDown ends the call here, before the run clip or statusHero is
    // touched below.
    if (ResetDown(true, true)) return;
    if (overBonusRoad) return;
    // Only automatic returns ask the gate; a call with false can cut a jump or fall short.
    if (autoReturn && !CheckAniAllowReturnRun()) return;
    if (mesAniRunNow == TypeAniRun::callSkis) {
        // The step onto the board has ended: ride on, without replaying a queued move.
        if (typeAniRun == TypeAniRun::runSkisMagnet)
            CallAniNew(aniRunSkisMagnet, TypeAniRun::runSkisMagnet, true, 1, Modules::moreSpeedAni,
                       Modules::maxSpeedAni);
        else if (typeAniRun == TypeAniRun::runSkis)
            CallAniNew(aniRunSkis, TypeAniRun::runSkis, true, 1, Modules::moreSpeedAni,
                       Modules::maxSpeedAni);
        RemoveSpeedSlow();
        statusHero = StatusHero::run;
        return;
    }
    // A family without a run clip keeps the current one, yet the state still becomes run and
    // AutoControlLast is still called.
    if (const AnimationClipRef* run = RunClipOf(typeAniRun)) {
        CallAniNew(*run, typeAniRun, true, 1, Modules::moreSpeedAni, Modules::maxSpeedAni);
        const bool board =
            typeAniRun == TypeAniRun::runSkis || typeAniRun == TypeAniRun::runSkisMagnet;
        if (board)
            if (GameObject* hidden = skisHide.get()) hidden->SetActive(true);
    }
    statusHero = StatusHero::run;
    // Comes last, so that a state set in there is not overwritten with run.
    AutoControlLast();
}

void HeroController::SetAniFalling() {
    switch (typeAniRun) {
        case TypeAniRun::runNormal:
            CallAniNew(aniFallNormal, TypeAniRun::fallNormal, false, 1, 0, -1);
            break;
        case TypeAniRun::runMagnet:
            CallAniNew(aniFallMagnet, TypeAniRun::fallMagnet, false, 1, 0, -1);
            break;
        case TypeAniRun::runSkis:
            CallAniNew(aniFallSkis, TypeAniRun::fallSkis, false, 1, 0, -1);
            break;
        case TypeAniRun::runSkisMagnet:
            CallAniNew(aniFallSkisMagnet, TypeAniRun::fallSkisMagnet, false, 1, 0, -1);
            break;
        default:
            break;
    }
    // Set for the flight families too, although they have no fall clip here and keep the one that
    // is playing.
    statusHero = StatusHero::fall;
}

// Works out the run family from the two flags alone, replacing a flight family as well: useSkis
// without useMagnet gives runSkis. It starts no clip; SetAniFalling and SetReturnRunBasic read the
// family later.
void HeroController::SetAniAfterFall() {
    if (Modules::useSkis && Modules::useMagnet)
        typeAniRun = TypeAniRun::runSkisMagnet;
    else if (Modules::useSkis)
        typeAniRun = TypeAniRun::runSkis;
    else if (Modules::useMagnet)
        typeAniRun = TypeAniRun::runMagnet;
    else
        typeAniRun = TypeAniRun::runNormal;
}

// Points at the controller's own member, so a null result means that the family has no run clip,
// while an unset clip still gives a pointer and is turned away by CallAniNew.
const AnimationClipRef* HeroController::RunClipOf(TypeAniRun family) const {
    switch (family) {
        case TypeAniRun::runNormal:
            return &aniRunNormal;
        case TypeAniRun::runMagnet:
            return &aniRunMagnet;
        case TypeAniRun::runSkis:
            return &aniRunSkis;
        case TypeAniRun::runSkisMagnet:
            return &aniRunSkisMagnet;
        case TypeAniRun::runRocket:
            return &aniRunRocket;
        case TypeAniRun::runRocketMagnet:
            return &aniRunRocketMagnet;
        case TypeAniRun::runCable:
            return &aniRunCable;
        case TypeAniRun::runCableMagnet:
            return &aniRunCableMagnet;
        case TypeAniRun::runJumper:
            return &aniRunJumper;
        default:
            return nullptr;
    }
}

const AnimationClipRef& HeroController::PickClip(const ClipList& list) const {
    // Static, so that the reference returned for an empty list stays valid; CallAniNew ignores
    // such an unset clip.
    static const AnimationClipRef none;
    if (list.empty()) return none;
    // The upper bound is excluded: three clips give an index from 0 to 2. The result refers into
    // the list and holds only while the list is unchanged.
    return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace qv
