/*
 * Sells one upgrade level per click, taking the price from the cost label. A click either pays,
 * saves and reloads the row, or passes a reason to ShowError. ShowError swaps the level bar for
 * the note and schedules ReturnValueTotal, which swaps them back. Awake has to run before the
 * first error, because it captures the note colour that is restored later.
 */
#include "game/ui/ButtonUpgradesItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/online/PageSteps.h"
#include "game/state/Modules.h"
#include "game/ui/UpgradesController.h"

namespace qv {

void ButtonUpgradesItem::RegisterMethods(MethodRegistry<ButtonUpgradesItem>& r) {
    r.Add("ButtonClick", &ButtonUpgradesItem::ButtonClick)
        .Add("ShowError", &ButtonUpgradesItem::ShowError)
        .Add("ReturnValueTotal", &ButtonUpgradesItem::ReturnValueTotal);
}

void ButtonUpgradesItem::Awake() {
    if (Text* note = textNote.get()) originColorNote = note->color;
}

void ButtonUpgradesItem::ButtonClick() {
    if (Text* note = textNote.get()) LabelFonts::SetFontB(note, note->text);
    page::ButtonSound();
    const int lang = Modules::indexLanguage;
    const int price = Modules::IntParseFast(textCost ? textCost->text : std::string());
    int* level = UpgradesController::Level(codeItem);
    // Not enough coins is told first, even at the top level.
    if (price > Modules::totalCoin) {
        ShowError(AllLanguages::shopNotEnough[lang]);
        return;
    }
    // A code without a level counter is refused like a full one. If the maximum were 6, level 5
    // could still be bought and level 6 could not.
    if (!level || *level >= Modules::maxLevelItem) {
        ShowError(AllLanguages::shopMaxLevel[lang]);
        return;
    }
    *level += 1;
    Modules::totalCoin -= price;
    Modules::SaveCoin();
    if (Text* coins = textCoin.get()) coins->text = std::to_string(Modules::totalCoin);
    UpgradesController::SaveLevel(codeItem);
    // Either parent may be missing; the purchase then stands, but the row is not reloaded.
    Transform* row = transform().parent() ? transform().parent()->parent() : nullptr;
    if (UpgradesController* upgrades =
            row ? row->gameObject()->GetComponent<UpgradesController>() : nullptr)
        upgrades->LoadDataNow();
}

void ButtonUpgradesItem::ShowError(const std::string& errorData) {
    page::SetShown(progressBox.get(), false);
    if (Text* note = textNote.get()) {
        note->gameObject()->SetActive(true);
        note->text = errorData;
        note->color = colorError;
    }
    // Drops the timer of an earlier refusal, which would otherwise clear this message before its
    // second is over.
    CancelInvoke("ReturnValueTotal");
    Invoke("ReturnValueTotal", 1.0f);
}

void ButtonUpgradesItem::ReturnValueTotal() {
    page::SetShown(progressBox.get(), true);
    if (Text* note = textNote.get()) {
        note->text.clear();
        note->color = originColorNote;
        note->gameObject()->SetActive(false);
    }
}

}  // namespace qv
