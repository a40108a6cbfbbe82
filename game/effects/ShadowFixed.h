#pragma once
// The hero's blob shadow: a dark disc laid on whatever is straight below a
// point of the hero, hidden when nothing is, and left as it is while the
// bonus road's cover is up.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace qv {

class ShadowFixed : public Component {
    QV_COMPONENT(ShadowFixed)
public:
    Ref<GameObject> fakeShadow;    // template of the disc
    Ref<GameObject> pointRaycast;  // the ray starts here
    int colliderAllow = 0;         // layer mask of what the shadow falls on
    Ref<GameObject> shadowShow;    // the live disc, made on the first hit
    RaycastHit hit;

    // Above a drop the shadow looks this far down at most.
    static constexpr float kRayLength = 50;

    template <class V>
    void Reflect(V& v) {
        v("fakeShadow", fakeShadow)("pointRaycast", pointRaycast)("colliderAllow", colliderAllow)(
            "shadowShow", shadowShow);
    }
    static void RegisterMethods(MethodRegistry<ShadowFixed>& r) {
        r.Add("RemoveShadow", &ShadowFixed::RemoveShadow)
            .Add("SetActiveShadow", &ShadowFixed::SetActiveShadow);
    }

    void Update() override;
    void OnDestroy() override { RemoveShadow(); }
    void RemoveShadow();
    void SetActiveShadow(bool value);
};

}  // namespace qv
