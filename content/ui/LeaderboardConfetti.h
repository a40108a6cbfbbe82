#pragma once
// Confetti over the new-best page: coloured chips that shower down when the
// page opens and keep falling, tumbling and swaying while it is shown.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace qv {

class RectTransform;
class UIImage;

class LeaderboardConfetti : public Component {
    QV_COMPONENT(LeaderboardConfetti)
public:
    int count = 70;
    float gravity = 260;  // reference units per second squared
    template <class V>
    void Reflect(V& v) {
        v("count", count)("gravity", gravity);
    }
    void OnEnable() override;
    void Update() override;

private:
    struct Chip {
        Ref<UIImage> image;
        Vector2 position, velocity;
        float spin = 0, angle = 0, sway = 0, phase = 0;
    };
    void Launch(Chip& chip, bool fromTop);
    std::vector<Chip> chips_;
};

}  // namespace qv
