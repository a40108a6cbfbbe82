#pragma once
// Vertices of a piece of screen-space UI, before it goes into the batch. Mesh
// modifiers (gradients, shadows) edit these in place.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace qv {

struct UIVertex {
    Vector2 position;  // drawable pixels, origin lower-left, y up
    Vector2 uv;        // 0..1 for images; atlas pixels for glyphs
    Color32 color{255, 255, 255, 255};
};

struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;  // triangles into vertices

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool empty() const { return indices.empty(); }
    // Two triangles over four vertices given in order around the quad.
    void AddQuad(const UIVertex& a, const UIVertex& b, const UIVertex& c, const UIVertex& d) {
        auto base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
};

// 2D affine placement applied while batching: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct UITransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static UITransform Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    bool identity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
};

}  // namespace qv
