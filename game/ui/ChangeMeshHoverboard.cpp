/*
 * Copies the chosen board's look onto the parent's renderer on each activation; with no parent or
 * no matching id, the old look stays.
 */
#include "game/ui/ChangeMeshHoverboard.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/Modules.h"

namespace qv {

void ChangeMeshHoverboard::OnEnable() {
    Transform* parent = transform().parent();
    if (!parent) return;
    for (const SetupMeshHoverboard& record : listHoverboard) {
        if (record.id != Modules::codeSkisUse) continue;
        if (auto* renderer = parent->gameObject()->GetComponent<MeshRenderer>()) {
            renderer->mesh = record.mesh;
            renderer->SetSharedMaterial(record.material);
        }
        // The first record with the id wins, even if the parent has no renderer.
        return;
    }
}

}  // namespace qv
