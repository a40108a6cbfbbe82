// The tutorial run: the four moves, in order, step the prompt along.
#include "engine/ui/Graphic.h"
#include "game/hero/HeroController.h"
#include "game/localization/AllLanguages.h"
#include "game/state/Modules.h"

namespace qv {

namespace {
// Holds the table, not a finished string, so the language is looked up when the prompt is written.
// The angles are unused when showArrow is false.
struct GuideStep {
    const TextTable* text;
    Vector3 arrow;
    bool showArrow;
};

// Indexed by the step that the move completes (0 left, 1 right, 2 up, 3 down).
GuideStep NextPrompt(int doneStep) {
    switch (doneStep) {
        case 0:
            return {&AllLanguages::playSwipeRight, {0, 0, 180}, true};
        case 1:
            return {&AllLanguages::playSwipeUp, {0, 0, 270}, true};
        case 2:
            return {&AllLanguages::playSwipeDown, {0, 0, 90}, true};
        default:
            return {&AllLanguages::playUseHoverboard, {}, false};
    }
}
}  // namespace

// Only the move that matches the current step counts. At stepGuide 1 a call with 0 or 2 changes
// nothing, while a call with 1 raises the step to 2 and shows the swipe-up text with the arrow at
// 270 degrees.
void HeroController::AdvanceGuide(int fromStep) {
    if (Modules::gameGuide != "YES" || Modules::stepGuide != fromStep) return;
    // Raised before the panel is looked up, so the tutorial advances even when there is no panel
    // to update.
    Modules::stepGuide += 1;
    GameObject* panel = Modules::panelGameGuide.get();
    if (!panel) return;
    const GuideStep next = NextPrompt(fromStep);
    if (GameObject* textObject = Modules::GetChildObject(panel, "TextGuide"))
        if (Text* text = textObject->GetComponent<Text>())
            text->text = (*next.text)[Modules::indexLanguage];
    if (GameObject* arrow = Modules::GetChildObject(panel, "ArrowGuide")) {
        if (next.showArrow)
            arrow->transform().SetLocalEulerAngles(next.arrow);
        else
            arrow->SetActive(false);
    }
}

}  // namespace qv
