#pragma once
// Small steps every page and dialog of the online screens repeats.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/state/Modules.h"

namespace qv::page {

inline void ButtonSound() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

inline void SetShown(GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}
inline bool IsShown(GameObject* obj) {
    return obj && obj->activeInHierarchy();
}

// Dialogs close through their animation, which ends by deactivating them;
// one without an animator closes at once.
inline void CloseDialog(GameObject* box) {
    if (!box) return;
    if (Animator* animator = box->GetComponent<Animator>();
        animator && animator->isActiveAndEnabled())
        animator->SetTrigger("TriClose");
    else
        box->SetActive(false);
}

// The page component under a page container's child (e.g. "CamContent", "MainCamera").
inline GameObject* PageObject(GameObject* container, const char* child) {
    if (!container) return nullptr;
    Transform* t = container->transform().Find(child);
    return t ? t->gameObject() : nullptr;
}

}  // namespace qv::page
