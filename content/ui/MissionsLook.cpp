#include "content/ui/MissionsLook.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace qv {

void RewardPopup::Update() {
    age_ += Time::unscaledDeltaTime();
    // Overshoots a little on the way in, shrinks away at the end.
    const float in = std::min(age_ / 0.25f, 1.0f);
    float s =
        in < 1 ? 0.4f + 0.75f * in : 1.0f + 0.15f * std::max(0.0f, 1 - (age_ - 0.25f) / 0.15f);
    const float out = (age_ - (showSeconds - 0.2f)) / 0.2f;
    if (out > 0) s *= std::max(0.0f, 1 - out);
    transform().SetLocalScale({s, s, 1});
    if (age_ >= showSeconds) gameObject()->SetActive(false);
}

}  // namespace qv
