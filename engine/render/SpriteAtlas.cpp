/*
 * Copies pictures into one shared texture and hands out sprites that point at their places. Add
 * finds room, enlarging the page if needed, writes the padded pixels and files the sprite under
 * its name for Find.
 */
#include "engine/render/SpriteAtlas.h"

#include <algorithm>

namespace qv {

namespace {
constexpr int kPad = 2;  // edge pixels repeated around each picture against filtering bleed
}

SpriteAtlas::SpriteAtlas(int size, int maxSize)
    : texture_(std::make_shared<Texture>(size, size)), packer_(size, size), maxSize_(maxSize) {}

std::shared_ptr<Sprite> SpriteAtlas::Add(const std::string& name, const Image& image, Vector2 pivot,
                                         SpriteBorder border, float pixelsPerUnit) {
    if (image.empty()) return nullptr;
    int w = image.width() + kPad * 2, h = image.height() + kPad * 2;
    int x = 0, y = 0;
    // Each failure doubles the page and tries again, say 1024 to 2048 to 4096. Packer and texture
    // must grow together, or packed positions would fall outside the pixels.
    while (!packer_.Pack(w, h, x, y)) {
        int size = texture_->width() * 2;
        if (size > maxSize_) return nullptr;
        packer_.Grow(size, size);
        texture_->Resize(size, size);
    }
    Image padded(w, h);
    // Clamping repeats the nearest edge pixel in the border: with a pad of 2, columns 0, 1 and 2
    // all read source column 0.
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
            padded.Set(px, py,
                       image.At(std::clamp(px - kPad, 0, image.width() - 1),
                                std::clamp(py - kPad, 0, image.height() - 1)));
    texture_->SetPixels(x, y, padded);
    auto sprite =
        Sprite::Create(texture_,
                       Rect(static_cast<float>(x + kPad), static_cast<float>(y + kPad),
                            static_cast<float>(image.width()), static_cast<float>(image.height())),
                       pivot, pixelsPerUnit, border);
    sprite->name = name;
    // Adding a name again replaces the entry; holders of the earlier sprite keep it.
    sprites_[name] = sprite;
    return sprite;
}

std::shared_ptr<Sprite> SpriteAtlas::Find(std::string_view name) const {
    auto it = sprites_.find(std::string(name));
    return it != sprites_.end() ? it->second : nullptr;
}

}  // namespace qv
