/*
 * Packs glyph bitmaps into one square texture and reports where each landed. A bitmap that finds
 * no room makes the atlas double until the limit, then empties it once and tries a last time.
 * Clearing moves the generation on, which makes positions handed out earlier invalid.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace qv {

namespace {
constexpr int kPad = 1;  // empty border so bilinear sampling never picks up a neighbour
}

GlyphAtlas::GlyphAtlas(int size, int maxSize)
    : texture_(std::make_shared<Texture>(size, size, TextureFormat::Alpha8)),
      packer_(size, size),
      maxSize_(std::max(size, maxSize)) {
    texture_->name = "GlyphAtlas";
}

bool GlyphAtlas::Place(int width, int height, const uint8_t* rows, int pitch, int& x, int& y) {
    if (width <= 0 || height <= 0) return false;
    // A 10x12 glyph reserves 12x14, and the returned corner is moved in by one.
    const int w = width + kPad * 2, h = height + kPad * 2;
    if (w > maxSize_ || h > maxSize_) return false;
    bool cleared = false;
    while (!packer_.Pack(w, h, x, y)) {
        int size = texture_->width() * 2;
        if (size <= maxSize_) {
            // Packer and texture must grow together, since the row offsets below use the texture's
            // width.
            packer_.Grow(size, size);
            texture_->Resize(size, size);
        } else if (!cleared) {
            Clear();
            cleared = true;
        } else {
            return false;
        }
    }
    x += kPad;
    y += kPad;
    auto& data = texture_->data();
    const int tw = texture_->width();
    // FreeType rows run top-down; the atlas is stored bottom-up like every texture.
    for (int r = 0; r < height; ++r)
        std::memcpy(&data[static_cast<size_t>(y + height - 1 - r) * tw + x],
                    rows + static_cast<ptrdiff_t>(r) * pitch, static_cast<size_t>(width));
    // Only the glyph's own rectangle is marked; its border is not written.
    texture_->MarkRegionChanged({x, y, width, height});
    return true;
}

void GlyphAtlas::Clear() {
    packer_.Reset();
    std::fill(texture_->data().begin(), texture_->data().end(), 0);
    texture_->MarkChanged();
    ++generation_;
}

}  // namespace qv
