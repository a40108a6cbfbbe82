/*
 * Decides whether a placed obstacle appears, and then drives it until it has passed. CallStart
 * ends in one of three ways: hidden with nothing in its place, armed through startNow, or replaced
 * by objectOther after a lost draw. FixedUpdate acts only while startNow is set and play is on.
 */
#include "game/hero/BarrierController.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/hero/BarrierInformation.h"
#include "game/hero/ItemInformation.h"
#include "game/hero/KeepClearAhead.h"
#include "game/state/Modules.h"

namespace qv {

// Activates first and sets up second, because the set-up may switch the object off again; an
// obstacle that loses its own draw passes on to its own alternative.
void BarrierController::ShowObjectOther(GameObject* other) {
    if (!other) return;
    other->SetActive(true);
    if (auto* barrier = other->GetComponent<BarrierController>()) {
        barrier->CallStart();
    } else if (auto* item = other->GetComponent<ItemInformation>()) {
        item->CallStart();
    } else {
        for (Transform* child : other->transform().children()) {
            child->gameObject()->SetActive(true);
            if (auto* item = child->gameObject()->GetComponent<ItemInformation>())
                item->CallStart();
        }
    }
}

void BarrierController::CallStart() {
    GameObject* self = gameObject();
    if (Modules::gameGuide == "YES") {
        self->SetActive(false);
        return;
    }
    const StatusGame status = Modules::statusGame;
    const bool running =
        status == StatusGame::play || (status == StatusGame::bonusEffect && Modules::useBonus);
    if (!running) {
        const auto* info = self->GetComponent<BarrierInformation>();
        const bool runnable = info && info->typeBarrier == TypeBarrier::neverFall;
        // The near edge is tested, not the centre: length 10 at z = 50 gives 45.
        if (!KeepClearAhead(status) ||
            ClearedAhead(transform().position().z - lengthBarrier * 0.5f, runnable,
                         Modules::rangeTakeOff)) {
            self->SetActive(false);
            return;
        }
    }
    // Flying over the track: short obstacles would only be in the way of sky coins.
    if ((Modules::useRocket || Modules::useCable) && lengthBarrier <= 3) {
        self->SetActive(false);
        return;
    }
    if (Random::Range(0, 100) < percentShow) {
        if (GameObject* lights = listLights) lights->SetActive(false);
        statusPlay = false;
        startNow = true;
        return;
    }
    ShowObjectOther(objectOther);
    self->SetActive(false);
}

void BarrierController::FixedUpdate() {
    if (!startNow || Modules::statusGame != StatusGame::play) return;
    Transform& t = transform();
    Vector3 p = t.position();
    const float rear = p.z - lengthBarrier * 0.5f;
    if (rear <= Modules::rangeRunObj && speedMove != 0) {
        p.z += speedMove * Modules::speedGame;
        t.SetPosition(p);
    }
    // True once the far end lies rangeHireBack + farMoreHide behind zero: with length 10 and a sum
    // of 20, a centre at -25 gives rear -30, which just meets -10 - 20.
    if (rear <= -lengthBarrier - Modules::rangeHireBack - farMoreHide) {
        gameObject()->SetActive(false);
        return;
    }
    if (statusPlay || p.z > distancePlay) return;
    // Set before the checks below, so an obstacle gets one try per set-up, even when the hero is
    // missing or too far to the side.
    statusPlay = true;
    GameObject* hero = Modules::mainCharacter;
    if (!hero) return;
    const Vector3 h = hero->transform().position();
    if (std::fabs(h.y - p.y) > 7 || std::fabs(h.x - p.x) > 5) return;
    if (Random::ForLooks(0, 100) >= percentPlay) return;  // the horn and lights only show
    if (audioHorn) Modules::PlayAudioClipFree(audioHorn, false);
    if (GameObject* lights = listLights) lights->SetActive(true);
}

}  // namespace qv
