#pragma once
// A picture cut from a texture: a pixel rectangle (origin lower-left), a pivot,
// and nine-slice borders for stretchable frames.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace qv {

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;  // pixels
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;                  // pixels in the texture
    Vector2 pivot{0.5f, 0.5f};  // normalised within rect
    SpriteBorder border;
    float pixelsPerUnit = 100.0f;

    // The rect in 0..1 texture coordinates.
    Rect uv() const;
    // rect is clipped to the texture; nullptr without a texture or with nothing left.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                          Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f, SpriteBorder border = {});
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture,
                                          Vector2 pivot = {0.5f, 0.5f});
};

}  // namespace qv
