#include "engine/ui/Gradient.h"

#include <algorithm>

namespace qv {

void Gradient::ModifyMesh(UIMesh& mesh) {
    if (!isActiveAndEnabled() || mesh.vertices.empty()) return;
    const bool horizontal = GradientType == Type::Horizontal;
    auto coord = [horizontal](const UIVertex& v) {
        return horizontal ? v.position.x : v.position.y;
    };
    float lo = coord(mesh.vertices[0]), hi = lo;
    for (const UIVertex& v : mesh.vertices) {
        lo = std::min(lo, coord(v));
        hi = std::max(hi, coord(v));
    }
    // A flat mesh has no extent to blend over: all of it sits at the low edge.
    const float span = hi - lo;
    const Color end = EndColor.ToColor(), start = StartColor.ToColor();
    for (UIVertex& v : mesh.vertices) {
        const float t = std::clamp((span > 0 ? (coord(v) - lo) / span : 0.0f) - Offset, 0.0f, 1.0f);
        Color c = Color::Lerp(end, start, t);
        // The graphic's own fade still applies.
        c.a *= v.color.a / 255.0f;
        v.color = Color32(c);
    }
}

}  // namespace qv
