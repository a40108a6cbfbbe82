#pragma once
// Packs many small UI pictures into one texture so a whole screen of images
// draws in one batch.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/RectPacker.h"
#include "engine/render/Sprite.h"

namespace qv {

class SpriteAtlas {
public:
    explicit SpriteAtlas(int size = 1024, int maxSize = 4096);

    // nullptr when the picture does not fit even at the largest size.
    std::shared_ptr<Sprite> Add(const std::string& name, const Image& image,
                                Vector2 pivot = {0.5f, 0.5f}, SpriteBorder border = {},
                                float pixelsPerUnit = 100.0f);
    std::shared_ptr<Sprite> Find(std::string_view name) const;
    const std::shared_ptr<Texture>& texture() const { return texture_; }

private:
    // Sprite rects point into texture pixels, so growing the page moves nothing
    // but the normalised UVs, which Sprite::uv() derives on demand.
    std::shared_ptr<Texture> texture_;
    RectPacker packer_;
    int maxSize_;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites_;
};

}  // namespace qv
