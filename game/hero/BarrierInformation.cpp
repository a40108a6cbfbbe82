/*
 * Defaults parentBarrier to the collider's own object when it is unset.
 */
#include "game/hero/BarrierInformation.h"

namespace qv {

void BarrierInformation::Awake() {
    if (!parentBarrier) parentBarrier = gameObject();
}

}  // namespace qv
