#pragma once
// The rating prompt: opens the game's store page once and is not proposed again.
#include "engine/core/Component.h"

namespace qv {

class Text;

class MessageRate : public Component {
    QV_COMPONENT(MessageRate)
public:
    Ref<Text> textTitle, textNote, textButton;

    template <class V>
    void Reflect(V& v) {
        v("textTitle", textTitle)("textNote", textNote)("textButton", textButton);
    }
    static void RegisterMethods(MethodRegistry<MessageRate>& r) {
        r.Add("StartShowMessage", &MessageRate::StartShowMessage)
            .Add("ButtonRateClick", &MessageRate::ButtonRateClick)
            .Add("ButtonCloseClick", &MessageRate::ButtonCloseClick);
    }
    void StartShowMessage();
    void ButtonRateClick();
    void ButtonCloseClick();
};

}  // namespace qv
