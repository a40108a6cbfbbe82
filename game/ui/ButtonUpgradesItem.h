#pragma once
// The buy button of an upgrade row. A refused level hides the level bar and
// shows the reason in its place for a second; a bought one refreshes the row
// (the UpgradesController two levels up).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace qv {

class GameObject;
class Text;

class ButtonUpgradesItem : public Component {
    QV_COMPONENT(ButtonUpgradesItem)
public:
    int codeItem = 0;
    Ref<GameObject> progressBox;  // the level bar
    Ref<Text> textCost;
    Ref<Text> textNote;
    Ref<Text> textCoin;
    Color colorError = Color::red();
    Color originColorNote = Color::white();

    template <class V>
    void Reflect(V& v) {
        v("codeItem", codeItem)("progressBox", progressBox)("textCost", textCost)(
            "textNote", textNote)("textCoin", textCoin)("colorError", colorError)("originColorNote",
                                                                                  originColorNote);
    }
    static void RegisterMethods(MethodRegistry<ButtonUpgradesItem>& r);

    void Awake() override;
    void ButtonClick();
    void ShowError(const std::string& errorData);
    void ReturnValueTotal();
};

}  // namespace qv
