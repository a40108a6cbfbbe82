/*
 * Restarts the left or right spark effect; an unset side does nothing.
 */
#include "game/hero/PlaySparksSkis.h"

namespace qv {

void PlaySparksSkis::PlayParticle(bool leftSide) {
    ParticleSystem* sparks = (leftSide ? parLeft : parRight).get();
    if (!sparks) return;
    sparks->Stop();
    sparks->Play();
}

}  // namespace qv
