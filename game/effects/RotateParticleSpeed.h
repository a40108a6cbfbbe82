#pragma once
// Aims the speed-line particles so they stream past the screen edges on a
// portrait screen and a little wider on a landscape one.
#include "engine/core/Component.h"

namespace qv {

class RotateParticleSpeed : public Component {
    QV_COMPONENT(RotateParticleSpeed)
public:
    float numChange = 15;

    template <class V>
    void Reflect(V& v) {
        v("numChange", numChange);
    }
    void Update() override;
    // The yaw for a screen of this size, in degrees.
    float AngleFor(int width, int height) const;
};

}  // namespace qv
