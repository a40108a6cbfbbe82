/*
 * Each enable plays the shared audioBonusText clip without the coin flag.
 */
#include "game/effects/PlayAudioOnEnable.h"

#include "game/state/Modules.h"

namespace qv {

void PlayAudioOnEnable::OnEnable() {
    Modules::PlayAudioClipFree(Modules::audioBonusText, false);
}

}  // namespace qv
