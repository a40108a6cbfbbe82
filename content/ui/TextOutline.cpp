/*
 * Replaces a graphic's mesh with stacked copies of it: the tinted shadow, eight tinted rim copies,
 * then the original last, so it is drawn on top.
 */
#include "content/ui/TextOutline.h"

#include <cmath>

namespace qv {

void TextOutline::ModifyMesh(UIMesh& mesh) {
    if (mesh.vertices.empty()) return;
    const UIMesh original = mesh;
    mesh.Clear();
    auto copy = [&](Vector2 offset, const Color& color) {
        // Indices are shifted past the vertices already there: in a second copy of a 4-vertex
        // quad, index 2 becomes 6.
        const auto base = static_cast<uint32_t>(mesh.vertices.size());
        for (UIVertex v : original.vertices) {
            v.position += offset;
            // Multiplies in the vertex's own alpha, so a faded text fades its rim too.
            v.color = Color32(Color{color.r, color.g, color.b, color.a * (v.color.a / 255.0f)});
            mesh.vertices.push_back(v);
        }
        for (uint32_t i : original.indices) mesh.indices.push_back(base + i);
    };
    if (shadowOffset.x != 0 || shadowOffset.y != 0) copy(shadowOffset, shadowColor);
    if (thickness > 0) {
        // Shortens the diagonals to the same distance.
        const float d = thickness, k = thickness * 0.7071f;
        const Vector2 rim[8] = {{d, 0}, {-d, 0}, {0, d},  {0, -d},
                                {k, k}, {-k, k}, {k, -k}, {-k, -k}};
        for (Vector2 o : rim) copy(o, outlineColor);
    }
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), original.vertices.begin(), original.vertices.end());
    for (uint32_t i : original.indices) mesh.indices.push_back(base + i);
}

}  // namespace qv
