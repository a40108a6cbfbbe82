/*
 * Switches its own object off when DisableObjects is called by name.
 */
#include "game/effects/DisableMe.h"

#include "engine/core/GameObject.h"

namespace qv {

void DisableMe::DisableObjects() {
    gameObject()->SetActive(false);
}

}  // namespace qv
