#pragma once
// The save-me dialog after a crash: for three seconds of game time it offers
// a continue for 2^n keys (n = continues already bought in this run). Paid,
// the run goes on; declined, expired or unaffordable, the run ends.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace qv {

class Text;
class UIImage;

class MessageSaveMe : public Component {
    QV_COMPONENT(MessageSaveMe)
public:
    Ref<UIImage> iconCooldown;
    Ref<Text> textKey;       // keys needed
    Ref<Text> totalTextKey;  // keys owned
    int timeCooldown = 3;
    bool mesShow = false;
    int totalTime = 0;
    int tunTime = 0;
    Ref<GameObject> butShareVideo;
    Ref<Text> textSaveMe, textButUpVideo;

    template <class V>
    void Reflect(V& v) {
        v("iconCooldown", iconCooldown)("textKey", textKey)("totalTextKey", totalTextKey)(
            "timeCooldown", timeCooldown)("mesShow", mesShow)("totalTime", totalTime)(
            "tunTime", tunTime)("butShareVideo", butShareVideo)("textSaveMe", textSaveMe)(
            "textButUpVideo", textButUpVideo);
    }
    static void RegisterMethods(MethodRegistry<MessageSaveMe>& r) {
        r.Add("StartShowMessage", &MessageSaveMe::StartShowMessage)
            .Add("ButtonSaveMeClick", &MessageSaveMe::ButtonSaveMeClick)
            .Add("PanelOutsideClick", &MessageSaveMe::PanelOutsideClick);
    }

    // Keys the next continue of this run costs: 1, 2, 4, 8 …
    static int CostReborn();
    // The run is not continued: the first-play bonus once, else the result pages.
    static void EndRun();

    void FixedUpdate() override;

    void StartShowMessage();
    void ButtonSaveMeClick();
    void PanelOutsideClick();
};

}  // namespace qv
