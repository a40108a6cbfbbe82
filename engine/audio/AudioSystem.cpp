/*
 * Advances the mixer at frame start by the world's unscaled time step.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/World.h"

namespace qv {

void AudioSystem::FrameStart(World& world) {
    mixer_->Advance(world.time().unscaledDeltaTime);
}

}  // namespace qv
