#pragma once
// When a run starts and when it is over for good, read from the game's state:
// over once the crash led to a result page, or the game left for the menu or
// the next start.
#include "game/state/StatusGame.h"

namespace qv {

class RunWatch {
public:
    enum class Change { none, started, finished };
    Change Step();
    bool inRun() const { return inRun_; }
    // Game time moves the run on (not the menu, not a pause).
    static bool Moving(StatusGame s);

private:
    StatusGame last_ = StatusGame::menu;
    bool inRun_ = false;
};

}  // namespace qv
