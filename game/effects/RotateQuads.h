#pragma once
// Spins a flat picture about its own Z axis every physics step (sparkles, wheels, fans).
#include "engine/core/Component.h"

namespace qv {

class RotateQuads : public Component {
    QV_COMPONENT(RotateQuads)
public:
    float speedRotate = 100;  // degrees per second

    template <class V>
    void Reflect(V& v) {
        v("speedRotate", speedRotate);
    }
    void FixedUpdate() override;
};

}  // namespace qv
