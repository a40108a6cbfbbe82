#pragma once
// Opening and hiding the main page's dialogs. Closing through the animation
// and the button sound are the shared page steps (game/online/PageSteps.h).
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Input.h"
#include "game/online/PageSteps.h"

namespace qv::dialog {

// Active first, then the trigger, so the animator starts from its opening state.
inline void Open(GameObject* box) {
    if (!box) return;
    box->SetActive(true);
    if (Animator* animator = box->GetComponent<Animator>()) {
        animator->ResetTrigger("TriClose");
        animator->SetTrigger("TriOpen");
    }
}

// Some buttons hide their dialog at once instead of animating it away.
inline void Hide(GameObject* box) {
    if (box) box->SetActive(false);
}

inline bool IsOpen(const GameObject* box) {
    return box && box->activeInHierarchy();
}

// The back key (Escape). A dialog that acts on it marks the frame, so the main
// page never acts on a press a dialog already took, whichever updates first.
inline long& BackKeyTakenFrame() {
    static long frame = -1;
    return frame;
}
inline bool BackKeyDown() {
    const Input* input = Input::Current();
    return input && input->GetKeyDown(Key::Escape);
}
inline bool DialogTakesBackKey() {
    if (!BackKeyDown()) return false;
    BackKeyTakenFrame() = Time::frameCount();
    return true;
}
inline bool PageTakesBackKey() {
    return BackKeyDown() && BackKeyTakenFrame() != Time::frameCount();
}

}  // namespace qv::dialog
