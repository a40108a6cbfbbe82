/*
 * Retries the continue through Modules::HandleReborn or ends the run through
 * MessageSaveMe::EndRun, hiding the dialog either way.
 */
#include "game/ui/MessageBuyKeys.h"

#include "engine/core/GameObject.h"
#include "game/state/Modules.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageSaveMe.h"
#include "game/ui/PageMainGame.h"

namespace qv {

void MessageBuyKeys::StartShowMessage() {
    if (PageMainGame* page = PageMainGame::Find()) {
        page->UpdateNeedKeys(MessageSaveMe::CostReborn());
        page->UpdateKeys();
    }
}

void MessageBuyKeys::ButtonApply() {
    // Hiding makes the object inactive, so a second press cannot retry the continue or end the run
    // twice.
    if (!gameObject()->activeInHierarchy()) return;
    if (Modules::HandleReborn()) {
        dialog::Hide(gameObject());
        return;
    }
    MessageSaveMe::EndRun();
    page::ButtonSound();
    dialog::Hide(gameObject());
}

void MessageBuyKeys::ButtonCancel() {
    if (!gameObject()->activeInHierarchy()) return;
    MessageSaveMe::EndRun();
    dialog::Hide(gameObject());
    page::ButtonSound();
}

}  // namespace qv
