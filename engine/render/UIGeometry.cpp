/*
 * Appends vertices and triangle indices for UI rectangles to a UIMesh. Position and uv are taken
 * at the same fractions of their rectangles, so cutting a shape also cuts its image. Sliced images
 * and straight fills break down into quads, while radial fills become a triangle fan worked out in
 * the unit square and mapped to the rectangle last. The mesh is not cleared first, so successive
 * calls accumulate in it.
 */
#include "engine/render/UIGeometry.h"

#include <algorithm>

namespace qv::UIGeometry {

namespace {
// s and t are fractions across and up the rectangle: with rect.x 10 and width 200, s = 0.25 lands
// at x = 60.
UIVertex Vert(const Rect& rect, const Rect& uv, float s, float t, Color32 c) {
    return {{rect.x + rect.width * s, rect.y + rect.height * t},
            {uv.x + uv.width * s, uv.y + uv.height * t},
            c};
}

// Exit point of the ray from centre c at angle a (radians) out of the unit square.
Vector2 SquareExit(Vector2 c, float a) {
    // t becomes the distance to the nearest side the ray is heading for. From (0.5, 0.5) at angle
    // 0 that is 0.5, which gives the exit (1, 0.5).
    Vector2 d{std::cos(a), std::sin(a)};
    float t = 1e9f;
    // The thresholds treat a nearly parallel ray as parallel. From corner (0, 0) at half pi, cos
    // gives about -4e-8 instead of 0; dividing by it would make t zero and pull the exit back onto
    // the corner.
    if (d.x > 1e-7f) t = std::min(t, (1.0f - c.x) / d.x);
    if (d.x < -1e-7f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-7f) t = std::min(t, (1.0f - c.y) / d.y);
    if (d.y < -1e-7f) t = std::min(t, -c.y / d.y);
    return {std::clamp(c.x + d.x * t, 0.0f, 1.0f), std::clamp(c.y + d.y * t, 0.0f, 1.0f)};
}

// A pie slice of the unit square around c from angle start sweeping by sweep
// (radians, negative = clockwise), as a triangle fan.
void AddPie(UIMesh& mesh, const Rect& rect, const Rect& uv, Color32 color, Vector2 c, float start,
            float sweep) {
    if (std::fabs(sweep) < 1e-6f) return;
    std::vector<Vector2> pts;
    pts.push_back(SquareExit(c, start));
    const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    struct Along {
        float t;
        Vector2 p;
    };
    std::vector<Along> passed;
    // Square corners inside the sweep become rim points; without them the fan would cut straight
    // across between its two ends. A corner lying on the centre has no direction and is skipped.
    for (Vector2 k : corners) {
        Vector2 d = k - c;
        if (d.SqrMagnitude() < 1e-10f) continue;
        // Turns the corner's angle into the distance swept before reaching it, from 0 to two pi.
        // With start -pi/2 and a clockwise sweep, corner (0, 0) of a centred pie sits at -3pi/4,
        // so rel is -pi/4 and flips to pi/4.
        float rel = std::atan2(d.y, d.x) - start;
        if (sweep < 0) rel = -rel;
        rel = Mathf::Repeat(rel, 2.0f * Mathf::PI);
        // The margins drop corners that the start or end point already covers, which would only
        // add empty triangles.
        if (rel > 1e-5f && rel < std::fabs(sweep) - 1e-5f) passed.push_back({rel, k});
    }
    // The corner table has a fixed order, so the hits are sorted into the order the sweep meets
    // them.
    std::sort(passed.begin(), passed.end(),
              [](const Along& a, const Along& b) { return a.t < b.t; });
    for (const Along& a : passed) pts.push_back(a.p);
    pts.push_back(SquareExit(c, start + sweep));

    // Read before anything is pushed, so indices stay right in a mesh that already holds vertices.
    // The centre goes at base and the rim points follow.
    auto base = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back(Vert(rect, uv, c.x, c.y, color));
    for (Vector2 p : pts) mesh.vertices.push_back(Vert(rect, uv, p.x, p.y, color));
    for (uint32_t i = 0; i + 1 < pts.size(); ++i) {
        uint32_t a = base + 1 + i, b = base + 2 + i;
        // Keep every triangle wound the same way for the batch.
        if (sweep < 0) std::swap(a, b);
        mesh.indices.insert(mesh.indices.end(), {base, a, b});
    }
}
}  // namespace

void AddQuad(UIMesh& mesh, const Rect& rect, const Rect& uv, Color32 color) {
    mesh.AddQuad(Vert(rect, uv, 0, 0, color), Vert(rect, uv, 0, 1, color),
                 Vert(rect, uv, 1, 1, color), Vert(rect, uv, 1, 0, color));
}

void AddQuad(UIMesh& mesh, const Rect& rect, const Rect& uv, const Color32 corners[4]) {
    mesh.AddQuad(Vert(rect, uv, 0, 0, corners[0]), Vert(rect, uv, 0, 1, corners[1]),
                 Vert(rect, uv, 1, 1, corners[2]), Vert(rect, uv, 1, 0, corners[3]));
}

void AddSliced(UIMesh& mesh, const Rect& rect, const Sprite& sprite, Color32 color, bool fillCenter,
               float borderScale) {
    const Rect uv = sprite.uv();
    const SpriteBorder& b = sprite.border;
    // A sprite without borders is a plain quad, and a sprite of zero size must not reach the
    // divisions by its width and height below.
    if (!b.any() || sprite.rect.width <= 0 || sprite.rect.height <= 0) {
        AddQuad(mesh, rect, uv, color);
        return;
    }
    // Borders shrink together when the rect is smaller than both of them.
    float l = b.left * borderScale, r = b.right * borderScale;
    float bo = b.bottom * borderScale, t = b.top * borderScale;
    // Borders of 30 and 30 in a width of 40 scale by 2/3 to 20 each, leaving no middle column. The
    // second test keeps the divisor above zero.
    if (l + r > rect.width && l + r > 0) {
        float k = rect.width / (l + r);
        l *= k;
        r *= k;
    }
    if (bo + t > rect.height && bo + t > 0) {
        float k = rect.height / (bo + t);
        bo *= k;
        t *= k;
    }
    const float xs[4] = {rect.x, rect.x + l, rect.xMax() - r, rect.xMax()};
    const float ys[4] = {rect.y, rect.y + bo, rect.yMax() - t, rect.yMax()};
    // The uv cuts use the unscaled borders: 8 pixels of a 32 pixel wide sprite is always a quarter
    // of the uv width, however large the border is drawn.
    const float us[4] = {uv.x, uv.x + uv.width * (b.left / sprite.rect.width),
                         uv.xMax() - uv.width * (b.right / sprite.rect.width), uv.xMax()};
    const float vs[4] = {uv.y, uv.y + uv.height * (b.bottom / sprite.rect.height),
                         uv.yMax() - uv.height * (b.top / sprite.rect.height), uv.yMax()};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // Columns or rows squeezed to nothing produce no quad.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            AddQuad(mesh, Rect(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]),
                    Rect(us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]), color);
        }
}

