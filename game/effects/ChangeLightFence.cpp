/*
 * Each call of UpdateNewLight swaps the material, records the new state in two flags and books the
 * next change.
 */
#include "game/effects/ChangeLightFence.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"

namespace qv {

void ChangeLightFence::Awake() {
    lightRedNow = true;
    myMesh = GetComponent<MeshRenderer>();
    Invoke("UpdateNewLight", Random::ForLooks(timeChange.x, timeChange.y));
}

void ChangeLightFence::Show(const std::shared_ptr<Material>& light) {
    if (MeshRenderer* mesh = myMesh.get(); mesh && light) mesh->SetSharedMaterial(light);
}

void ChangeLightFence::UpdateNewLight() {
    if (lightRedNow) {
        Show(lightGreen);
        // Both flags down means green. The yellow flag stays up through the red that follows and
        // is cleared here, so the next green can turn yellow again.
        lightRedNow = lightYellowNow = false;
    } else if (lightYellow && !lightYellowNow) {
        Show(lightYellow);
        lightYellowNow = true;
    } else {
        Show(lightRed);
        lightRedNow = true;
    }
    Invoke("UpdateNewLight", Random::ForLooks(timeChange.x, timeChange.y));
}

}  // namespace qv
