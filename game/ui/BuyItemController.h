#pragma once
// The owned count under a single-use row of the shop ("Total: 3"), and the
// item codes the shop's rows share: 0 coins and 1 keys (shown only),
// 2 hoverboards, 3 the mystery box (opened at once), 4 head starts,
// 5 score boosters.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {

class Text;

class BuyItemController : public Component {
    QV_COMPONENT(BuyItemController)
public:
    int codeItem = 2;
    Ref<Text> textTotal;

    template <class V>
    void Reflect(V& v) {
        v("codeItem", codeItem)("textTotal", textTotal);
    }
    static void RegisterMethods(MethodRegistry<BuyItemController>& r) {
        r.Add("LoadDataNow", &BuyItemController::LoadDataNow);
    }

    void Start() override { LoadDataNow(); }
    void LoadDataNow();

    // The owned count of an item code, or nullptr for the mystery box and unknown codes.
    static int* Count(int codeItem);
    // The cap on buying more (none: a very large number).
    static int Limit(int codeItem);
    static void SaveCount(int codeItem);
    // "Total: N" for a counted item, "Use right after purchase" for the box.
    static std::string TotalText(int codeItem);
};

}  // namespace qv
