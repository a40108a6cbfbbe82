#pragma once
// How an obstacle collider behaves when the hero touches it. Sits on every
// obstacle collider; the hero reads it to classify a contact.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace qv {

// Obstacle kind.
enum class TypeBarrier {
    normal = 0,
    alwaysFall = 1,  // every contact except a wall side is frontal
    neverFall = 2,   // can be stood on; frontal contacts in the lane are landings
    slowSpeed = 3,   // any contact is a stumble
};

// Kind of death of a frontal crash.
enum class TypeFalling {
    front = 0,
    back = 1,
    backScene = 2,
    policeCatch = 3,
};

class BarrierInformation : public Component {
    QV_COMPONENT(BarrierInformation)
public:
    bool supportSkis = false;
    TypeBarrier typeBarrier = TypeBarrier::normal;
    TypeFalling typeFalling = TypeFalling::back;
    bool isWallLeft = false;
    bool isWallRight = false;
    bool neverDestroy = false;
    // What an area clear switches off; the own object when the scene gives none.
    Ref<GameObject> parentBarrier;

    template <class V>
    void Reflect(V& v) {
        v("supportSkis", supportSkis)("typeBarrier", typeBarrier)("typeFalling", typeFalling)(
            "isWallLeft", isWallLeft)("isWallRight", isWallRight)("neverDestroy", neverDestroy)(
            "parentBarrier", parentBarrier);
    }

    void Awake() override;
};

}  // namespace qv
