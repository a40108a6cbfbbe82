#pragma once
// Not enough keys for the continue: shows what is needed and owned, lets the
// player try again or give up the run.
#include "engine/core/Component.h"

namespace qv {

class MessageBuyKeys : public Component {
    QV_COMPONENT(MessageBuyKeys)
public:
    static void RegisterMethods(MethodRegistry<MessageBuyKeys>& r) {
        r.Add("StartShowMessage", &MessageBuyKeys::StartShowMessage)
            .Add("ButtonApply", &MessageBuyKeys::ButtonApply)
            .Add("ButtonCancel", &MessageBuyKeys::ButtonCancel);
    }
    void StartShowMessage();
    void ButtonApply();
    void ButtonCancel();
};

}  // namespace qv
