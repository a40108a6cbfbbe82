#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/UISystem.h"

namespace qv {

void Canvas::OnEnable() {
    // A root canvas made after the UI's last look at the tree must still be laid out.
    if (gameObject()->transform().parent()) return;
    if (auto* ui = gameObject()->world().GetSystem<UISystem>()) ui->RegisterCanvas(this);
}

bool Canvas::Landscape(int w, int h) const {
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return false;
    return static_cast<float>(w) * referenceResolution.y >
           static_cast<float>(h) * referenceResolution.x;
}

Rect Canvas::LayoutRect(int w, int h, float scale) const {
    if (!(scale > 0)) scale = 1;
    float width = static_cast<float>(w) / scale, height = static_cast<float>(h) / scale;
    // A portrait layout stretched over a landscape window would spread its corners to the
    // far sides and lose its top and bottom; keep the reference shape instead.
    if (Landscape(w, h))
        width = std::min(width, referenceResolution.x * height / referenceResolution.y);
    return {-width * 0.5f, -height * 0.5f, width, height};
}

float Canvas::ComputeScale(int w, int h) const {
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    if (Landscape(w, h)) return static_cast<float>(h) / referenceResolution.y;
    float lw = std::log2(w / referenceResolution.x);
    float lh = std::log2(h / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * Mathf::Clamp01(matchWidthOrHeight));
}

}  // namespace qv
