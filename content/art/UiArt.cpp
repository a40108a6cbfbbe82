/*
 * Produces ready-made UI sprites by painting into a temporary image and converting it. The
 * builders set up an image, draw on it through Painter and finish in SpriteFromImage, which makes
 * the texture and a centred sprite over the full picture. Panels carry a stretch border, while
 * bars, gradients and discs use the default one.
 */
#include "content/art/UiArt.h"

#include <algorithm>
#include <cmath>

#include "content/art/Painter.h"
#include "engine/render/Texture.h"

namespace qv::art {

std::shared_ptr<Sprite> SpriteFromImage(const Image& image, const std::string& name,
                                        SpriteBorder border, bool mipmaps) {
    auto texture = Texture::FromImage(image, mipmaps);
    texture->name = name;
    auto sprite = Sprite::Create(texture, Rect(0, 0, image.width(), image.height()), {0.5f, 0.5f},
                                 100.0f, border);
    if (sprite) sprite->name = name;
    return sprite;
}

std::shared_ptr<Sprite> RoundedPanelSprite(const PanelStyle& style, const std::string& name) {
    // Corner, one pixel of stretchable middle, corner.
    const int r = std::max(1, static_cast<int>(std::ceil(style.radius)));
    // A radius of 11.5 gives r = 12 and a 26-pixel square, with two pixels between the corners.
    // The minimum r of 1 keeps a square-cornered panel at 4 pixels.
    const int size = r * 2 + 2;
    Image image(size, size);
    Painter p(image);
    const Rect all(0, 0, size, size);
    p.RoundedRect(all, style.radius, style.fill);
    if (style.border > 0) p.RoundedRectOutline(all, style.radius, style.border, style.borderColor);
    const float edge = static_cast<float>(r);
    return SpriteFromImage(image, name, {edge, edge, edge, edge});
}

std::shared_ptr<Sprite> RoundedBarSprite(float width, float height, const PanelStyle& style,
                                         const std::string& name) {
    const int w = std::max(2, static_cast<int>(std::lround(width * kArtScale)));
    const int h = std::max(2, static_cast<int>(std::lround(height * kArtScale)));
    const float radius = style.radius * kArtScale;
    Image image(w, h);
    Painter p(image);
    const Rect all(0, 0, w, h);
    p.RoundedRect(all, radius, VerticalRamp(0, h, style.fill, style.fillTop));
    if (style.gloss > 0) {
        // A soft light band across the upper half, inset from the edges.
        const float inset = std::max(style.border * kArtScale, h * 0.12f);
        // With h = 100 and an inset of 12, the band runs from y = 52 to 88, leaving the inset free
        // at the top.
        Rect band(inset, h * 0.52f, w - inset * 2, h * 0.48f - inset);
        p.RoundedRect(
            band, std::max(0.0f, radius - inset),
            VerticalRamp(band.y, band.yMax(), WithAlpha({255, 255, 255, 255}, 0.1f * style.gloss),
                         WithAlpha({255, 255, 255, 255}, 0.55f * style.gloss)));
    }
    // Drawn last so that the border stays on top of fill and gloss.
    if (style.border > 0)
        p.RoundedRectOutline(all, radius, style.border * kArtScale, style.borderColor);
    return SpriteFromImage(image, name);
}

std::shared_ptr<Sprite> VerticalGradientSprite(Color32 bottom, Color32 top,
                                               const std::string& name) {
    Image image(4, 256);
    Painter p(image);
    p.FillRect(Rect(0, 0, 4, 256), VerticalRamp(0, 256, bottom, top));
    return SpriteFromImage(image, name);
}

std::shared_ptr<Sprite> DiscSprite(int diameter, Color32 color, const std::string& name) {
    diameter = std::max(2, diameter);
    Image image(diameter, diameter);
    Painter p(image);
    const float r = diameter * 0.5f;
    // Half a pixel short of the image edge, which leaves room for the rim to fade out instead of
    // being cut flat.
    p.Circle({r, r}, r - 0.5f, color);
    return SpriteFromImage(image, name);
}

}  // namespace qv::art
