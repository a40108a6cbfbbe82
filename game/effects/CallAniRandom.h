#pragma once
// Gives a menu figure an idle move now and then: fires an animator trigger
// after a random wait, while the menu it stands in is shown.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace qv {

class CallAniRandom : public Component {
    QV_COMPONENT(CallAniRandom)
public:
    Ref<Animator> myAnimator;
    std::string nameTrigger = "TriPlay";
    Vector2 timeRandom{1, 5};

    template <class V>
    void Reflect(V& v) {
        v("myAnimator", myAnimator)("nameTrigger", nameTrigger)("timeRandom", timeRandom);
    }
    static void RegisterMethods(MethodRegistry<CallAniRandom>& r) {
        r.Add("PlayAnimation", &CallAniRandom::PlayAnimation);
    }
    void Awake() override;
    void PlayAnimation();
};

}  // namespace qv
