/*
 * Keeps the widgets and the colour pairs that Apply picks from, along with the last state asked
 * for.
 */
#pragma once
// The enabled and disabled looks of a button: background, label and icon
// colours, and whether the button takes presses.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qv {

class Text;
class UIImage;

class ButtonStatus : public Component {
    QV_COMPONENT(ButtonStatus)
public:
    Ref<UIImage> myBackground;
    Ref<Text> myText;
    Ref<UIImage> myIcon;
    Color enableColorBackground{1, 1, 1, 1};
    Color disableColorBackground{0.55f, 0.55f, 0.6f, 1};
    // The text colours also tint the icon; there is no separate icon colour.
    Color enableColorText{1, 1, 1, 1};
    Color disableColorText{0.8f, 0.8f, 0.82f, 1};

    template <class V>
    void Reflect(V& v) {
        v("myBackground", myBackground)("myText", myText)("myIcon", myIcon)("enableColorBackground",
                                                                            enableColorBackground)(
            "disableColorBackground", disableColorBackground)("enableColorText", enableColorText)(
            "disableColorText", disableColorText);
    }
    static void RegisterMethods(MethodRegistry<ButtonStatus>& r) {
        r.Add("Enable", &ButtonStatus::Enable).Add("Disable", &ButtonStatus::Disable);
    }

    void Enable();
    void Disable();
    // Answers from the last Enable or Disable call, not from the Button, so a change made directly
    // to the Button's interactable flag does not show here.
    bool isEnabled() const { return enabledLook_; }

private:
    void Apply(bool on);
    // Starts true before anything has been applied: the widgets keep their own colours until the
    // first call.
    bool enabledLook_ = true;
};

}  // namespace qv
