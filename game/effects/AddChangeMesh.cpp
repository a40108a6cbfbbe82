/*
 * Awake clones objectCheck under this transform; with none set, nothing is made.
 */
#include "game/effects/AddChangeMesh.h"

#include "engine/core/World.h"

namespace qv {

void AddChangeMesh::Awake() {
    if (GameObject* model = objectCheck.get()) Instantiate(model, &transform());
}

}  // namespace qv
