/*
 * Multiplies a small Z turn onto the local rotation; at speed 100 and a 0.02 second step, that is
 * 2 degrees.
 */
#include "game/effects/RotateQuads.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace qv {

void RotateQuads::FixedUpdate() {
    Transform& t = transform();
    t.SetLocalRotation(t.localRotation() *
                       Quaternion::Euler({0, 0, speedRotate * Time::fixedDeltaTime()}));
}

}  // namespace qv
