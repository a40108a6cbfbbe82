/*
 * Writes one stderr line per hero event, giving the hit object's place both in the world and in
 * its segment's own space. TraceHeroEvent asks HeroTracing first, so with tracing off it does no
 * lookups or formatting.
 */
#include "game/hero/HeroTrace.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/hero/HeroController.h"
#include "game/state/Modules.h"
#include "game/track/TerrainInformation.h"

namespace qv {

bool HeroTracing() {
    // Read once, on the first call; later changes to the environment have no effect. Presence
    // alone counts, so an empty value also switches tracing on.
    static const bool on = std::getenv("QV_BOT_TRACE") != nullptr;
    return on;
}

void TraceHeroEvent(const HeroController& hero, const char* what, const GameObject* hit) {
    if (!HeroTracing()) return;
    const Vector3 p = hero.transform().position();
    const TerrainInformation* seg = hit ? hit->GetComponentInParent<TerrainInformation>() : nullptr;
    const Vector3 at = hit ? hit->transform().position() : Vector3{};
    // Stays zero without a hit or a segment, and the dashes in the names tell that apart from a
    // real zero.
    const Vector3 local = hit && seg ? seg->transform().InverseTransformPoint(at) : Vector3{};
    std::fprintf(stderr,
                 "hero %.2f %s by %s in %s (local z %.1f, world x %.1f z %.1f) hero lane %d "
                 "(%.2f %.2f) jumping %d rolling %d speed %.3f chaser %d\n",
                 Time::unscaledTime(), what, hit ? hit->name().c_str() : "-",
                 seg ? seg->codeTerrain.c_str() : "-", local.z, at.x, at.z, hero.numberLaneNew, p.x,
                 p.y, hero.doneJumpHero ? 0 : 1, hero.isDown ? 1 : 0,
                 static_cast<double>(Modules::speedGame), Modules::distanceEnemy);
}

}  // namespace qv
