#pragma once
// On the main camera during a balloon flight: the higher the hero, the closer
// the fog and the fainter the fake city backdrop. Enabled at take-off, reset
// and disabled at the landing.
#include <memory>

#include "engine/core/Component.h"

namespace qv {

class Material;

class ChangeHeightFog : public Component {
    QV_COMPONENT(ChangeHeightFog)
public:
    float maxHeight = 50;
    Vector2 fogOrigin{70, 130};  // fog start, fog end
    Vector2 fogMinValue{0, 30};
    std::shared_ptr<Material> matBGFakeCity;
    Color colorOrigin = Color::white();

    template <class V>
    void Reflect(V& v) {
        v("maxHeight", maxHeight)("fogOrigin", fogOrigin)("fogMinValue", fogMinValue)("colorOrigin",
                                                                                      colorOrigin);
    }
    static void RegisterMethods(MethodRegistry<ChangeHeightFog>& r) {
        r.Add("ResetValue", &ChangeHeightFog::ResetValue);
    }

    void FixedUpdate() override;
    void ResetValue();
};

}  // namespace qv
