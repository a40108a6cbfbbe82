#pragma once
// Placement data carried by every item model a character can wear: one entry
// per character code, authored with the model.
#include <vector>

#include "engine/core/Component.h"
#include "game/state/SetupItemBody.h"

namespace qv {

class ItemAddHero : public Component {
    QV_COMPONENT(ItemAddHero)
public:
    std::vector<SetupItemBody> setupItem;

    template <class V>
    void Reflect(V& v) {
        v("setupItem", setupItem);
    }
};

}  // namespace qv
