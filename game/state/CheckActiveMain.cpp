/*
 * Passes this component's enabling and disabling on to Modules::poolTerrains, doing nothing while
 * that reference is null.
 */
#include "game/state/CheckActiveMain.h"

#include "engine/core/GameObject.h"
#include "game/state/Modules.h"

namespace qv {

void CheckActiveMain::OnEnable() {
    if (GameObject* pool = Modules::poolTerrains) pool->SetActive(true);
}

void CheckActiveMain::OnDisable() {
    if (GameObject* pool = Modules::poolTerrains) pool->SetActive(false);
}

}  // namespace qv
