/*
 * Sets _Rotation from total time, not by adding steps, so the angle does not depend on the frame
 * rate.
 */
#include "game/effects/RotateSkyBox.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "game/state/Modules.h"

namespace qv {

void RotateSkyBox::Update() {
    if (Modules::reducedEffect > 1 || !myMatSky) return;
    myMatSky->SetFloat("_Rotation", Time::time() * speed);
}

}  // namespace qv
