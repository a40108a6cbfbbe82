#pragma once
// A run-start button in the run layer that spends a head start or a score
// booster. The buttons stack upwards; when one closes, the others fall into
// its place on their 2D bodies.
#include <string>

#include "engine/core/Component.h"
#include "game/hero/TypeItems.h"

namespace qv {

class ButtonItemBuy : public Component {
    QV_COMPONENT(ButtonItemBuy)
public:
    static constexpr const char* kHeadStart = "headStart";
    static constexpr const char* kScoreBooster = "scoreBooster";

    std::string codeItem;

    template <class V>
    void Reflect(V& v) {
        v("codeItem", codeItem);
    }
    static void RegisterMethods(MethodRegistry<ButtonItemBuy>& r) {
        r.Add("ClickButton", &ButtonItemBuy::ClickButton)
            .Add("AddForeDown", &ButtonItemBuy::AddForeDown)
            .Add("RemoveGuide", &ButtonItemBuy::RemoveGuide);
    }

    // The button on the same object presses ClickButton.
    void Awake() override;
    void ClickButton();
    // End of the closing animation: the buttons above fall into the freed place.
    void AddForeDown();
    void RemoveGuide();

private:
    void ClickHeadStart();
    void ClickScoreBooster();
    void ShowCount(int count);
    void Spend(int& total, void (*save)(), TypeItems item);
};

}  // namespace qv
