#pragma once
// A racing process (--race): whenever the main page rests on its menu, it opens
// the race search, as a player pressing the online button would. It also writes
// one stderr line per race event ("race T started|won|lost|menu", T in game
// seconds), which the end-to-end and fault scripts wait on.
#include "engine/core/Component.h"

namespace qv {

class RaceSession : public Component {
    QV_COMPONENT(RaceSession)
public:
    // On the menu before the search opens; drawn afresh each time, so two racers
    // back from a race rarely search at the same instant and both make a room.
    float settleMin = 1.0f, settleMax = 4.0f;

    template <class V>
    void Reflect(V& v) {
        v("settleMin", settleMin)("settleMax", settleMax);
    }
    void Update() override;

private:
    void TraceEvents();
    float onMenu_ = 0;
    bool racing_ = false;
    bool decided_ = false;
    bool backPending_ = false;
    float settle_ = -1;
};

}  // namespace qv
