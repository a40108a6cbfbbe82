// The big two-line text over the run: the bonus road's announcement, or a
// race's win or loss, which the announcement never overwrites.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Gradient.h"
#include "game/localization/AllLanguages.h"
#include "game/state/Modules.h"

namespace qv {

namespace {

// Each part is optional: a line without a gradient or a label gets whatever else applies, and a
// language without a font of its own keeps the label's present one.
void SetLine(GameObject* line, const std::string& text, Color32 endColor) {
    if (!line) return;
    if (Gradient* g = line->GetComponent<Gradient>()) g->EndColor = endColor;
    if (Text* label = line->GetComponent<Text>()) {
        const int lang = Modules::indexLanguage;
        const auto& fonts = AllLanguages::listFontLangA;
        if (lang >= 0 && lang < static_cast<int>(fonts.size()) && fonts[lang])
            label->font = fonts[lang];
        label->text = text;
    }
}

GameObject* ChildAt(GameObject* parent, size_t index) {
    if (!parent) return nullptr;
    const auto& children = parent->transform().children();
    return index < children.size() ? children[index]->gameObject() : nullptr;
}

}  // namespace

void Modules::ShowMessageBonusRoad(int typeMessage) {
    GameObject* panel = panelTextEffectBonus;
    if (!panel) return;
    // A result holds only while the panel is active, and it also blocks a second result. Once the
    // panel is hidden, any message may take its place.
    if (panel->activeSelf() && (oldTypeMessage == 0 || oldTypeMessage == 1)) return;
    panel->SetActive(true);

    const int lang = indexLanguage;
    // Orange and the bonus road texts serve every type other than 0, a win in green, and 1, a loss
    // in red.
    Color32 color{255, 150, 0, 255};
    const TextTable *top = &AllLanguages::playBonus, *bottom = &AllLanguages::playRoad;
    if (typeMessage == 0) {
        color = {0, 255, 0, 255};
        top = &AllLanguages::playWinTop;
        bottom = &AllLanguages::playWinDown;
    } else if (typeMessage == 1) {
        color = {255, 0, 0, 255};
        top = &AllLanguages::playLoseTop;
        bottom = &AllLanguages::playLoseDown;
    }
    // Found by position, not name: the panel's second child holds the lines, top one first.
    // Reordering those children would send the texts elsewhere or drop them.
    GameObject* lines = ChildAt(panel, 1);
    SetLine(ChildAt(lines, 0), (*top)[lang], color);
    SetLine(ChildAt(lines, 1), (*bottom)[lang], color);

    if (Animator* a = panel->GetComponent<Animator>()) a->Play("TextEffectBonusRoadRun");
    oldTypeMessage = typeMessage;
}

}  // namespace qv
