#pragma once
// A small software painter for the game's procedural UI art (flags, icons,
// panels, backgrounds): anti-aliased shapes blended over an Image. Coordinates
// are pixels with the origin at the lower-left corner, like the Image rows.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace qv::art {

Color32 Mix(Color32 a, Color32 b, float t);
Color32 WithAlpha(Color32 c, float alpha);  // alpha 0..1 multiplies the colour's own
Color32 Shade(Color32 c, float factor);     // scales r, g, b; keeps alpha

// Colour of a shape at a point, for gradients inside a shape.
using Paint = std::function<Color32(Vector2 point)>;
Paint Solid(Color32 c);
// From `bottom` at y0 to `top` at y1 (clamped outside).
Paint VerticalRamp(float y0, float y1, Color32 bottom, Color32 top);
Paint HorizontalRamp(float x0, float x1, Color32 left, Color32 right);

class Painter {
public:
    explicit Painter(Image& image) : image_(image) {}
    Image& image() { return image_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }

    void Clear(Color32 c);
    // Blends c over the pixel with coverage 0..1; outside the picture nothing happens.
    void Blend(int x, int y, Color32 c, float coverage);

    void FillRect(Rect r, const Paint& paint);
    void FillRect(Rect r, Color32 c) { FillRect(r, Solid(c)); }
    void RoundedRect(Rect r, float radius, const Paint& paint);
    void RoundedRect(Rect r, float radius, Color32 c) { RoundedRect(r, radius, Solid(c)); }
    // The band between the rounded rect's edge and `width` inside it.
    void RoundedRectOutline(Rect r, float radius, float width, Color32 c);
    void Circle(Vector2 centre, float radius, const Paint& paint);
    void Circle(Vector2 centre, float radius, Color32 c) { Circle(centre, radius, Solid(c)); }
    void Ring(Vector2 centre, float radius, float width, Color32 c);
    // A thick segment with round ends.
    void Line(Vector2 a, Vector2 b, float width, const Paint& paint);
    void Line(Vector2 a, Vector2 b, float width, Color32 c) { Line(a, b, width, Solid(c)); }
    // Any simple or self-crossing outline (even-odd).
    void Polygon(const std::vector<Vector2>& points, const Paint& paint);
    void Polygon(const std::vector<Vector2>& points, Color32 c) { Polygon(points, Solid(c)); }
    // A regular star; degrees turns the first point from straight up.
    void Star(Vector2 centre, float outer, float inner, float degrees, Color32 c, int points = 5);
    // Keeps only what lies inside the rounded rectangle (alpha scaled by coverage).
    void ClipRoundedRect(Rect r, float radius);

    // Signed distance helpers (negative inside), shared with custom shapes.
    static float RoundedRectDistance(Vector2 p, Rect r, float radius);
    static float SegmentDistance(Vector2 p, Vector2 a, Vector2 b);
    static float PolygonDistance(Vector2 p, const std::vector<Vector2>& points);
    static std::vector<Vector2> StarPoints(Vector2 centre, float outer, float inner, float degrees,
                                           int points);

    // Paints every pixel of bounds whose centre lies within the shape given by its
    // signed distance; the edge is smoothed over one pixel.
    void Shape(Rect bounds, const std::function<float(Vector2)>& distance, const Paint& paint);

private:
    Image& image_;
};

}  // namespace qv::art
