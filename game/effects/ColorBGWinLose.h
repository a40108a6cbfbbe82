#pragma once
// The backdrop of a race result: one colour for a win, another for a loss.
#include <memory>

#include "engine/core/Component.h"

namespace qv {

class Material;

class ColorBGWinLose : public Component {
    QV_COMPONENT(ColorBGWinLose)
public:
    std::shared_ptr<Material> matBackground;
    Color winBackground{0.2f, 0.75f, 0.3f, 1};
    Color loseBackground{0.8f, 0.2f, 0.2f, 1};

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
