#pragma once
// The language list that opens from the settings dialog: one row per language,
// its flag and its name in its own script. A choice is stored at once and the
// settings, pause and main pages relabel before the list closes.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace qv {

class Text;

class MessageListLanguage : public Component {
    QV_COMPONENT(MessageListLanguage)
public:
    Ref<GameObject> settingBox;   // carries MessageSetting
    Ref<GameObject> pauseBox;     // carries MessagePauseGame
    Ref<GameObject> contentList;  // holds the template row "Item"
    Ref<Text> textTitle;

    template <class V>
    void Reflect(V& v) {
        v("settingBox", settingBox)("pauseBox", pauseBox)("contentList", contentList)("textTitle",
                                                                                      textTitle);
    }
    static void RegisterMethods(MethodRegistry<MessageListLanguage>& r) {
        r.Add("StartShowMessage", &MessageListLanguage::StartShowMessage)
            .Add("ChangeLanguage", &MessageListLanguage::ChangeLanguage)
            .Add("CloseListLanguage", &MessageListLanguage::CloseListLanguage);
    }

    void Update() override;

    void StartShowMessage();
    void ChangeLanguage(int indexLang);
    void CloseListLanguage();

private:
    void ShowRow(GameObject& row, int language);
    long openedFrame_ = -1;
};

}  // namespace qv
