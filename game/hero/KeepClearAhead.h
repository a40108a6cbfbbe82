#pragma once
// Obstacles and items just ahead of the hero stay switched off outside a
// running game, so a run never starts with something in the hero's face.
#include "game/state/Modules.h"

namespace qv {

inline bool KeepClearAhead(StatusGame s) {
    switch (s) {
        case StatusGame::menu:
        case StatusGame::start:
        case StatusGame::flyScene:
            return true;
        case StatusGame::bonusEffect:
            return !Modules::useBonus;
        default:
            return false;
    }
}

}  // namespace qv
