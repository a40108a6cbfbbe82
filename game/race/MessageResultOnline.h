#pragma once
// The race result dialog: its okay button banks the run and goes back to the menu.
#include "engine/core/Component.h"

namespace qv {

class Text;

class MessageResultOnline : public Component {
    QV_COMPONENT(MessageResultOnline)
public:
    Ref<Text> textButOkay;

    template <class V>
    void Reflect(V& v) {
        v("textButOkay", textButOkay);
    }
    static void RegisterMethods(MethodRegistry<MessageResultOnline>& r) {
        r.Add("ShowMessageBox", &MessageResultOnline::ShowMessageBox)
            .Add("UpdateLanguages", &MessageResultOnline::UpdateLanguages)
            .Add("ButtonOkayClick", &MessageResultOnline::ButtonOkayClick);
    }
    void Update() override;
    void ShowMessageBox();
    void UpdateLanguages() { ShowMessageBox(); }
    void ButtonOkayClick();
};

}  // namespace qv
