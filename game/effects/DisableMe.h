#pragma once
// Lets an animation event switch its object off at the end of a clip.
#include "engine/core/Component.h"

namespace qv {

class DisableMe : public Component {
    QV_COMPONENT(DisableMe)
public:
    static void RegisterMethods(MethodRegistry<DisableMe>& r) {
        r.Add("DisableObjects", &DisableMe::DisableObjects);
    }
    void DisableObjects();
};

}  // namespace qv
