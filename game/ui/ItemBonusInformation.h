#pragma once
// What a mystery-box reward display pays and how it is named: indexInfo picks
// the name and description in the text tables, valueItem the smallest and
// largest amount.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qv {

class ItemBonusInformation : public Component {
    QV_COMPONENT(ItemBonusInformation)
public:
    int codeItem = 0;
    int indexInfo = 0;
    Vector2 valueItem{1, 1};

    template <class V>
    void Reflect(V& v) {
        v("codeItem", codeItem)("indexInfo", indexInfo)("valueItem", valueItem);
    }
};

}  // namespace qv
