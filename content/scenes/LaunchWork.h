#pragma once
// The launch's work that waits for the loading scene's frames: once the sounds
// are synthesized, the high items get their clips and the track its segment
// templates, a few per frame, so the bar keeps moving. All of it is done by
// finishBy, before the pool is due to start, so it never lengthens the loading
// and a seeded session plays the same whatever the machine's speed. The object
// removes itself when all is done.
#include "content/track/TrackContent.h"
#include "engine/core/Component.h"

namespace qv {

class LaunchWork : public Component {
    QV_COMPONENT(LaunchWork)
public:
    TrackContent track;          // tables read, templates still to make
    Ref<GameObject> poolOthers;  // filled with the high items
    float budgetMs = 6;          // per frame: the loading scene stays smooth
    float finishBy = 0.9f;       // unscaled seconds after the first frame: the rest at once

    void Start() override;
    void Update() override;

private:
    float started_ = 0;
    bool itemsBuilt_ = false;
};

}  // namespace qv
