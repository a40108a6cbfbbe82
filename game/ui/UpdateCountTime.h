#pragma once
// The countdown number: its animation (on unscaled time) calls
// UpdateValueCount once per number; below 1 game time resumes.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace qv {

class Text;

class UpdateCountTime : public Component {
    QV_COMPONENT(UpdateCountTime)
public:
    Ref<GameObject> parentMe;  // the countdown dialog, hidden at the end
    int timeBegin = 3;
    Ref<Text> myText;

    template <class V>
    void Reflect(V& v) {
        v("parentMe", parentMe)("timeBegin", timeBegin)("myText", myText);
    }
    static void RegisterMethods(MethodRegistry<UpdateCountTime>& r) {
        r.Add("UpdateValueCount", &UpdateCountTime::UpdateValueCount);
    }

    void Start() override { ShowValue(); }
    void UpdateValueCount();
    void ShowValue();

private:
    bool done_ = false;
};

}  // namespace qv
