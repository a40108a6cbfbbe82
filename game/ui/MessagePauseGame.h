#pragma once
// The pause dialog: stops game time while shown; resume closes it and starts
// the three-second countdown, home leaves the run and keeps its best score,
// coins and track position.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace qv {

class Text;

class MessagePauseGame : public Component {
    QV_COMPONENT(MessagePauseGame)
public:
    Ref<GameObject> countTimeResume;  // carries MessageTimeCount
    Ref<GameObject> effectCount;      // the countdown number, carries UpdateCountTime
    Ref<GameObject> butShareVideo;
    Ref<Text> textSetting, textGoHome, textButUpVideo;

    template <class V>
    void Reflect(V& v) {
        v("countTimeResume", countTimeResume)("effectCount", effectCount)(
            "butShareVideo", butShareVideo)("textSetting", textSetting)("textGoHome", textGoHome)(
            "textButUpVideo", textButUpVideo);
    }
    static void RegisterMethods(MethodRegistry<MessagePauseGame>& r) {
        r.Add("ShowMessageBox", &MessagePauseGame::ShowMessageBox)
            .Add("ButtonCloseClick", &MessagePauseGame::ButtonCloseClick)
            .Add("ButtonHomeClick", &MessagePauseGame::ButtonHomeClick)
            .Add("UpdateLanguages", &MessagePauseGame::UpdateLanguages);
    }

    void Update() override;

    void ShowMessageBox();
    void ButtonCloseClick();
    void ButtonHomeClick();
    void UpdateLanguages();

private:
    bool closing_ = false;
    long openedFrame_ = -1;
};

}  // namespace qv
