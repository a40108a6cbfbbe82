#pragma once

namespace qv {

// The global game state held in Modules::statusGame.
enum class StatusGame {
    menu = 0,
    start = 1,
    play = 2,
    pause = 3,
    flyScene = 4,
    over = 5,
    bonusEffect = 6,
    stop = 7,
};

}  // namespace qv
