/*
 * Cuts checked pixel rectangles out of textures. Both Create overloads end in the same clipping
 * code, and uv() divides by the texture's current size on each call, so a texture that is resized
 * later still gives matching coordinates.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

namespace qv {

Rect Sprite::uv() const {
    if (!texture) return {0, 0, 1, 1};
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, SpriteBorder border) {
    if (!texture) return nullptr;
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    // Clamps the corners, not the size: x = -10 with width 30 becomes x = 0 with width 20.
    float x0 = std::clamp(rect.x, 0.0f, w), y0 = std::clamp(rect.y, 0.0f, h);
    float x1 = std::clamp(rect.x + rect.width, 0.0f, w),
          y1 = std::clamp(rect.y + rect.height, 0.0f, h);
    if (x1 <= x0 || y1 <= y0) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = {x0, y0, x1 - x0, y1 - y0};
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    s->border = border;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vector2 pivot) {
    if (!texture) return nullptr;
    // The size is read here because the next line moves the pointer away.
    Rect all{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Create(std::move(texture), all, pivot);
}

}  // namespace qv
