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
    static constexpr float kScanInterval = 0.1f;

    float radiusMagnet = 10;
    float speedMove = 0.1f;  // given to pulled coins, units per physics step
    float radiusEnd = 0.1f;
    TypeMagnet typeMagnet = TypeMagnet::magnet;
    float oldTime = 0;

    template <class V>
    void Reflect(V& v) {
        v("radiusMagnet", radiusMagnet)("speedMove", speedMove)("radiusEnd", radiusEnd)(
            "typeMagnet", typeMagnet)("oldTime", oldTime);
    }

    void FixedUpdate() override;
    // Sends the coin group flying to target.
    void SetupCoins(GameObject* coins, GameObject* target) const;

private:
    bool Acts() const;
};

}  // namespace qv
