/*
 * Applies one on or off state to a button's colours and input together: Enable and Disable both go
 * through Apply, which skips parts that are not set.
 */
#include "game/ui/ButtonStatus.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"

namespace qv {

void ButtonStatus::Enable() {
    Apply(true);
}

void ButtonStatus::Disable() {
    Apply(false);
}

void ButtonStatus::Apply(bool on) {
    // Recorded even when no widget is set, so isEnabled follows the calls.
    enabledLook_ = on;
    if (UIImage* background = myBackground.get())
        background->color = on ? enableColorBackground : disableColorBackground;
    const Color ink = on ? enableColorText : disableColorText;
    if (Text* label = myText.get()) label->color = ink;
    if (UIImage* icon = myIcon.get()) icon->color = ink;
    if (Button* button = GetComponent<Button>()) button->interactable = on;
}

}  // namespace qv
