#pragma once
// The reward pop-up of missions and challenges: it swells in when shown and
// goes away by itself a moment later.
#include "engine/core/Component.h"

namespace qv {

class RewardPopup : public Component {
    QV_COMPONENT(RewardPopup)
public:
    float showSeconds = 2.5f;
    template <class V>
    void Reflect(V& v) {
        v("showSeconds", showSeconds);
    }
    void OnEnable() override { age_ = 0; }
    void Update() override;

private:
    float age_ = 0;
};

}  // namespace qv
