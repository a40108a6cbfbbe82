/*
 * Awake either opens the panel and schedules its removal, or leaves it untouched until CallClose.
 */
#include "game/effects/RunEffectPanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace qv {

void RunEffectPanel::Awake() {
    if (!startOpen) return;
    if (auto* animator = GetComponent<Animator>()) animator->SetTrigger("TriOpen");
    world().Destroy(gameObject(), timeRun);
}

// Only fires the trigger; the object is not destroyed here.
void RunEffectPanel::CallClose() {
    if (auto* animator = GetComponent<Animator>()) animator->SetTrigger("TriClose");
}

}  // namespace qv
