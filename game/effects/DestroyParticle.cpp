/*
 * Plays one sound, then books the object's destruction.
 */
#include "game/effects/DestroyParticle.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/state/Modules.h"

namespace qv {

void DestroyParticle::Awake() {
    if (!listSound.empty())
        sound =
            listSound[static_cast<size_t>(Random::ForLooks(0, static_cast<int>(listSound.size())))];
    Modules::PlayAudioClipFree(sound, sound && sound->name() == "EatCoin");
    if (timeMore < 0) return;
    float life = timeMore;
    if (const ParticleSystem* ps = GetComponent<ParticleSystem>()) life += ps->duration;
    // The wait is timeMore plus the particle system's duration: 0.5 and 2 give 2.5 seconds.
    // Without a particle system it is timeMore alone.
    world().Destroy(gameObject(), life);
}

}  // namespace qv
