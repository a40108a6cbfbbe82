#pragma once
// Put on a coin group while a magnet pulls it: the coins leave their segment,
// can no longer be touched, fly to the magnet and count when they arrive.
// Whatever happens, the group goes back to its segment switched off.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace qv {

class MoveToMagnet : public Component {
    QV_COMPONENT(MoveToMagnet)
public:
    Ref<GameObject> myMagnet;
    float speedMove = 0.1f;  // units per physics step
    float radiusEnd = 0.1f;
    Ref<GameObject> oldParent;

    template <class V>
    void Reflect(V& v) {
        v("myMagnet", myMagnet)("speedMove", speedMove)("radiusEnd", radiusEnd)("oldParent",
                                                                                oldParent);
    }

    void Awake() override;
    void FixedUpdate() override;
    // Switched off mid-flight (a clear, the end of a flight): cleaned up all the same.
    void OnDisable() override { CleanUp(); }
    // Back to the segment, touchable again, reset and switched off.
    void CleanUp();

private:
    Quaternion oldRotation_;
    bool cleaned_ = false;
};

}  // namespace qv
