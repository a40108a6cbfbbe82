#pragma once
// A racing process (--race): whenever the main page rests on its menu, it opens
// the race search, as a player pressing the online button would.
#include "engine/core/Component.h"

namespace qv {

class RaceSession : public Component {
    QV_COMPONENT(RaceSession)
public:
    float settleSeconds = 1.0f;  // on the menu before the search opens

    template <class V>
    void Reflect(V& v) {
        v("settleSeconds", settleSeconds);
    }
    void Update() override;

private:
    float onMenu_ = 0;
};

}  // namespace qv
