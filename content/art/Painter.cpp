/*
 * Paints anti-aliased shapes into an image by means of signed distances. The shape methods each
 * describe themselves as a bounding box and a function that is negative inside; Shape turns that
 * distance into pixel coverage, asks the paint for a colour and hands both to Blend. Colours are
 * stored with straight alpha, and later calls blend over earlier ones, so call order is layer
 * order. ClipRoundedRect works differently: it cuts down the alpha of what is already there.
 */
#include "content/art/Painter.h"

#include <algorithm>
#include <cmath>

namespace qv::art {

namespace {

uint8_t Byte(float v) {
    return static_cast<uint8_t>(Mathf::Clamp(v, 0.0f, 255.0f) + 0.5f);
}

float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

}  // namespace

Color32 Mix(Color32 a, Color32 b, float t) {
    t = Mathf::Clamp01(t);
    auto lerp = [t](uint8_t x, uint8_t y) { return Byte(x + (y - x) * t); };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

Color32 WithAlpha(Color32 c, float alpha) {
    c.a = Byte(c.a * Mathf::Clamp01(alpha));
    return c;
}

Color32 Shade(Color32 c, float factor) {
    return {Byte(c.r * factor), Byte(c.g * factor), Byte(c.b * factor), c.a};
}

Paint Solid(Color32 c) {
    return [c](Vector2) { return c; };
}

Paint VerticalRamp(float y0, float y1, Color32 bottom, Color32 top) {
    // Captured by value because the returned paint outlives this call. Equal limits would divide
    // by zero, so they give the bottom colour throughout.
    return [=](Vector2 p) { return Mix(bottom, top, y1 == y0 ? 0.0f : (p.y - y0) / (y1 - y0)); };
}

Paint HorizontalRamp(float x0, float x1, Color32 left, Color32 right) {
    return [=](Vector2 p) { return Mix(left, right, x1 == x0 ? 0.0f : (p.x - x0) / (x1 - x0)); };
}

void Painter::Clear(Color32 c) {
    std::fill(image_.pixels().begin(), image_.pixels().end(), c);
}

void Painter::Blend(int x, int y, Color32 c, float coverage) {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
    const float sa = c.a / 255.0f * Mathf::Clamp01(coverage);
    // Besides saving work, this return guarantees that oa is above zero for the division below.
    if (sa <= 0) return;
    const Color32 d = image_.At(x, y);
    const float da = d.a / 255.0f;
    const float oa = sa + da * (1 - sa);
    // Straight alpha: the destination only counts by what shows through.
    auto channel = [&](uint8_t s, uint8_t dst) {
        // The weighted sum is divided by the resulting alpha to get back to straight colour.
        // Opaque white at coverage 0.5 over opaque black gives 127.5 / 1, stored as 128.
        return Byte((s * sa + dst * da * (1 - sa)) / oa);
    };
    image_.Set(x, y, {channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b), Byte(oa * 255.0f)});
}

void Painter::Shape(Rect bounds, const std::function<float(Vector2)>& distance,
                    const Paint& paint) {
    // The box is widened by a pixel for the soft edge, then cut to the image. Anything of the
    // shape beyond its bounds is not painted, so custom shapes must pass a box that encloses them.
    const int x0 = std::max(0, static_cast<int>(std::floor(bounds.x - 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(bounds.y - 1)));
    const int x1 = std::min(image_.width(), static_cast<int>(std::ceil(bounds.xMax() + 1)));
    const int y1 = std::min(image_.height(), static_cast<int>(std::ceil(bounds.yMax() + 1)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Vector2 p{x + 0.5f, y + 0.5f};
            // Distances must be in pixels: -0.5 or less gives full coverage, 0 gives half, and 0.5
            // or more gives none.
            const float coverage = Mathf::Clamp01(0.5f - distance(p));
            if (coverage > 0) Blend(x, y, paint(p), coverage);
        }
}

// Measures to an inner box shrunk by the radius, then subtracts the radius. For a 10 x 10 rect
// with radius 2, the centre has qx = qy = -3 and yields -3 - 2 = -5. The radius is capped at half
// the shorter side, so an oversized one gives a pill.
float Painter::RoundedRectDistance(Vector2 p, Rect r, float radius) {
    radius = std::min({radius, r.width * 0.5f, r.height * 0.5f});
    const float qx = std::fabs(p.x - (r.x + r.width * 0.5f)) - (r.width * 0.5f - radius);
    const float qy = std::fabs(p.y - (r.y + r.height * 0.5f)) - (r.height * 0.5f - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Painter::SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 pa = p - a, ba = b - a;
    const float len2 = Dot(ba, ba);
    // A zero-length segment falls back to the distance from a, so a line between equal points is
    // drawn as a dot.
    const float h = len2 > 0 ? Mathf::Clamp01(Dot(pa, ba) / len2) : 0.0f;
    return (pa - ba * h).Magnitude();
}

float Painter::PolygonDistance(Vector2 p, const std::vector<Vector2>& v) {
    if (v.size() < 3) return 1e9f;
    // Keeps the smallest squared distance over the edges and takes one root at the end. The sign
    // starts positive (outside) and flips at each edge crossed; j trails i from the last vertex,
    // which closes the outline.
    float d = Dot(p - v[0], p - v[0]);
    float sign = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vector2 e = v[j] - v[i], w = p - v[i];
        const Vector2 b = w - e * Mathf::Clamp01(Dot(w, e) / std::max(Dot(e, e), 1e-12f));
        d = std::min(d, Dot(b, b));
        // The edge's y range includes its lower end but not its upper one, so a vertex shared by
        // two edges is not counted twice, and horizontal edges never flip the sign.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

std::vector<Vector2> Painter::StarPoints(Vector2 centre, float outer, float inner, float degrees,
                                         int points) {
    std::vector<Vector2> out;
    out.reserve(static_cast<size_t>(points) * 2);
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up and steps clockwise, alternating outer and inner radius. With 5
        // points the step is 36 degrees: 90 outer, 54 inner, 18 outer. A positive turn is
        // anticlockwise.
        const float a = (90.0f + degrees - i * 180.0f / points) * Mathf::Deg2Rad;
        const float r = i % 2 == 0 ? outer : inner;
        out.push_back({centre.x + std::cos(a) * r, centre.y + std::sin(a) * r});
    }
    return out;
}

void Painter::FillRect(Rect r, const Paint& paint) {
    RoundedRect(r, 0, paint);
}

void Painter::RoundedRect(Rect r, float radius, const Paint& paint) {
    Shape(
        r, [&](Vector2 p) { return RoundedRectDistance(p, r, radius); }, paint);
}

void Painter::RoundedRectOutline(Rect r, float radius, float width, Color32 c) {
    Shape(
        r,
        [&](Vector2 p) {
            const float d = RoundedRectDistance(p, r, radius);
            // Inside only where d is between -width and 0. With width 3, d = -1 gives -1 and is
            // painted; d = -5 gives 2 and is not.
            return std::max(d, -d - width);
        },
        Solid(c));
}

void Painter::Circle(Vector2 centre, float radius, const Paint& paint) {
    Rect bounds{centre.x - radius, centre.y - radius, radius * 2, radius * 2};
    Shape(
        bounds, [&](Vector2 p) { return (p - centre).Magnitude() - radius; }, paint);
}

void Painter::Ring(Vector2 centre, float radius, float width, Color32 c) {
    Rect bounds{centre.x - radius, centre.y - radius, radius * 2, radius * 2};
    Shape(
        bounds,
        [&](Vector2 p) {
            return std::fabs((p - centre).Magnitude() - (radius - width * 0.5f)) - width * 0.5f;
        },
        Solid(c));
}

void Painter::Line(Vector2 a, Vector2 b, float width, const Paint& paint) {
    const float h = width * 0.5f;
    Rect bounds{std::min(a.x, b.x) - h, std::min(a.y, b.y) - h, std::fabs(a.x - b.x) + width,
                std::fabs(a.y - b.y) + width};
    Shape(
        bounds, [&](Vector2 p) { return SegmentDistance(p, a, b) - h; }, paint);
}

void Painter::Polygon(const std::vector<Vector2>& points, const Paint& paint) {
    if (points.size() < 3) return;
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Vector2& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    Shape(
        {x0, y0, x1 - x0, y1 - y0}, [&](Vector2 p) { return PolygonDistance(p, points); }, paint);
}

void Painter::Star(Vector2 centre, float outer, float inner, float degrees, Color32 c, int points) {
    Polygon(StarPoints(centre, outer, inner, degrees, points), c);
}

void Painter::ClipRoundedRect(Rect r, float radius) {
    // Scans the whole image, not just r, because pixels outside the rectangle must lose their
    // alpha. Call it after the drawing it should trim; later shapes are not clipped.
    for (int y = 0; y < image_.height(); ++y)
        for (int x = 0; x < image_.width(); ++x) {
            const float coverage =
                Mathf::Clamp01(0.5f - RoundedRectDistance({x + 0.5f, y + 0.5f}, r, radius));
            if (coverage >= 1) continue;
            Color32 c = image_.At(x, y);
            c.a = Byte(c.a * coverage);
            image_.Set(x, y, c);
        }
}

}  // namespace qv::art
