#pragma once
// The race result dialog: the race's figures (this run's score and coins, the
// opponent, the wins towards the next milestone); its okay button banks the run
// and goes back to the menu.
#include "engine/core/Component.h"

namespace qv {

class Text;
class UIImage;

class MessageResultOnline : public Component {
    QV_COMPONENT(MessageResultOnline)
public:
    Ref<Text> textButOkay;
    Ref<Text> textScore, textCoins, textRival, textWins;
    Ref<UIImage> avatarRival;

    template <class V>
    void Reflect(V& v) {
        v("textButOkay", textButOkay)("textScore", textScore)("textCoins", textCoins)(
            "textRival", textRival)("textWins", textWins)("avatarRival", avatarRival);
    }
    static void RegisterMethods(MethodRegistry<MessageResultOnline>& r) {
        r.Add("ShowMessageBox", &MessageResultOnline::ShowMessageBox)
            .Add("UpdateLanguages", &MessageResultOnline::UpdateLanguages)
            .Add("ButtonOkayClick", &MessageResultOnline::ButtonOkayClick);
    }
    void Update() override;
    void ShowMessageBox();
    void UpdateLanguages() { ShowMessageBox(); }
    void ButtonOkayClick();
};

}  // namespace qv
