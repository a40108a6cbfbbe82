/*
 * Fills the rating prompt's labels in the current language and answers its two buttons. Both close
 * the dialog with a click sound, but the rate button first opens the store address and records the
 * click.
 */
#include "game/ui/MessageRate.h"

#include "engine/platform/Application.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/state/Modules.h"
#include "game/ui/MessageBox.h"

namespace qv {

void MessageRate::StartShowMessage() {
    const int lang = Modules::indexLanguage;
    LabelFonts::SetFontA(textTitle.get(), AllLanguages::menuRate[lang]);
    LabelFonts::SetFontB(textNote.get(), AllLanguages::menuNoteRate[lang]);
    LabelFonts::SetFontA(textButton.get(), AllLanguages::menuButtonRate[lang]);
}

void MessageRate::ButtonRateClick() {
    Application::OpenURL(Modules::linkChange + Modules::linkStoreGame);
    // Raised before SaveRateGame, so the save runs with the new value in place.
    Modules::clickRate = 1;
    Modules::SaveRateGame();
    page::CloseDialog(gameObject());
    page::ButtonSound();
}

void MessageRate::ButtonCloseClick() {
    page::CloseDialog(gameObject());
    page::ButtonSound();
}

}  // namespace qv
