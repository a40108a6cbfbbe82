/*
 * Gathers UI meshes into one vertex and one index array, cut into ranges that each become a draw.
 * The three public add calls choose a fill and pass to Add, which copies the current clip into
 * every vertex, so a clip must be pushed before the pieces it limits. Clear also drops clips that
 * were never popped.
 */
#include "engine/render/UIBatch.h"

#include <algorithm>

namespace qv {

namespace {
// Rounds to the nearest pixel and limits to what int16_t holds, as 40000 would not survive the
// cast: it becomes 32767.
int16_t ToClip(float v) {
    return static_cast<int16_t>(std::clamp(std::floor(v + 0.5f), -32768.0f, 32767.0f));
}
}  // namespace

void UIBatch::Clear() {
    vertices_.clear();
    indices_.clear();
    ranges_.clear();
    clips_.clear();
}

void UIBatch::PushClip(const Rect& r) {
    Rect c = r;
    if (!clips_.empty()) {
        const Rect& p = clips_.back();
        float x0 = std::max(p.x, r.x), y0 = std::max(p.y, r.y);
        float x1 = std::min(p.xMax(), r.xMax()), y1 = std::min(p.yMax(), r.yMax());
        // Rectangles that do not overlap give a zero size, not a negative one, and Add skips
        // pieces under such a clip.
        c = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(c);
}

void UIBatch::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void UIBatch::AddImage(const UIMesh& mesh, const Texture* texture, const UITransform& t) {
    Add(mesh, texture ? Fill::Image : Fill::Solid, texture, t);
}

void UIBatch::AddText(const UIMesh& mesh, const Texture* glyphAtlas, const UITransform& t) {
    Add(mesh, glyphAtlas ? Fill::Glyphs : Fill::Solid, glyphAtlas, t);
}

void UIBatch::AddSolid(const UIMesh& mesh, const UITransform& t) {
    Add(mesh, Fill::Solid, nullptr, t);
}

void UIBatch::Add(const UIMesh& mesh, Fill fill, const Texture* texture, const UITransform& t) {
    if (mesh.indices.empty() || mesh.vertices.empty() || mesh.indices.size() % 3 != 0) return;
    const auto count = static_cast<uint32_t>(mesh.vertices.size());
    // Once base is added, an index past this mesh's own vertices would point into another piece's.
    if (*std::max_element(mesh.indices.begin(), mesh.indices.end()) >= count) return;
    int16_t clip[4] = {-32768, -32768, 32767, 32767};
    if (!clips_.empty()) {
        const Rect& c = clips_.back();
        if (c.width <= 0 || c.height <= 0) return;  // fully masked
        clip[0] = ToClip(c.x);
        clip[1] = ToClip(c.y);
        clip[2] = ToClip(c.xMax());
        clip[3] = ToClip(c.yMax());
    }

    // Continue the last range when it can take this piece's texture.
    Range* r = ranges_.empty() ? nullptr : &ranges_.back();
    // Only the last range is considered, which keeps the drawing order. An unused texture slot
    // accepts any texture, so text and a following image can share a range, and solid pieces fit
    // every range.
    bool fits = r != nullptr;
    if (fits && fill == Fill::Image) fits = !r->image || r->image == texture;
    if (fits && fill == Fill::Glyphs) fits = !r->glyphs || r->glyphs == texture;
    if (!fits) {
        ranges_.push_back({nullptr, nullptr, static_cast<uint32_t>(indices_.size()), 0});
        r = &ranges_.back();
    }
    if (fill == Fill::Image) r->image = texture;
    if (fill == Fill::Glyphs) r->glyphs = texture;

    auto base = static_cast<uint32_t>(vertices_.size());
    const bool plain = t.identity();
    for (const UIVertex& v : mesh.vertices) {
        Vector2 p = plain ? v.position : t.Apply(v.position);
        GpuVertex g{p.x,
                    p.y,
                    v.uv.x,
                    v.uv.y,
                    v.color,
                    {clip[0], clip[1], clip[2], clip[3]},
                    static_cast<uint8_t>(fill),
                    {0, 0, 0}};
        vertices_.push_back(g);
    }
    // Indices are shifted to the shared array: with 100 vertices already stored, index 2 becomes
    // 102.
    for (uint32_t i : mesh.indices) indices_.push_back(base + i);
    // Counted from the range's start, so it holds for both new and continued ranges.
    r->indexCount = static_cast<uint32_t>(indices_.size()) - r->firstIndex;
}

}  // namespace qv
