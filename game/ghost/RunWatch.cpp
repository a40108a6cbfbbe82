#include "game/ghost/RunWatch.h"

#include "engine/core/GameObject.h"
#include "game/state/Modules.h"

namespace qv {

bool RunWatch::Moving(StatusGame s) {
    return s != StatusGame::menu && s != StatusGame::pause;
}

RunWatch::Change RunWatch::Step() {
    const StatusGame now = Modules::statusGame;
    const StatusGame before = last_;
    last_ = now;
    if (inRun_) {
        const GameObject* main = Modules::containMainGame.get();
        // Hidden by a result page (not by the world going away, which hides nothing).
        const bool resultShown = now == StatusGame::over && main && !main->activeSelf();
        if (now == StatusGame::menu || resultShown || (now == StatusGame::start && before != now)) {
            inRun_ = false;
            // A start straight after an end is both; the next step reports the start.
            if (now == StatusGame::start) last_ = StatusGame::menu;
            return Change::finished;
        }
        return Change::none;
    }
    if (now == StatusGame::start && before != StatusGame::start) {
        inRun_ = true;
        return Change::started;
    }
    return Change::none;
}

}  // namespace qv
