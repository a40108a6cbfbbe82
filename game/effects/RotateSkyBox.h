#pragma once
// Turns the sky slowly with time, unless effects are set to low.
#include <memory>

#include "engine/core/Component.h"

namespace qv {

class Material;

class RotateSkyBox : public Component {
    QV_COMPONENT(RotateSkyBox)
public:
    std::shared_ptr<Material> myMatSky;
    float speed = 0;  // degrees per second

    template <class V>
    void Reflect(V& v) {
        v("speed", speed);
    }
    void Update() override;
};

}  // namespace qv
