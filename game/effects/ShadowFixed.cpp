/*
 * Each frame casts a ray down from pointRaycast and makes, shows, moves or hides the disc by the
 * result. The disc is kept in shadowShow and parented to a page, not to the hero, so Update has to
 * move it. RemoveShadow destroys it, also when this component is destroyed.
 */
#include "game/effects/ShadowFixed.h"

#include "engine/core/World.h"
#include "game/state/Modules.h"

namespace qv {

namespace {
bool Shown(const Ref<GameObject>& page) {
    const GameObject* go = page.get();
    return go && go->activeInHierarchy();
}
}  // namespace

void ShadowFixed::Update() {
    if (!Shown(Modules::containMainGame) && !Shown(Modules::containHighScore)) return;
    if (Modules::statusGame == StatusGame::bonusEffect) return;
    const GameObject* from = pointRaycast.get();
    if (!from) return;

    GameObject* shadow = shadowShow.get();
    if (!Physics::Raycast(from->transform().position(), Vector3::down(), hit, kRayLength,
                          colliderAllow, QueryTriggerInteraction::Ignore)) {
        if (shadow) shadow->SetActive(false);
        return;
    }
    if (!shadow) {
        GameObject* disc = fakeShadow.get();
        if (!disc) return;
        // The high score page wins when both are shown. The check at the top of Update ensures
        // that the page chosen here exists.
        GameObject* home = Shown(Modules::containHighScore) ? Modules::containHighScore.get()
                                                            : Modules::containMainGame.get();
        shadow = Instantiate(disc, hit.point, Quaternion::identity());
        if (!shadow) return;
        shadow->transform().SetParent(&home->transform(), true);
        shadowShow = shadow;
    } else if (!shadow->activeSelf()) {
        shadow->SetActive(true);
        return;
    }
    // Raised by 0.1 so the disc does not lie in the surface and flicker against it. A disc made
    // this frame passes here too.
    shadow->transform().SetPosition(hit.point + Vector3{0, 0.1f, 0});
}

void ShadowFixed::RemoveShadow() {
    if (GameObject* shadow = shadowShow.get()) world().Destroy(shadow);
    // Cleared so that a later hit makes a new disc.
    shadowShow = nullptr;
}

// Hiding lasts only until Update next gets a hit and switches the disc on again.
void ShadowFixed::SetActiveShadow(bool value) {
    if (GameObject* shadow = shadowShow.get()) shadow->SetActive(value);
}

}  // namespace qv
