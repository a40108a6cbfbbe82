/*
 * Sends the row's language index to the dialog by method name.
 */
#include "game/localization/ButtonLanguage.h"

namespace qv {

void ButtonLanguage::ClickButton() {
    if (GameObject* box = listLanguageBox.get()) box->SendMessage("ChangeLanguage", indexLang);
}

}  // namespace qv
