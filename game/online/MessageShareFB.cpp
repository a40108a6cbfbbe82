/*
 * Fills the share box in the current language and hands the share itself to Modules, which also
 * gives the reward.
 */
#include "game/online/MessageShareFB.h"

#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/online/PageSteps.h"
#include "game/state/Modules.h"

namespace qv {

void MessageShareFB::StartShowMessage() {
    const int lang = Modules::indexLanguage;
    LabelFonts::SetFontA(textTitle.get(), AllLanguages::menuShare[lang]);
    LabelFonts::SetFontB(textNote.get(), AllLanguages::menuNoteShare[lang]);
    LabelFonts::SetFontA(textButton.get(), AllLanguages::menuButtonShare[lang]);
}

void MessageShareFB::ButtonCloseClick() {
    page::CloseDialog(gameObject());
    page::ButtonSound();
}

void MessageShareFB::ButtonShareClick() {
    // Returns without waiting for the share's outcome, so the box closes whether or not anything
    // was shared.
    Modules::ClickShareFB();
    ButtonCloseClick();
}

}  // namespace qv
