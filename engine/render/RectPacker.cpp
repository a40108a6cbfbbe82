/*
 * Packs blocks left to right onto horizontal shelves stacked from y = 0, opening a new shelf when
 * no existing one suits.
 */
#include "engine/render/RectPacker.h"

namespace qv {

bool RectPacker::Pack(int w, int h, int& x, int& y) {
    if (w <= 0 || h <= 0 || w > width_) return false;
    // The lowest shelf that fits without wasting more than half its height.
    Shelf* best = nullptr;
    // For h = 10, shelves of height 10 to 20 qualify; on equal heights the earlier shelf wins. x
    // and y are written only on success.
    for (Shelf& s : shelves_)
        if (s.height >= h && s.height <= h * 2 && s.x + w <= width_ &&
            (!best || s.height < best->height))
            best = &s;
    if (!best) {
        if (top_ + h > height_) return false;
        shelves_.push_back({top_, h, 0});
        top_ += h;
        best = &shelves_.back();
    }
    x = best->x;
    y = best->y;
    best->x += w;
    return true;
}

void RectPacker::Grow(int width, int height) {
    if (width > width_) width_ = width;
    if (height > height_) height_ = height;
}

void RectPacker::Reset() {
    shelves_.clear();
    top_ = 0;
}

}  // namespace qv
