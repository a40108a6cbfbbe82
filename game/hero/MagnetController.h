#pragma once
// A coin magnet on a worn model. The magnet power-up pulls every coin within
// its radius to itself; the sneakers' and the hoverboard's small magnets only
// catch the coins the hero has just jumped over in its own lane.
#include "engine/core/Component.h"

namespace qv {

class GameObject;

enum class TypeMagnet {
    magnet = 0,
    sneaker = 1,
    hoverboard = 2,
};

class MagnetController : public Component {
    QV_COMPONENT(MagnetController)
public:
    // On the first physics step awake, then every fifth step (0.1 s) of the world's step
    // count, which a run sets to 0 as it starts: a clock reading would make the scans depend
    // on how long the game had been running, and a replay could not repeat them.
    static constexpr int kScanSteps = 5;
    bool scanPending = true;

    float radiusMagnet = 10;
    float speedMove = 0.1f;  // given to pulled coins, units per physics step
    float radiusEnd = 0.1f;
    TypeMagnet typeMagnet = TypeMagnet::magnet;

    template <class V>
    void Reflect(V& v) {
        v("radiusMagnet", radiusMagnet)("speedMove", speedMove)("radiusEnd", radiusEnd)(
            "typeMagnet", typeMagnet)("scanPending", scanPending);
    }

    void OnEnable() override { scanPending = true; }
    void FixedUpdate() override;
    // Sends the coin group flying to target.
    void SetupCoins(GameObject* coins, GameObject* target) const;

private:
    bool Acts() const;
};

}  // namespace qv
