/*
 * While startStatus is set, each physics step adds a small local Z turn.
 */
#include "game/effects/RotateZModels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace qv {

void RotateZModels::FixedUpdate() {
    if (!startStatus) return;
    Transform& t = transform();
    t.SetLocalRotation(t.localRotation() *
                       Quaternion::Euler({0, 0, speedRotate * Time::fixedDeltaTime()}));
}

// The turn gathered so far is dropped, so a restart begins from originAngle.
void RotateZModels::StopRotate() {
    startStatus = false;
    transform().SetRotation(Quaternion::Euler(originAngle));
}

}  // namespace qv
