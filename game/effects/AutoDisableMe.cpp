/*
 * Each physics step looks at the image and switches this object off once it has a sprite.
 */
#include "game/effects/AutoDisableMe.h"

#include "engine/core/GameObject.h"

namespace qv {

void AutoDisableMe::FixedUpdate() {
    if (const UIImage* image = imageCheck.get(); image && image->sprite)
        gameObject()->SetActive(false);
}

}  // namespace qv
