#pragma once
// An upgrade row of the shop: the price of the next level (doubling from 500,
// capped at maxCost) and the level bar. Upgrade codes: 0 jetpack, 1 super
// sneakers, 2 coin magnet, 3 score multiplier, 4 hoverbike, 5 hoverboard.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {

class Text;
class UIImage;

class UpgradesController : public Component {
    QV_COMPONENT(UpgradesController)
public:
    int codeItem = 0;
    Ref<UIImage> progressBox;  // its fill shows the level
    Ref<Text> textCost;
    Ref<Text> textNote;
    float maxCost = 256000;

    template <class V>
    void Reflect(V& v) {
        v("codeItem", codeItem)("progressBox", progressBox)("textCost", textCost)(
            "textNote", textNote)("maxCost", maxCost);
    }
    static void RegisterMethods(MethodRegistry<UpgradesController>& r) {
        r.Add("LoadDataNow", &UpgradesController::LoadDataNow);
    }

    void Awake() override;
    void LoadDataNow();

    // The level of an upgrade code, or nullptr for an unknown code.
    static int* Level(int codeItem);
    static void SaveLevel(int codeItem);
    // What the next level costs when level levels are owned.
    static int Price(int level, float maxCost);
};

}  // namespace qv
