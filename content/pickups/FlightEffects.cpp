#include "content/pickups/FlightEffects.h"

#include "content/scenes/MainSceneContext.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/effects/ChangeHeightFog.h"

namespace qv {

void AddFlightEffects(MainSceneContext& ctx) {
    GameObject* camera = ctx.mainGame.camera;
    if (!camera) return;
    auto* fog = camera->AddComponent<ChangeHeightFog>();
    // It closes in from the street's own fog and returns to it.
    const Fog& street = RenderSettings::fog();
    fog->fogOrigin = {street.start, street.end};
    fog->SetEnabled(false);
    // High above the street the sky below the horizon shows round it: let it
    // fade into the same haze as the fogged city.
    if (Material* sky = RenderSettings::skybox()) sky->SetColor("_GroundColor", street.color);
}

}  // namespace qv
