#pragma once
// On every dialog: its opening animation plays the message sound and its
// closing animation ends by switching the dialog off.
#include "engine/core/Component.h"

namespace qv {

class DeactiveMessageBox : public Component {
    QV_COMPONENT(DeactiveMessageBox)
public:
    static void RegisterMethods(MethodRegistry<DeactiveMessageBox>& r) {
        r.Add("DeactiveBox", &DeactiveMessageBox::DeactiveBox)
            .Add("PlayAudioShow", &DeactiveMessageBox::PlayAudioShow);
    }
    void DeactiveBox();
    void PlayAudioShow();
};

}  // namespace qv
