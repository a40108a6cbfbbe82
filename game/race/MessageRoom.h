#pragma once
// The room dialog of the browser: the room's name with its head count, the
// competitor's name, and for the master the kick and start buttons.
#include "engine/core/Component.h"

namespace qv {

class Text;

class MessageRoom : public Component {
    QV_COMPONENT(MessageRoom)
public:
    static constexpr float kRefreshSeconds = 0.5f;

    Ref<Text> textTitleMessage, nameCompetitor;
    Ref<GameObject> butKick, butStart;
    Ref<Text> textButKick, textButStart;

    template <class V>
    void Reflect(V& v) {
        v("textTitleMessage", textTitleMessage)("nameCompetitor", nameCompetitor)(
            "butKick", butKick)("butStart", butStart)("textButKick", textButKick)("textButStart",
                                                                                  textButStart);
    }
    static void RegisterMethods(MethodRegistry<MessageRoom>& r);

    void Update() override;

    void CallStart();
    void ResetDefault();
    void UpdateStatus();
    void ButtonKick();
    void ButtonStart();
    void ButtonClose();

private:
    float refresh_ = 0;
};

}  // namespace qv
