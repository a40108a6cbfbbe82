/*
 * Scans a sphere for coins at intervals and gives each match a MoveToMagnet, which carries the
 * target, speed and end radius from then on. That component also marks a coin as taken, so later
 * scans pass over it. The full magnet pulls coins to its own object, the small ones to the hero.
 */
#include "game/hero/MagnetController.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/hero/ItemInformation.h"
#include "game/hero/MoveToMagnet.h"
#include "game/state/Modules.h"

namespace qv {

namespace {

bool FirstChildShown(const GameObject* obj) {
    const Transform* first = obj->transform().GetChild(0);
    return first && first->gameObject()->activeSelf();
}

}  // namespace

// Stronger effects silence weaker ones, so a coin is not claimed by two: the magnet overrides both
// others, and usePower also stops the hoverboard.
bool MagnetController::Acts() const {
    switch (typeMagnet) {
        case TypeMagnet::hoverboard:
            return !Modules::useMagnet && !Modules::usePower;
        case TypeMagnet::sneaker:
            return !Modules::useMagnet;
        case TypeMagnet::magnet:
            return true;
    }
    return false;
}

void MagnetController::FixedUpdate() {
    // scanPending forces a scan out of turn; otherwise one step in kScanSteps does the work.
    if (!scanPending && world().time().fixedStepCount % kScanSteps != 0) return;
    scanPending = false;
    if (!Acts()) return;

    GameObject* hero = Modules::mainCharacter.get();
    const Vector3 heroPoint = hero ? hero->transform().position() : Vector3::zero();
    for (Collider* collider : Physics::OverlapSphere(transform().position(), radiusMagnet)) {
        GameObject* obj = collider->gameObject();
        if (!obj || !obj->activeInHierarchy()) continue;
        const ItemInformation* item = obj->GetComponent<ItemInformation>();
        if (!item || !item->isCoin() || obj->GetComponent<MoveToMagnet>() || !FirstChildShown(obj))
            continue;
        if (typeMagnet == TypeMagnet::magnet) {
            SetupCoins(obj, gameObject());
            continue;
        }
        // The small magnets catch what the hero has jumped over in its own lane.
        if (!hero) continue;
        const Vector3 coin = obj->transform().position();
        // With the hero at x = 5, a coin at 5.4 qualifies if it is lower and already behind; one
        // at 5.6 does not.
        if (std::fabs(heroPoint.x - coin.x) <= 0.5f && heroPoint.y > coin.y && heroPoint.z > coin.z)
            SetupCoins(obj, hero);
    }
}

void MagnetController::SetupCoins(GameObject* coins, GameObject* target) const {
    if (!coins || coins->GetComponent<MoveToMagnet>()) return;
    MoveToMagnet* pull = coins->AddComponent<MoveToMagnet>();
    pull->myMagnet = target;
    pull->speedMove = speedMove;
    pull->radiusEnd = radiusEnd;
}

}  // namespace qv
