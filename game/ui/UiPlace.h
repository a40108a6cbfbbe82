#pragma once
// Puts a copied UI element at a local position of its parent. A copy's
// rectangle takes its place from the anchored position at its first layout,
// so both are set.
#include "engine/core/Math.h"

namespace qv {

class GameObject;

void PlaceUI(GameObject* obj, const Vector3& local);

}  // namespace qv
