/*
 * Lets the animations switch their dialog off and play its sound, which needs a clip and a volume
 * above zero.
 */
#include "game/ui/DeactiveMessageBox.h"

#include "engine/core/GameObject.h"
#include "game/state/Modules.h"

namespace qv {

void DeactiveMessageBox::DeactiveBox() {
    gameObject()->SetActive(false);
}

void DeactiveMessageBox::PlayAudioShow() {
    if (Modules::audioShowMessage && Modules::volumeAction > 0)
        Modules::PlayAudioClipFree(Modules::audioShowMessage, false);
}

}  // namespace qv
