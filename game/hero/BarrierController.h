#pragma once
// The root of a spawnable obstacle: whether it appears when its segment is
// placed (or its alternative does), its own drive towards the hero, and the
// horn with warning lights of an oncoming train.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace qv {

class BarrierController : public Component {
    QV_COMPONENT(BarrierController)
public:
    float lengthBarrier = 0;
    int percentShow = 100;
    // Own motion along Z per physics step, times the game speed; negative drives at the hero.
    float speedMove = 0;
    Ref<GameObject> objectOther;
    float farMoreHide = 0;
    Ref<GameObject> listLights;
    AudioClipPtr audioHorn;
    int percentPlay = 100;
    float distancePlay = 70;
    bool statusPlay = false;
    bool startNow = false;

    template <class V>
    void Reflect(V& v) {
        v("lengthBarrier", lengthBarrier)("percentShow", percentShow)("speedMove", speedMove)(
            "objectOther", objectOther)("farMoreHide", farMoreHide)("listLights", listLights)(
            "percentPlay", percentPlay)("distancePlay", distancePlay)("statusPlay", statusPlay)(
            "startNow", startNow);
    }
    static void RegisterMethods(MethodRegistry<BarrierController>& r) {
        r.Add("CallStart", &BarrierController::CallStart)
            .Add("ResetBarrier", &BarrierController::ResetBarrier);
    }

    // Set-up when the segment is placed.
    void CallStart();
    void ResetBarrier() { startNow = false; }
    void FixedUpdate() override;

    // Switches on and sets up what stands in for a hidden obstacle or item:
    // another obstacle, an item, or a group of items.
    static void ShowObjectOther(GameObject* other);
};

}  // namespace qv
