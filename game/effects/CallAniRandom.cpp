/*
 * PlayAnimation books its own next call whether or not it fired the trigger, so a figure whose
 * menu is hidden just misses a turn and tries again after another random wait.
 */
#include "game/effects/CallAniRandom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/state/Modules.h"

namespace qv {

void CallAniRandom::Awake() {
    Invoke("PlayAnimation", Random::ForLooks(timeRandom.x, timeRandom.y));
}

void CallAniRandom::PlayAnimation() {
    const Transform* parent = transform().parent();
    const GameObject* menu = Modules::containMainGame;
    if (gameObject()->activeSelf() && parent && parent->gameObject()->activeSelf() && menu &&
        menu->activeSelf())
        if (Animator* a = myAnimator.get()) a->SetTrigger(nameTrigger);
    Invoke("PlayAnimation", Random::ForLooks(timeRandom.x, timeRandom.y));
}

}  // namespace qv
