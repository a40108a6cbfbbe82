// Ground and ceiling probes, cast from the point at the hero's feet.
#include <cmath>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "game/hero/BarrierInformation.h"
#include "game/hero/BonusRoadDown.h"
#include "game/hero/HeroController.h"

namespace qv {

Vector3 HeroController::RayStart() const {
    const GameObject* point = pointCheckRay.get();
    return point ? point->transform().position() : transform().position();
}

bool HeroController::CastFromPoint(const Vector3& origin, const Vector3& direction,
                                   RaycastHit& hit) const {
    // Pickups are triggers: a coin overhead is no ceiling and a coin below no ground.
    const std::vector<RaycastHit> hits = Physics::RaycastAll(
        origin, direction, INFINITY, Physics::AllLayers, QueryTriggerInteraction::Ignore);
    for (const RaycastHit& h : hits) {
        const Transform& t = h.collider->transform();
        if (&t == &transform() || t.IsChildOf(&transform())) continue;
        hit = h;
        return true;
    }
    return false;
}

bool HeroController::CheckNearGround(float heightCheck) {
    const Vector3 start = RayStart();
    RaycastHit hit;
    if (!CastFromPoint(start, Vector3::down(), hit)) return true;
    // A bonus-road piece that has begun to fall away is no ground, however near.
    if (const BonusRoadDown* piece = hit.collider->gameObject()->GetComponent<BonusRoadDown>())
        return !piece->GetStatusTrap();
    return std::fabs(hit.point.y - start.y) <= heightCheck;
}

float HeroController::GetGroundNear() {
    static const int terrain = Layers::NameToLayer("Kesh-Terrain");
    Vector3 probe{0, RayStart().y, 0};
    for (int i = 0; i < 6; ++i) {
        RaycastHit hit;
        if (!CastFromPoint(probe, Vector3::down(), hit)) return 0;
        const GameObject* go = hit.collider->gameObject();
        const BarrierInformation* info = go->GetComponent<BarrierInformation>();
        if ((go->layer() == terrain && !info) || (info && info->neverDestroy)) return hit.point.y;
        probe = {0, hit.point.y - 0.1f, 0};
    }
    return 0;
}

}  // namespace qv
