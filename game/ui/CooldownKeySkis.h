#pragma once
// What the free-keys and free-hoverboards dialogs share: a cooldown measured
// on the device clock from the stored moment of the last claim, a progress
// image, and a rewarded video that pays through Modules::RewardKeysSkis. The
// two dialogs differ only in the values their subclasses give.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {

class GameObject;
class Text;
class TextTable;
class UIImage;

class CooldownKeySkis : public Component {
public:
    int secondsCooldown = 15;
    Ref<UIImage> runProgress;
    Ref<Text> textNumMenu;  // the main page's count of the rewarded item
    Ref<GameObject> messageBox;
    bool allowClick = false;
    Ref<Text> textTitle, textInfo, textStatus;

    template <class V>
    void Reflect(V& v) {
        v("secondsCooldown", secondsCooldown)("runProgress", runProgress)(
            "textNumMenu", textNumMenu)("messageBox", messageBox)("allowClick", allowClick)(
            "textTitle", textTitle)("textInfo", textInfo)("textStatus", textStatus);
    }

    void ShowMessageBox();
    void UpdateTime();
    void ButtonViewAdsClick();
    void ButtonCloseClick();
    void CallReward(bool rewarded);
    void OnDisable() override;

    // Seconds since the last claim on the device clock (negative if it went back).
    double ElapsedSeconds() const;

protected:
    struct Kind {
        const char* prefix;  // stored moment
        const char* reward;  // Modules::itemBonusViewAds
        int* total;          // emptied when the clock goes back
        void (*saveTotal)();
        const TextTable* title;  // font A
        const TextTable* info;   // font B
    };
    virtual Kind kind() const = 0;

    template <class T>
    static void RegisterShared(MethodRegistry<T>& r) {
        r.Add("ShowMessageBox", &T::ShowMessageBox)
            .Add("UpdateTime", &T::UpdateTime)
            .Add("ButtonViewAdsClick", &T::ButtonViewAdsClick)
            .Add("ButtonCloseClick", &T::ButtonCloseClick)
            .Add("CallReward", &T::CallReward);
    }
};

}  // namespace qv
