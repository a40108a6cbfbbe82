/*
 * Closing hides the dialog before game over is handled; a press on an inactive dialog does
 * nothing.
 */
#include "game/ui/MessageBonusFirst.h"

#include "engine/core/GameObject.h"
#include "game/state/Modules.h"
#include "game/ui/MessageBox.h"

namespace qv {

void MessageBonusFirst::ButtonCloseBox() {
    if (!gameObject()->activeInHierarchy()) return;
    dialog::Hide(gameObject());
    Modules::HandleGameOver();
    page::ButtonSound();
}

}  // namespace qv
