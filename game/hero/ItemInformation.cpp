/*
 * Decides at placement whether an item appears at all, then turns its model and hides it once it
 * is behind the hero. CallStart must run first: it sets startNow, without which FixedUpdate and
 * PopIn do nothing. Coins and sky items take a second stage, in which their children stay hidden
 * until PopIn finds them near enough, so the object can be active while nothing of it is seen.
 */
#include "game/hero/ItemInformation.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/hero/BarrierController.h"
#include "game/hero/HighItemsController.h"
#include "game/hero/KeepClearAhead.h"
#include "game/hero/MoveToMagnet.h"
#include "game/state/Modules.h"

namespace qv {

namespace {

void SetChildrenActive(GameObject* obj, bool active) {
    for (Transform* child : obj->transform().children()) child->gameObject()->SetActive(active);
}

}  // namespace

void ItemInformation::CallStart() {
    GameObject* self = gameObject();
    if (Modules::gameGuide == "YES") {
        self->SetActive(false);
        return;
    }
    const StatusGame status = Modules::statusGame;
    const bool running =
        status == StatusGame::play || (status == StatusGame::bonusEffect && Modules::useBonus);
    if (!running) {
        // Outside a run an item survives only in the states that keep the track clear, and only
        // beyond the take-off range; in any other state it is hidden wherever it lies.
        if (!KeepClearAhead(status) || transform().position().z <= Modules::rangeTakeOff) {
            self->SetActive(false);
            return;
        }
    }
    // A rocket or cable flight hides ground items, while a trampoline jump leaves them.
    if ((Modules::useRocket || Modules::useCable) && !heightItem) {
        self->SetActive(false);
        return;
    }
    if ((typeItem == TypeItems::missions && Modules::dataMissionsUse.empty()) ||
        (typeItem == TypeItems::challenge && Modules::dataChallengeUse.empty())) {
        self->SetActive(false);
        return;
    }
    // The draw is 0 to 99, so 100 always shows and 0 never does. This is the one refusal that
    // offers objectOther to be shown instead.
    if (Random::Range(0, 100) >= percentShow) {
        BarrierController::ShowObjectOther(objectOther);
        self->SetActive(false);
        return;
    }
    if (isCoin() || heightItem) {
        SetChildrenActive(self, false);
        checkShowItems = true;
    }
    if (typeItem == TypeItems::missions || typeItem == TypeItems::challenge) {
        if (!SetupTokenModel()) {
            self->SetActive(false);
            return;
        }
    }
    startNow = true;
}

bool ItemInformation::SetupTokenModel() {
    const GameObject* model = nullptr;
    if (typeItem == TypeItems::challenge) {
        // The number of texts collected so far is also the index of the next one required: with
        // two collected, entry 2 is used. Once all are collected, valueText keeps its earlier
        // value.
        const int k = static_cast<int>(Modules::listTextColect.size());
        if (k < static_cast<int>(Modules::listTextRequire.size())) {
            valueText = Modules::listTextRequire[k];
            indexText = k;
        }
        for (const ListChallengeClass& entry : Modules::listChallenge) {
            if (entry.value == valueText) {
                model = entry.model;
                break;
            }
        }
    } else {
        const int i = Modules::indexItemMissions;
        if (i >= 0 && i < static_cast<int>(Modules::listMissions.size()))
            model = Modules::listMissions[i].model;
    }
    // Leaving here keeps the old model; it is destroyed only when a replacement is certain.
    if (!model) return false;
    if (GameObject* old = meshShow) world().Destroy(old);
    GameObject* copy = world().Instantiate(model, &transform());
    copy->transform().SetLocalPosition(Vector3::zero());
    meshShow = copy;
    return true;
}

void ItemInformation::ResetItem() {
    startNow = false;
    if (GameObject* mesh = meshShow) mesh->transform().SetLocalRotation(Quaternion::identity());
}

void ItemInformation::FixedUpdate() {
    if (!startNow) return;
    if (GameObject* mesh = meshShow; mesh && mesh->activeInHierarchy())
        mesh->transform().Rotate({0, speedRotate * Time::fixedDeltaTime(), 0});
    const float z = transform().position().z;
    if (Modules::statusGame == StatusGame::play && z <= -Modules::rangeHireBack) {
        gameObject()->SetActive(false);
        return;
    }
    if (isCoin() || heightItem) PopIn(z);
}

void ItemInformation::UpdateShowItems() {
    PopIn(transform().position().z);
}

void ItemInformation::PopIn(float z) {
    if (!startNow || !checkShowItems) return;
    const bool flying = Modules::useJumper || Modules::useRocket || Modules::useCable;
    // A sky item needs one of the three flights. A ground coin pops in on foot or during a
    // trampoline jump, but not under rocket or cable.
    if (heightItem ? !flying : (Modules::useRocket || Modules::useCable)) return;
    if (!(z <= Modules::rangeShowCoin)) return;
    const GameObject* hero = Modules::mainCharacter;
    const float heroZ = hero ? hero->transform().position().z : 0.0f;
    // An item level with or behind the hero is not popped in any more.
    if (!(heroZ < z)) return;
    // Last: every waiting coin asks this every step, and the component search is the dear part.
    if (GetComponent<MoveToMagnet>()) return;
    if (Modules::reducedEffect <= 1 && Modules::statusGame == StatusGame::play)
        HighItemsController::PlayEffectCoinOn(gameObject());
    SetChildrenActive(gameObject(), true);
    checkShowItems = false;
}

}  // namespace qv
