/*
 * Handles a press on a shop row's buy button. The price is checked against the coins first; then
 * code 3 pays and opens a box page, while other codes raise an owned count up to its limit. Coins
 * and count are saved as they change. A refusal goes through ShowMessage, which borrows the note
 * line until ReturnValueTotal restores it.
 */
#include "game/ui/ButtonBuyItem.h"

#include <string>

#include "engine/ui/Graphic.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/online/PageSteps.h"
#include "game/state/Modules.h"
#include "game/ui/BuyItemController.h"

namespace qv {

void ButtonBuyItem::RegisterMethods(MethodRegistry<ButtonBuyItem>& r) {
    r.Add("ButtonClick", &ButtonBuyItem::ButtonClick)
        .Add("ReturnValueTotal", &ButtonBuyItem::ReturnValueTotal);
}

void ButtonBuyItem::Awake() {
    // Taken before ShowMessage can recolour the note, as ReturnValueTotal puts this colour back.
    if (Text* note = textNote.get()) originColorNote = note->color;
}

void ButtonBuyItem::ButtonClick() {
    Text* note = textNote.get();
    if (note) LabelFonts::SetFontB(note, note->text);
    page::ButtonSound();
    const int lang = Modules::indexLanguage;
    const int price = Modules::IntParseFast(textCost ? textCost->text : std::string());
    // An exact amount is enough: 100 coins buy a price of 100 and leave 0.
    if (price > Modules::totalCoin) {
        ShowMessage(AllLanguages::shopNotEnough[lang]);
        return;
    }
    if (codeItem == 3) {
        Modules::totalCoin -= price;
        Modules::SaveCoin();
        if (Text* coins = textCoin.get()) coins->text = std::to_string(Modules::totalCoin);
        // The box is opened at once; its page comes back here when done.
        Modules::nextPageOpenBox = "ShopItems";
        page::SetShown(Modules::containOpenBox, true);
        page::SetShown(Modules::containShopItem, false);
        if (GameObject* box = page::PageObject(Modules::containOpenBox, "MainCamera"))
            box->SendMessage("CallStart");
        return;
    }
    int* count = BuyItemController::Count(codeItem);
    // A code without a counter ends here, before coins are taken.
    if (!count) return;
    if (*count >= BuyItemController::Limit(codeItem)) {
        ShowMessage(AllLanguages::shopMaxNumber[lang]);
        return;
    }
    *count += 1;
    Modules::totalCoin -= price;
    Modules::SaveCoin();
    if (Text* coins = textCoin.get()) coins->text = std::to_string(Modules::totalCoin);
    BuyItemController::SaveCount(codeItem);
    if (note) note->text = BuyItemController::TotalText(codeItem);
}

void ButtonBuyItem::ShowMessage(const std::string& text) {
    if (Text* note = textNote.get()) {
        note->text = text;
        note->color = colorNotCoin;
    }
    // A second refusal restarts the second instead of being cut short by the first one's timer.
    CancelInvoke("ReturnValueTotal");
    Invoke("ReturnValueTotal", 1.0f);
}

void ButtonBuyItem::ReturnValueTotal() {
    Text* note = textNote.get();
    if (!note) return;
    note->text = BuyItemController::TotalText(codeItem);
    note->color = originColorNote;
}

}  // namespace qv
