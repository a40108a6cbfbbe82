/*
 * Declares a component that holds the box's three labels and exposes its opening and its two
 * buttons as methods callable by name.
 */
#pragma once
// The share box: sharing the game unlocks the reward character once.
#include "engine/core/Component.h"

namespace qv {

class Text;

class MessageShareFB : public Component {
    QV_COMPONENT(MessageShareFB)
public:
    // Set through Reflect; a label left unset is skipped when the texts are filled in.
    Ref<Text> textTitle, textNote, textButton;

    template <class V>
    void Reflect(V& v) {
        v("textTitle", textTitle)("textNote", textNote)("textButton", textButton);
    }
    // Registered under the same names as the methods; renaming one here breaks callers that use
    // the string.
    static void RegisterMethods(MethodRegistry<MessageShareFB>& r) {
        r.Add("StartShowMessage", &MessageShareFB::StartShowMessage)
            .Add("ButtonCloseClick", &MessageShareFB::ButtonCloseClick)
            .Add("ButtonShareClick", &MessageShareFB::ButtonShareClick);
    }
    void StartShowMessage();
    void ButtonCloseClick();
    void ButtonShareClick();
};

}  // namespace qv
