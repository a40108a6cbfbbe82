#pragma once
// The buy button of a single-use row: the price is the text of its price
// label. A refused purchase shows its reason under the row for a second.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace qv {

class Text;

class ButtonBuyItem : public Component {
    QV_COMPONENT(ButtonBuyItem)
public:
    int codeItem = 2;
    Ref<Text> textCost;  // its text is the price
    Ref<Text> textNote;  // the line under the row
    Ref<Text> textCoin;  // the page's coin label
    Color colorNotCoin = Color::red();
    Color originColorNote = Color::white();

    template <class V>
    void Reflect(V& v) {
        v("codeItem", codeItem)("textCost", textCost)("textNote", textNote)("textCoin", textCoin)(
            "colorNotCoin", colorNotCoin)("originColorNote", originColorNote);
    }
    static void RegisterMethods(MethodRegistry<ButtonBuyItem>& r);

    void Awake() override;
    void ButtonClick();
    void ReturnValueTotal();

private:
    void ShowMessage(const std::string& text);
};

}  // namespace qv
