#pragma once
// The resume countdown after a pause: shows "start in" and a number that
// counts 3, 2, 1 on its own animation while game time is still stopped.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace qv {

class Text;

class MessageTimeCount : public Component {
    QV_COMPONENT(MessageTimeCount)
public:
    Ref<GameObject> effectTimeShow;  // the number object to copy
    Vector3 pointShow;
    int numberBegin = 3;
    Ref<Text> textStartIn;

    template <class V>
    void Reflect(V& v) {
        v("effectTimeShow", effectTimeShow)("pointShow", pointShow)("numberBegin", numberBegin)(
            "textStartIn", textStartIn);
    }
    static void RegisterMethods(MethodRegistry<MessageTimeCount>& r) {
        r.Add("StartCount", &MessageTimeCount::StartCount);
    }

    void StartCount();
};

}  // namespace qv
