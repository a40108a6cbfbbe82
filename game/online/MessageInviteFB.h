#pragma once
// The invitation box: an app request to friends, paid with coins per invited
// friend up to the day's allowance.
#include <string>

#include "engine/core/Component.h"

namespace qv {

class Text;

class MessageInviteFB : public Component {
    QV_COMPONENT(MessageInviteFB)
public:
    Ref<Text> textTitle, textNote, textButton;

    template <class V>
    void Reflect(V& v) {
        v("textTitle", textTitle)("textNote", textNote)("textButton", textButton);
    }
    static void RegisterMethods(MethodRegistry<MessageInviteFB>& r) {
        r.Add("StartShowMessage", &MessageInviteFB::StartShowMessage)
            .Add("ButtonCloseClick", &MessageInviteFB::ButtonCloseClick)
            .Add("ButtonInviteClick", &MessageInviteFB::ButtonInviteClick);
    }
    void StartShowMessage();
    void ButtonCloseClick();
    void ButtonInviteClick();
    static void RewardInviteFB(const std::string& result);

    static constexpr size_t kMaxRecipients = 100;
    // The app request of the invitation; `reward` pays for its recipients.
    static void SendAppRequest(bool reward);
};

}  // namespace qv
