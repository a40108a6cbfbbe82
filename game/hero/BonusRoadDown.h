#pragma once
// One collapsing piece of the bonus road. The hero's touch (with a chance of
// percentPlay) makes it dip, come back up, wait a moment and then fall away;
// from the start of that fall it no longer counts as ground.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace qv {

class BonusRoadDown : public Component {
    QV_COMPONENT(BonusRoadDown)
public:
    Ref<GameObject> parentTran;  // what moves: the piece with its collider
    Vector2 timeFall{0.1f, 0.5f};
    float timeDownStart = 0.2f, speedDownStart = 16;
    float timeDownEnd = 0.4f, speedDownEnd = 8;
    float timeDownTrap = 2, speedDownTrap = 70;
    bool statusRun = false;
    float runStart = 0, runEnd = 0, runTrap = 0;
    bool startRunStart = false, startRunEnd = false, startRunTrap = false;
    int percentPlay = 100;

    template <class V>
    void Reflect(V& v) {
        v("parentTran", parentTran)("timeFall", timeFall)("timeDownStart", timeDownStart)(
            "speedDownStart", speedDownStart)("timeDownEnd", timeDownEnd)(
            "speedDownEnd", speedDownEnd)("timeDownTrap", timeDownTrap)(
            "speedDownTrap", speedDownTrap)("statusRun", statusRun)("runStart", runStart)(
            "runEnd", runEnd)("runTrap", runTrap)("startRunStart", startRunStart)(
            "startRunEnd", startRunEnd)("startRunTrap", startRunTrap)("percentPlay", percentPlay);
    }
    static void RegisterMethods(MethodRegistry<BonusRoadDown>& r) {
        r.Add("StartTrap", &BonusRoadDown::StartTrap);
    }

    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

    bool GetStatusTrap() const { return startRunTrap; }
    void StartTrap();

private:
    void Lower(float speed);
    // The resting height, so a piece used again starts level with the road.
    float restY_ = 0;
    bool restKnown_ = false;
};

}  // namespace qv
