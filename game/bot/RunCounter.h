#pragma once
// Counts what happens to runs, read from the game's own state each frame:
// runs started, crashes, continues bought, coins banked and time spent
// running, scenes seen and bonus roads ridden to their end. The summary line of the game's
// executable prints it.
#include <set>
#include <string>

#include "engine/core/Component.h"
#include "game/state/StatusGame.h"

namespace qv {

class RunCounter : public Component {
    QV_COMPONENT(RunCounter)
public:
    int runs = 0;
    int runsEnded = 0;
    int crashes = 0;
    int reborns = 0;
    int bonusRoads = 0;  // landed on and come back from
    long coinsCollected = 0;
    double runSeconds = 0;  // game time in play, over the runs that ended
    int runsUnder5s = 0;    // runs that ended within 5 s of running
    std::set<int> scenesSeen;  // normal scenes the track showed while running

    template <class V>
    void Reflect(V& v) {
        v("runs", runs)("runsEnded", runsEnded)("crashes", crashes)("reborns", reborns)(
            "bonusRoads", bonusRoads);
    }

    void LateUpdate() override;
    // The counts and the saved totals as JSON members, without braces.
    std::string SummaryFields() const;

private:
    void EndRun();
    void NoteScene();

    StatusGame last_ = StatusGame::menu;
    bool inRun_ = false;
    bool onBonusRoad_ = false;
    int lastCoins_ = 0;
    double thisRun_ = 0;
};

}  // namespace qv
