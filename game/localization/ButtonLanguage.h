#pragma once
// One row of the language list: pressing it hands its language to the list dialog.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace qv {

class ButtonLanguage : public Component {
    QV_COMPONENT(ButtonLanguage)
public:
    int indexLang = 0;
    Ref<GameObject> listLanguageBox;  // carries MessageListLanguage

    template <class V>
    void Reflect(V& v) {
        v("indexLang", indexLang)("listLanguageBox", listLanguageBox);
    }
    static void RegisterMethods(MethodRegistry<ButtonLanguage>& r) {
        r.Add("ClickButton", &ButtonLanguage::ClickButton);
    }

    void ClickButton();
};

}  // namespace qv
