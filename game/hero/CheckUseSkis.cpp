/*
 * Each physics step shows the back board if the bone has no child and totalSkis is above zero, and
 * hides it otherwise.
 */
#include "game/hero/CheckUseSkis.h"

#include "game/state/Modules.h"

namespace qv {

void CheckUseSkis::FixedUpdate() {
    GameObject* back = meshShowSkis.get();
    if (!back) return;
    const GameObject* bone = boneControllSkis.get();
    const bool riding = bone && bone->transform().childCount() > 0;
    const bool show = !riding && Modules::totalSkis > 0;
    if (back->activeSelf() != show) back->SetActive(show);
}

}  // namespace qv
