/*
 * Paints six cartoon portraits from a colour table and scales pictures to the same square size.
 * Each portrait is layered pixel by pixel, from background to face, by blending a colour over the
 * previous result with a shape's coverage as the weight. No state is kept, so equal input gives an
 * equal image.
 */
#include "content/social/SocialAvatars.h"

#include <algorithm>
#include <cmath>

namespace qv::social {

namespace {

struct Look {
    Color32 back, skin, cap, shirt;
};

constexpr Look kLooks[kAvatarCount] = {
    {{255, 170, 40, 255}, {245, 200, 160, 255}, {220, 40, 50, 255}, {40, 110, 220, 255}},
    {{80, 190, 240, 255}, {200, 140, 100, 255}, {30, 30, 60, 255}, {250, 200, 40, 255}},
    {{130, 210, 90, 255}, {255, 215, 180, 255}, {150, 60, 200, 255}, {230, 80, 140, 255}},
    {{240, 100, 150, 255}, {150, 100, 70, 255}, {40, 170, 120, 255}, {250, 250, 250, 255}},
    {{160, 120, 240, 255}, {240, 190, 150, 255}, {255, 140, 20, 255}, {60, 60, 70, 255}},
    {{60, 200, 190, 255}, {220, 170, 130, 255}, {250, 230, 60, 255}, {220, 50, 60, 255}},
};

// Moves each channel from a towards b by t, clamped to 0..1. Halfway from 245 to 30 is 137.5,
// stored as 138.
Color32 Blend(Color32 a, Color32 b, float t) {
    auto mix = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::lround(x + (y - x) * std::clamp(t, 0.0f, 1.0f)));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// Coverage of a disc at (cx, cy) radius r for the pixel centre (x, y): soft one-pixel edge.
float Disc(float x, float y, float cx, float cy, float r) {
    // At distance r from the centre the coverage is 0.5; it reaches 1 at r - 0.5 and 0 at r + 0.5.
    return std::clamp(r - std::hypot(x - cx, y - cy) + 0.5f, 0.0f, 1.0f);
}

float Box(float x, float y, float x0, float y0, float x1, float y1) {
    return (x >= x0 && x <= x1 && y >= y0 && y <= y1) ? 1.0f : 0.0f;
}

}  // namespace

// An index outside the table wraps round in both directions: 6 gives look 0, and -1 gives (-1 + 6)
// % 6 = 5.
Image AvatarImage(int index) {
    const Look& look = kLooks[((index % kAvatarCount) + kAvatarCount) % kAvatarCount];
    Image image(kAvatarSide, kAvatarSide);
    const Color32 eye{30, 30, 40, 255}, white{255, 255, 255, 255};
    for (int py = 0; py < kAvatarSide; ++py)
        for (int px = 0; px < kAvatarSide; ++px) {
            // Painted top-down (y grows downwards); rows are stored bottom-up.
            const float x = px + 0.5f, y = kAvatarSide - py - 0.5f;
            // The backdrop is a quarter white at the top edge and fades to the plain colour at the
            // bottom.
            Color32 c = Blend(look.back, white, 0.25f * (1 - y / kAvatarSide));
            // The shirt's centre lies below the 128-pixel picture, so just the top of the disc,
            // from about y = 100, shows as shoulders.
            c = Blend(c, look.shirt, Disc(x, y, 64, 150, 50));
            c = Blend(c, look.skin, Box(x, y, 56, 84, 72, 104));
            c = Blend(c, look.skin, Disc(x, y, 64, 62, 30));
            // Multiplying by the box keeps the part of the disc above y = 50, which makes a dome;
            // the next box adds a peak to the right.
            c = Blend(c, look.cap, Disc(x, y, 64, 50, 31) * Box(x, y, 0, 0, 128, 50));
            c = Blend(c, look.cap, Box(x, y, 64, 42, 102, 50));
            c = Blend(c, white, Disc(x, y, 53, 64, 6));
            c = Blend(c, white, Disc(x, y, 75, 64, 6));
            c = Blend(c, eye, Disc(x, y, 54, 65, 3));
            c = Blend(c, eye, Disc(x, y, 76, 65, 3));
            c = Blend(c, Blend(look.skin, eye, 0.5f),
                      Box(x, y, 56, 78, 72, 81) * (1 - Disc(x, y, 64, 71, 6)));
            image.Set(px, py, c);
        }
    return image;
}

Image ToAvatarSize(const Image& picture) {
    const int side = kAvatarSide, w = picture.width(), h = picture.height();
    // This must come before sampling: the one-pixel minimum below would read outside an empty
    // picture.
    if (picture.empty()) return {};
    Image out(side, side);
    for (int y = 0; y < side; ++y) {
        // Each block spans at least one source row, so n is never zero. With h = 300, output rows
        // 0 and 1 take source rows 0-1 and 2-3; with h = 64, each source row serves two output
        // rows. Width and height scale separately, so a picture that is not square is stretched.
        const int y0 = y * h / side, y1 = std::max(y0 + 1, (y + 1) * h / side);
        for (int x = 0; x < side; ++x) {
            const int x0 = x * w / side, x1 = std::max(x0 + 1, (x + 1) * w / side);
            double sum[4] = {0, 0, 0, 0};
            int n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx, ++n) {
                    const Color32 p = picture.At(sx, sy);
                    sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += p.a;
                }
            out.Set(x, y,
                    {static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n),
                     static_cast<uint8_t>(sum[2] / n), static_cast<uint8_t>(sum[3] / n)});
        }
    }
    return out;
}

}  // namespace qv::social
