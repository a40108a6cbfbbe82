#pragma once
// Puts a copy of a model under its own object when created, so one template
// can carry a look chosen elsewhere.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace qv {

class AddChangeMesh : public Component {
    QV_COMPONENT(AddChangeMesh)
public:
    Ref<GameObject> objectCheck;

    template <class V>
    void Reflect(V& v) {
        v("objectCheck", objectCheck);
    }
    void Awake() override;
};

}  // namespace qv
