#include "game/effects/RotateParticleSpeed.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Input.h"

namespace qv {

float RotateParticleSpeed::AngleFor(int width, int height) const {
    // Whole screens across: 0 on portrait, 1 up to twice as wide as high.
    const int ratio = height > 0 ? width / height : 0;
    const float angle =
        (-120.0f - numChange) + numChange * static_cast<float>(ratio) * (5.0f / 3.0f);
    return std::clamp(angle, -135.0f, -110.0f);
}

void RotateParticleSpeed::Update() {
    transform().SetEulerAngles({0, AngleFor(Screen::width(), Screen::height()), 0});
}

}  // namespace qv
