// What the hero asks of the run layer's power-up timer panels.
#include "game/hero/HeroController.h"
#include "game/state/Modules.h"
#include "game/ui/PanelShowUseItem.h"

namespace qv {

bool HeroController::ShowsFlightPanel() const {
    const GameObject* contain = Modules::containMesItems.get();
    if (!contain) return false;
    for (const Transform* child : contain->transform().children()) {
        const auto* panel = child->gameObject()->GetComponent<PanelShowUseItem>();
        if (panel && (panel->codeItemNow == TypeItems::jetpack ||
                      panel->codeItemNow == TypeItems::hoverbike))
            return true;
    }
    return false;
}

}  // namespace qv
