#pragma once
// Sprites for the game's screens, drawn by our own code: rounded panels and
// buttons (nine-sliced, so one picture serves every size), bars drawn at their
// exact size (for fill amounts), gradients and discs. Pictures are drawn at
// twice the 480 x 800 reference so they stay sharp on large windows.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

namespace qv::art {

inline constexpr float kArtScale = 2.0f;  // picture pixels per reference unit

struct PanelStyle {
    float radius = 16;  // reference units
    Color32 fill{255, 255, 255, 255};
    Color32 fillTop{255, 255, 255, 255};  // used by bars only (a vertical ramp to it)
    float border = 0;                     // reference units
    Color32 borderColor{0, 0, 0, 255};
    float gloss = 0;  // bars only: strength 0..1 of the light band over the upper half
};

// A sprite of the whole picture; border gives nine-slice edges in picture pixels.
std::shared_ptr<Sprite> SpriteFromImage(const Image& image, const std::string& name,
                                        SpriteBorder border = {}, bool mipmaps = false);

// A rounded panel for UIImage::Type::Sliced: corners keep their radius at any size.
// Sliced corners are drawn one picture pixel per reference unit.
std::shared_ptr<Sprite> RoundedPanelSprite(const PanelStyle& style, const std::string& name);

// A rounded bar drawn at exactly width x height reference units (fill, ramp, gloss and
// border), for filled images whose picture must not stretch.
std::shared_ptr<Sprite> RoundedBarSprite(float width, float height, const PanelStyle& style,
                                         const std::string& name);

// Bottom-to-top colour ramp, to stretch over any rectangle.
std::shared_ptr<Sprite> VerticalGradientSprite(Color32 bottom, Color32 top,
                                               const std::string& name);

// A soft-edged disc, white by default so a UIImage colour can tint it.
std::shared_ptr<Sprite> DiscSprite(int diameter, Color32 color = {255, 255, 255, 255},
                                   const std::string& name = "Disc");

}  // namespace qv::art
