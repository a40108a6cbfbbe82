#pragma once
// Shelf packing of rectangles into a growing page (glyph and sprite atlases).
#include <vector>

namespace qv {

class RectPacker {
public:
    RectPacker(int width, int height) : width_(width), height_(height) {}
    // Finds room for a w x h block; false when the page is full.
    bool Pack(int w, int h, int& x, int& y);
    // Makes the page bigger; placed blocks stay where they are.
    void Grow(int width, int height);
    void Reset();
    int width() const { return width_; }
    int height() const { return height_; }

private:
    struct Shelf {
        int y, height, x;
    };
    int width_, height_;
    int top_ = 0;
    std::vector<Shelf> shelves_;
};

}  // namespace qv
