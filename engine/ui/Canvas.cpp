#include "engine/ui/Canvas.h"

#include <cmath>

namespace qv {

float Canvas::ComputeScale(int w, int h) const {
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float lw = std::log2(w / referenceResolution.x);
    float lh = std::log2(h / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * Mathf::Clamp01(matchWidthOrHeight));
}

}  // namespace qv
