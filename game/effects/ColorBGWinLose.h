#pragma once
// The race result screen's backdrop: one colour for a win, another for a loss.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qv {

class Material;

class ColorBGWinLose : public Component {
    QV_COMPONENT(ColorBGWinLose)
public:
    std::shared_ptr<Material> matBackground;
    Color winBackground{0.2f, 0.75f, 0.35f, 1};
    Color loseBackground{0.8f, 0.2f, 0.25f, 1};

    template <class V>
    void Reflect(V& v) {
        v("winBackground", winBackground)("loseBackground", loseBackground);
    }
    static void RegisterMethods(MethodRegistry<ColorBGWinLose>& r) {
        r.Add("SetColor", &ColorBGWinLose::SetColor);
    }
    void SetColor(bool winStatus);
};

}  // namespace qv
