/*
 * Draws a square icon by evaluating shapes as distance functions and encodes the result as PNG
 * bytes in memory. MakePromoIconPng takes several samples per pixel, Shade colours each one by
 * testing it against the shapes, and stb_image_write turns the averaged pixels into a PNG.
 */
#include "server/score/PromoIcon.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qv::score {

namespace {

struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Signed distances in unit icon space (0..1, y down); negative inside.
float RoundedBox(float x, float y, float half, float radius) {
    // The box is shrunk by the radius and the distance then reduced by it, which rounds the
    // corners. With half 0.48 and radius 0.11, the point (0.98, 0.5) gives qx 0.11 and a result of
    // 0, exactly on the edge.
    float qx = std::fabs(x - 0.5f) - half + radius, qy = std::fabs(y - 0.5f) - half + radius;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Segment(float x, float y, float ax, float ay, float bx, float by, float width) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // Clamping the projection keeps the nearest point on the stroke, which gives round ends. The
    // two end points must differ, or this divides by zero.
    float t = Clamp01((px * dx + py * dy) / (dx * dx + dy * dy));
    float ex = px - dx * t, ey = py - dy * t;
    return std::sqrt(ex * ex + ey * ey) - width;
}

// The "V" of the name as two thick strokes meeting at the bottom.
float Chevron(float x, float y) {
    return std::min(Segment(x, y, 0.30f, 0.30f, 0.50f, 0.70f, 0.075f),
                    Segment(x, y, 0.70f, 0.30f, 0.50f, 0.70f, 0.075f));
}

// A four-pointed sparkle.
float Sparkle(float x, float y, float cx, float cy, float r) {
    float dx = std::fabs(x - cx) / r, dy = std::fabs(y - cy) / r;
    // Only the sign is a reliable measure here. A tip at dx 1, dy 0 gives 0, and so does dx = dy =
    // 0.25, which is what pulls the sides inward.
    return (std::sqrt(dx) + std::sqrt(dy) - 1.0f) * r * 0.5f;
}

// The colour of one sample and its coverage of the icon shape.
Rgb Shade(float x, float y, float& alpha) {
    // Coverage is all or nothing per sample; soft edges come from averaging in MakePromoIconPng.
    // The layers below are painted back to front, so their order decides what hides what.
    alpha = RoundedBox(x, y, 0.48f, 0.11f) < 0 ? 1.0f : 0.0f;
    const Rgb magenta{1.0f, 0.18f, 0.52f}, orange{1.0f, 0.62f, 0.05f}, gold{1.0f, 0.92f, 0.30f};
    float t = Clamp01((x + y) * 0.5f);
    Rgb c = Mix(magenta, orange, t);
    // A soft glow behind the letter.
    float gx = x - 0.5f, gy = y - 0.46f;
    float glow = Clamp01(1.0f - std::sqrt(gx * gx + gy * gy) / 0.42f);
    c = Mix(c, gold, glow * glow * 0.55f);
    // Speed lines trailing the letter.
    for (int i = 0; i < 3; ++i) {
        float ly = 0.40f + i * 0.09f;
        if (Segment(x, y, 0.07f + i * 0.03f, ly, 0.25f + i * 0.03f, ly, 0.014f) < 0)
            c = Mix(c, Rgb{1, 1, 1}, 0.6f);
    }
    // Subtracting the offset moves this copy right and down, so it shows as a shadow once the
    // white letter is painted over it.
    if (Chevron(x - 0.018f, y - 0.022f) < 0) c = Mix(c, Rgb{0.45f, 0.05f, 0.25f}, 0.6f);
    if (Chevron(x, y) < 0) c = Rgb{1.0f, 1.0f, 1.0f};
    if (Sparkle(x, y, 0.78f, 0.22f, 0.09f) < 0 || Sparkle(x, y, 0.22f, 0.62f, 0.05f) < 0)
        c = Rgb{1.0f, 0.98f, 0.80f};
    // A thin light rim.
    if (RoundedBox(x, y, 0.48f, 0.11f) > -0.014f) c = Mix(c, Rgb{1, 1, 1}, 0.35f);
    return c;
}

void AppendBytes(void* context, void* data, int size) {
    // Appends, so the PNG comes out whole however many pieces the encoder delivers.
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

std::string MakePromoIconPng(int size) {
    constexpr int kSamples = 4;  // per axis, for smooth edges
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    float x = (px + (sx + 0.5f) / kSamples) / size;
                    float y = (py + (sy + 0.5f) / kSamples) / size;
                    float alpha;
                    Rgb c = Shade(x, y, alpha);
                    r += c.r * alpha, g += c.g * alpha, b += c.b * alpha, a += alpha;
                }
            }
            unsigned char* p = &pixels[(static_cast<size_t>(py) * size + px) * 4];
            float n = kSamples * kSamples;
            // Colour is kept unpremultiplied so the edges do not darken.
            float cover = a > 0 ? a : 1;
            // Colour is divided by the covered samples but alpha by all 16. With 4 covered, alpha
            // is 64 while the colour stays at full strength.
            p[0] = static_cast<unsigned char>(std::lround(255 * r / cover));
            p[1] = static_cast<unsigned char>(std::lround(255 * g / cover));
            p[2] = static_cast<unsigned char>(std::lround(255 * b / cover));
            p[3] = static_cast<unsigned char>(std::lround(255 * a / n));
        }
    }
    std::string png;
    stbi_write_png_to_func(AppendBytes, &png, size, size, 4, pixels.data(), size * 4);
    return png;
}

}  // namespace qv::score
