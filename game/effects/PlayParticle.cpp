/*
 * Play starts the sound and the particle systems found on direct children; deeper ones are not
 * looked up here.
 */
#include "game/effects/PlayParticle.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "game/state/Modules.h"

namespace qv {

void PlayParticle::Play(bool isCoins) {
    Modules::PlayAudioClipFree(audioPlay, isCoins);
    for (Transform* child : transform().children())
        if (ParticleSystem* system = child->gameObject()->GetComponent<ParticleSystem>())
            system->Play();
}

// Only the first child answers, so this can be false while later children still play, and it is
// false when that child has no particle system.
bool PlayParticle::IsPlay() const {
    const Transform* first = transform().GetChild(0);
    const ParticleSystem* system =
        first ? first->gameObject()->GetComponent<ParticleSystem>() : nullptr;
    return system && system->isPlaying();
}

}  // namespace qv
