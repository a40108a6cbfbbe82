#pragma once
// Obstacles and items just ahead of the hero stay switched off outside a
// running game, so a run never starts with something in the hero's face.
#include "game/state/Modules.h"

namespace qv {

// Whether an obstacle whose near end is `nearEnd` ahead of the hero is switched off by that
// clearance. Something the hero runs on (a ramp) is kept unless it already reaches the hero:
// hiding a ramp would leave the trains behind it as a wall across the lanes.
inline bool ClearedAhead(float nearEnd, bool runnable, float range) {
    return runnable ? nearEnd <= 0.0f : nearEnd <= range;
}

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
