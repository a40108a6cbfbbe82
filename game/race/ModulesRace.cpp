// The race result's text effect, a shared operation of the hub.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/state/Modules.h"

namespace qv {

namespace {

// Null when the parent, the child or its Text is missing, so a label can be absent.
Text* TextAt(Transform* parent, int index) {
    Transform* t = parent ? parent->GetChild(index) : nullptr;
    return t ? t->gameObject()->GetComponent<Text>() : nullptr;
}

}  // namespace

// Shows the result effect: type 0 is a win in green, type 1 a loss in red, and other types keep
// the label's own text and colour.
void Modules::ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus) {
    GameObject* effect = panelTextEffectWinLose.get();
    if (!effect) return;
    effect->SetActive(true);
    // The panel's second child must hold the labels in this order: result, bonus title, bonus
    // amount.
    Transform* texts = effect->transform().GetChild(1);
    Text* a = TextAt(texts, 0);
    Text* b = TextAt(texts, 1);
    Text* c = TextAt(texts, 2);
    const int lang = indexLanguage;
    if (a && (typeMessage == 0 || typeMessage == 1)) {
        // The label's gradient runs from its own colour to the result's.
        a->color = typeMessage == 1 ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1};
        LabelFonts::SetFontA(
            a, typeMessage == 1 ? AllLanguages::playYouLose[lang] : AllLanguages::playYouWin[lang]);
    } else if (a) {
        LabelFonts::SetFontA(a, a->text);
    }
    // Both bonus labels need an amount of at least 1 and a title; 50 coins with an empty title
    // show neither.
    const bool bonus = valueBonus >= 1 && !textTitle.empty();
    // Also switches the labels off, since an earlier result may have left them on.
    for (Text* t : {b, c})
        if (t) t->gameObject()->SetActive(bonus);
    if (bonus) {
        LabelFonts::SetFontA(b, textTitle);
        // Paid already, together with the milestone (RunEffectViewEnemy::StartView).
        LabelFonts::SetFontA(
            c, "+" + std::to_string(valueBonus) + " " + AllLanguages::playCoins[lang]);
    }
    // Played last, once texts and colours are set.
    if (Animator* animator = effect->GetComponent<Animator>())
        animator->Play("TextEffectWinLoseRun");
}

}  // namespace qv
