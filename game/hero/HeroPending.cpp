// Operations that later subsystems fill in; until then they do nothing.
#include "game/hero/HeroController.h"
#include "game/state/Modules.h"

namespace qv {

void HeroController::SetDownBonusRoad(int) {}  // PENDING: bonus road (its endings)
bool HeroController::RunTopBonusRoad() {
    return false;
}  // PENDING: bonus road (the switch)

}  // namespace qv
