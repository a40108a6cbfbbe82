#include "content/pickups/PickupMagnets.h"

#include "engine/core/GameObject.h"

namespace qv {

void FitMagnet(GameObject* model, TypeMagnet type) {
    if (!model) return;
    auto* magnet = model->AddComponent<MagnetController>();
    magnet->typeMagnet = type;
    // Coins leave the moving track when pulled: fast enough to reach a hero
    // running at full speed within a few steps.
    magnet->radiusMagnet = type == TypeMagnet::magnet ? 10.0f : 6.0f;
    magnet->speedMove = type == TypeMagnet::magnet ? 0.8f : 0.6f;
    magnet->radiusEnd = 0.3f;
}

}  // namespace qv
