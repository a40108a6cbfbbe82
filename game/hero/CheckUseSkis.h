#pragma once
// On a character: it carries a board on its back while the player owns boards
// and is not riding one.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace qv {

class CheckUseSkis : public Component {
    QV_COMPONENT(CheckUseSkis)
public:
    Ref<GameObject> boneControllSkis;  // the ridden board hangs under this bone
    Ref<GameObject> meshShowSkis;      // the board on the back

    template <class V>
    void Reflect(V& v) {
        v("boneControllSkis", boneControllSkis)("meshShowSkis", meshShowSkis);
    }

    void FixedUpdate() override;
};

}  // namespace qv
