#pragma once
// A racing process (--race): whenever the main page rests on its menu, it opens
// the race search, as a player pressing the online button would.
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
    float onMenu_ = 0;
    float settle_ = -1;
};

}  // namespace qv
