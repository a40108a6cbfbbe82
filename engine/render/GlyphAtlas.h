#pragma once
// One coverage texture shared by every font: glyphs are rasterised into it on
// first use. It grows (keeping what it holds) and, if it is full at its largest,
// starts over with a new generation so cached layouts know to rebuild.
#include <cstdint>
#include <memory>

#include "engine/render/RectPacker.h"
#include "engine/render/Texture.h"

namespace qv {

class GlyphAtlas {
public:
    explicit GlyphAtlas(int size = 1024, int maxSize = 4096);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    uint32_t generation() const { return generation_; }

    // Copies a top-down coverage bitmap in; (x, y) is its lower-left in the atlas.
    // False when it cannot fit even in an emptied atlas.
    bool Place(int width, int height, const uint8_t* rows, int pitch, int& x, int& y);
    void Clear();

private:
    std::shared_ptr<Texture> texture_;
    RectPacker packer_;
    int maxSize_;
    uint32_t generation_ = 1;
};

}  // namespace qv
