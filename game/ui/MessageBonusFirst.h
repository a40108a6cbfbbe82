#pragma once
// The first-play bonus dialog, shown once at the end of the first run that
// the player does not continue.
#include "engine/core/Component.h"

namespace qv {

class MessageBonusFirst : public Component {
    QV_COMPONENT(MessageBonusFirst)
public:
    static void RegisterMethods(MethodRegistry<MessageBonusFirst>& r) {
        r.Add("ButtonCloseBox", &MessageBonusFirst::ButtonCloseBox);
    }
    void ButtonCloseBox();
};

}  // namespace qv