void AddFilled(UIMesh& mesh, const Rect& rect, const Rect& uv, Color32 color, const Fill& fill) {
    const float amount = Mathf::Clamp01(fill.amount);
    if (amount <= 0.0f) return;
    const float TwoPi = 2.0f * Mathf::PI, HalfPi = 0.5f * Mathf::PI;
    const float dir = fill.clockwise ? -1.0f : 1.0f;
    switch (fill.method) {
        case FillMethod::Horizontal: {
            // With origin 1 and amount 0.25 the strip starts at 0.75 and covers the last quarter.
            // The uv gets the same cut, so the image is revealed rather than squeezed.
            float s0 = fill.origin == 1 ? 1.0f - amount : 0.0f;
            Rect r{rect.x + rect.width * s0, rect.y, rect.width * amount, rect.height};
            Rect u{uv.x + uv.width * s0, uv.y, uv.width * amount, uv.height};
            AddQuad(mesh, r, u, color);
            return;
        }
        case FillMethod::Vertical: {
            float t0 = fill.origin == 1 ? 1.0f - amount : 0.0f;
            Rect r{rect.x, rect.y + rect.height * t0, rect.width, rect.height * amount};
            Rect u{uv.x, uv.y + uv.height * t0, uv.width, uv.height * amount};
            AddQuad(mesh, r, u, color);
            return;
        }
        case FillMethod::Radial90: {
            static const Vector2 pivots[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            // Each corner's quarter runs counter-clockwise from this angle.
            static const float from[4] = {0.0f, -HalfPi, -Mathf::PI, HalfPi};
            int o = std::clamp(fill.origin, 0, 3);
            // A clockwise fill starts at the far end of the quarter and sweeps back. Origin 0 at
            // amount 0.5 runs from pi/2 down to pi/4, the diagonal.
            float start = fill.clockwise ? from[o] + HalfPi : from[o];
            AddPie(mesh, rect, uv, color, pivots[o], start, dir * HalfPi * amount);
            return;
        }
        case FillMethod::Radial180: {
            static const Vector2 pivots[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float from[4] = {0.0f, -HalfPi, -Mathf::PI, HalfPi};
            int o = std::clamp(fill.origin, 0, 3);
            float start = fill.clockwise ? from[o] + Mathf::PI : from[o];
            AddPie(mesh, rect, uv, color, pivots[o], start, dir * Mathf::PI * amount);
            return;
        }
        case FillMethod::Radial360: {
            static const float starts[4] = {-HalfPi, 0.0f, HalfPi, Mathf::PI};
            int o = std::clamp(fill.origin, 0, 3);
            // A full turn would start and end at the same rim point, so the whole rectangle is
            // drawn as one quad.
            if (amount >= 1.0f) {
                AddQuad(mesh, rect, uv, color);
                return;
            }
            AddPie(mesh, rect, uv, color, {0.5f, 0.5f}, starts[o], dir * TwoPi * amount);
            return;
        }
    }
}

}  // namespace qv::UIGeometry
