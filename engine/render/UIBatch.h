#pragma once
// The screen-space batch drawn over the 3D scene, in submission order. Images
// sample one texture and text samples the glyph atlas in the same draw, and
// clip rectangles travel with each vertex, so a run of pieces costs one draw
// call until the image texture changes.
#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/UIMesh.h"

namespace qv {

class UIBatch {
public:
    enum class Fill : uint8_t { Image = 0, Glyphs = 1, Solid = 2 };

    struct GpuVertex {
        float x, y, u, v;
        Color32 color;
        int16_t clip[4];  // x0, y0, x1, y1 in drawable pixels
        uint8_t fill;
        uint8_t pad[3];
    };
    struct Range {
        const Texture* image = nullptr;   // unit 0
        const Texture* glyphs = nullptr;  // unit 1
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    void Clear();
    // Clip to r (drawable pixels) intersected with the current clip, until PopClip.
    void PushClip(const Rect& r);
    void PopClip();

    // An image piece; a null texture draws the vertex colours alone.
    void AddImage(const UIMesh& mesh, const Texture* texture, const UITransform& t = {});
    // Text laid out by TextLayout; glyphAtlas is the font library's atlas texture.
    void AddText(const UIMesh& mesh, const Texture* glyphAtlas, const UITransform& t = {});
    void AddSolid(const UIMesh& mesh, const UITransform& t = {});

    const std::vector<GpuVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<Range>& ranges() const { return ranges_; }
    bool empty() const { return indices_.empty(); }

private:
    void Add(const UIMesh& mesh, Fill fill, const Texture* texture, const UITransform& t);
    std::vector<GpuVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Range> ranges_;
    std::vector<Rect> clips_;
};

}  // namespace qv
