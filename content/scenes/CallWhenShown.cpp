#include "content/scenes/CallWhenShown.h"

#include "engine/core/Time.h"

namespace qv {

void CallWhenShown::Start() {
    shownFrame_ = Time::frameCount();
}

void CallWhenShown::Update() {
    // The first frame has been drawn once a later frame runs.
    if (Time::frameCount() <= shownFrame_) return;
    SetEnabled(false);
    for (const Call& call : calls)
        if (GameObject* target = call.target) target->SendMessage(call.method);
}

}  // namespace qv
