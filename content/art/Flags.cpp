/*
 * Paints small flags by layering simple shapes, later ones over earlier ones. A language code is
 * looked up in a table of drawing functions, the chosen one fills the whole rectangle, and the
 * same sheen, edge line and corner clipping then go over the result. Sizes are fractions of the
 * width and height, so the flags scale with the image, and y counts up from the bottom edge. The
 * sprite list is built by running this for each language code in turn.
 */
#include "content/art/Flags.h"

#include <cmath>

#include "content/art/Painter.h"
#include "content/art/UiArt.h"
#include "game/localization/AllLanguages.h"

namespace qv::art {

namespace {

using Draw = void (*)(Painter&, float w, float h);

// Equal stripes from top to bottom.
void Horizontal(Painter& p, float w, float h, std::initializer_list<Color32> colors) {
    const float band = h / static_cast<float>(colors.size());
    // y grows upwards, so the first colour starts at h and the stripes step down. The list must
    // not be empty, as its size divides the height.
    float top = h;
    for (Color32 c : colors) {
        p.FillRect(Rect(0, top - band, w, band), c);
        top -= band;
    }
}

// Equal stripes from left to right.
void Vertical(Painter& p, float w, float h, std::initializer_list<Color32> colors) {
    const float band = w / static_cast<float>(colors.size());
    float left = 0;
    for (Color32 c : colors) {
        p.FillRect(Rect(left, 0, band, h), c);
        left += band;
    }
}

void UnitedKingdom(Painter& p, float w, float h) {
    const Color32 blue(1, 33, 105), white(255, 255, 255), red(200, 16, 46);
    p.Clear(blue);
    // Order makes this flag: white diagonals, thinner red ones on top, then the white cross over
    // both and the red cross inside it. At a height of 80 the white diagonal is 16 wide and the
    // red about 5.
    p.Line({0, 0}, {w, h}, h * 0.2f, white);
    p.Line({0, h}, {w, 0}, h * 0.2f, white);
    p.Line({0, 0}, {w, h}, h * 0.067f, red);
    p.Line({0, h}, {w, 0}, h * 0.067f, red);
    // The upright cross is centred by starting half its thickness before the middle: h / 6 for the
    // white h / 3, h / 10 for the red h / 5.
    p.FillRect(Rect(0, h / 2 - h / 6, w, h / 3), white);
    p.FillRect(Rect(w / 2 - h / 6, 0, h / 3, h), white);
    p.FillRect(Rect(0, h / 2 - h / 10, w, h / 5), red);
    p.FillRect(Rect(w / 2 - h / 10, 0, h / 5, h), red);
}

void Russia(Painter& p, float w, float h) {
    Horizontal(p, w, h, {{255, 255, 255}, {0, 57, 166}, {213, 43, 30}});
}

void France(Painter& p, float w, float h) {
    Vertical(p, w, h, {{0, 35, 149}, {255, 255, 255}, {237, 41, 57}});
}

void Germany(Painter& p, float w, float h) {
    Horizontal(p, w, h, {{20, 20, 20}, {221, 0, 0}, {255, 206, 0}});
}

void Spain(Painter& p, float w, float h) {
    const Color32 red(170, 21, 27), yellow(241, 191, 0);
    p.Clear(red);
    // The yellow takes the middle half, leaving a quarter of red above and below.
    p.FillRect(Rect(0, h * 0.25f, w, h * 0.5f), yellow);
    // A small crowned shield on the hoist side.
    const float cx = w * 0.3f, s = h * 0.11f;
    // The shield is built in units of s and reaches 0.9 s above the middle; the crown bar begins
    // at 0.95 s, just clear of it.
    p.RoundedRect(Rect(cx - s, h * 0.5f - s * 1.3f, s * 2, s * 2.2f), s * 0.6f, red);
    p.RoundedRect(Rect(cx - s * 0.55f, h * 0.5f - s * 0.8f, s * 1.1f, s * 1.3f), s * 0.3f,
                  Color32(225, 170, 40));
    p.RoundedRect(Rect(cx - s * 0.9f, h * 0.5f + s * 0.95f, s * 1.8f, s * 0.5f), s * 0.2f,
                  Color32(200, 140, 30));
}

void Portugal(Painter& p, float w, float h) {
    const Color32 green(0, 102, 0), red(255, 0, 0), yellow(255, 225, 0), white(255, 255, 255);
    p.Clear(red);
    p.FillRect(Rect(0, 0, w * 0.4f, h), green);
    // The emblem is centred on the line where green meets red, so this x must match the green
    // width above.
    const Vector2 c{w * 0.4f, h * 0.5f};
    const float r = h * 0.24f;
    p.Ring(c, r, h * 0.05f, yellow);
    p.Line({c.x - r, c.y}, {c.x + r, c.y}, h * 0.025f, yellow);
    p.Line({c.x, c.y - r}, {c.x, c.y + r}, h * 0.025f, yellow);
    const float s = h * 0.13f;
    // The shield goes over the ring and its crossing lines, so it hides their middle.
    p.RoundedRect(Rect(c.x - s * 0.8f, c.y - s, s * 1.6f, s * 1.9f), s * 0.5f, red);
    p.RoundedRect(Rect(c.x - s * 0.5f, c.y - s * 0.65f, s, s * 1.2f), s * 0.3f, white);
    for (float dy : {-0.35f, 0.0f, 0.35f})
        p.Circle({c.x, c.y + dy * s}, s * 0.13f, Color32(0, 40, 140));
}

void SaudiArabia(Painter& p, float w, float h) {
    const Color32 green(0, 108, 53), white(255, 255, 255);
    p.Clear(green);
    // Script: a baseline with rising strokes and a few dots, as seen from afar.
    const float base = h * 0.56f, stroke = h * 0.035f;
    p.Line({w * 0.2f, base}, {w * 0.8f, base}, stroke, white);
    // Stroke heights as fractions of the flag's height. The loop below reads ten, so keep the two
    // in step.
    const float rises[] = {0.16f, 0.08f, 0.2f, 0.1f, 0.06f, 0.18f, 0.09f, 0.15f, 0.07f, 0.19f};
    for (int i = 0; i < 10; ++i) {
        // Runs from 0.23 to 0.77 of the width, inside the baseline's 0.2 to 0.8.
        const float x = w * (0.23f + i * 0.06f);
        p.Line({x, base}, {x + w * 0.01f, base + h * rises[i]}, stroke, white);
    }
    for (float x : {0.3f, 0.47f, 0.62f}) p.Circle({w * x, base + h * 0.27f}, stroke * 0.7f, white);
    p.Line({w * 0.32f, h * 0.68f}, {w * 0.52f, h * 0.74f}, stroke, white);
    // The sword beneath, its hilt on the fly side.
    const float sword = h * 0.3f;
    p.Line({w * 0.22f, sword}, {w * 0.7f, sword}, h * 0.045f, white);
    p.Line({w * 0.7f, sword - h * 0.07f}, {w * 0.7f, sword + h * 0.07f}, h * 0.04f, white);
    p.Line({w * 0.7f, sword}, {w * 0.79f, sword}, h * 0.06f, white);
    // Bends the left end upwards into a curved point.
    p.Polygon({{w * 0.22f, sword + h * 0.022f}, {w * 0.17f, sword + h * 0.06f}, {w * 0.2f, sword}},
              white);
}

void Japan(Painter& p, float w, float h) {
    p.Clear({255, 255, 255});
    p.Circle({w * 0.5f, h * 0.5f}, h * 0.3f, Color32(188, 0, 45));
}

// Three bars across the diagonal direction dir; broken bars are split in the middle.
void Trigram(Painter& p, Vector2 centre, Vector2 dir, float length, float thick,
             const bool solid[3]) {
    // dir must have length 1, since it and this perpendicular are multiplied by pixel lengths.
    const Vector2 across{-dir.y, dir.x};
    const float half = length * 0.5f - thick * 0.5f, gap = thick * 0.6f;
    for (int k = 0; k < 3; ++k) {
        // The bars stand 1.6 thicknesses apart, centre to centre, which leaves 0.6 between them.
        // Bar 0 lies on the side dir points away from.
        const Vector2 c = centre + dir * ((k - 1) * thick * 1.6f);
        if (solid[k]) {
            p.Line(c - across * half, c + across * half, thick, {20, 20, 20});
        } else {
            p.Line(c - across * half, c - across * (gap + thick * 0.5f), thick, {20, 20, 20});
            p.Line(c + across * (gap + thick * 0.5f), c + across * half, thick, {20, 20, 20});
        }
    }
}

void Korea(Painter& p, float w, float h) {
    const Color32 red(205, 46, 58), blue(0, 71, 160);
    p.Clear({255, 255, 255});
    const Vector2 c{w * 0.5f, h * 0.5f};
    const float r = h * 0.25f;
    // The circle's axis follows the flag's falling diagonal; red above it, each half
    // swelling into the other at one end.
    const Vector2 u = Vector2(w, -h).Normalized();
    const Vector2 v{-u.y, u.x};
    p.Circle(c, r, [=](Vector2 q) {
        const Vector2 d = q - c;
        // Two half-size discs on the axis bend the border into an S: the upper left one is red and
        // the lower right one blue. They must be tested before the straight split by v, which
        // decides the rest. At a height of 80, r is 20 and the small discs have radius 10.
        if ((d + u * (r * 0.5f)).Magnitude() < r * 0.5f) return red;
        if ((d - u * (r * 0.5f)).Magnitude() < r * 0.5f) return blue;
        return Vector2::Dot(d, v) > 0 ? red : blue;
    });
    const float reach = std::hypot(w, h) * 0.32f, len = h * 0.24f, thick = h * 0.045f;
    // These patterns read the same from both ends, so it does not matter which way dir runs. A
    // lopsided one would depend on it.
    const bool heaven[3] = {true, true, true}, earth[3] = {false, false, false};
    const bool water[3] = {false, true, false}, fire[3] = {true, false, true};
    const Vector2 upLeft = Vector2(-w, h).Normalized(), upRight = Vector2(w, h).Normalized();
    // Opposite corners share one direction and differ only in the sign of reach.
    Trigram(p, c + upLeft * reach, upLeft, len, thick, heaven);
    Trigram(p, c - upLeft * reach, upLeft, len, thick, earth);
    Trigram(p, c + upRight * reach, upRight, len, thick, water);
    Trigram(p, c - upRight * reach, upRight, len, thick, fire);
}

// A star of radius r (in flag units) at (x, y) counted from the top-left.
void GridStar(Painter& p, float unit, float h, float x, float y, float r, float degrees) {
    // Flips y, because the grid counts down while the painter counts up. 0.382 is the inner to
    // outer radius ratio of a regular five-pointed star.
    p.Star({x * unit, h - y * unit}, r * unit, r * unit * 0.382f, degrees, {255, 222, 0});
}

void China(Painter& p, float w, float h) {
    p.Clear({238, 28, 37});
    // A grid of 30 units across, which makes 20 down at 3:2; one unit is 4 pixels at a width of
    // 120.
    const float unit = w / 30.0f;
    GridStar(p, unit, h, 5, 5, 3, 0);
    // The small stars each point one tip at the big star.
    const float small[4][2] = {{10, 2}, {12, 4}, {12, 7}, {10, 9}};
    for (const auto& s : small) {
        // The y difference is negated for the same flip. For the star at (10, 2) this is atan2(-3,
        // -5), about -149 degrees, pointing down and left to the big star. Taking off 90 allows
        // for an unturned star pointing up.
        const float towards = std::atan2(-(5 - s[1]), 5 - s[0]) * Mathf::Rad2Deg;
        GridStar(p, unit, h, s[0], s[1], 1, towards - 90);
    }
}

void Vietnam(Painter& p, float w, float h) {
    p.Clear({218, 37, 29});
    p.Star({w * 0.5f, h * 0.5f}, h * 0.3f, h * 0.3f * 0.382f, 0, {255, 222, 0});
}

// Exact, case-sensitive match. A code without a row gives nullptr and so the grey card; a new
// language needs a drawing function and a row here.
Draw FlagOf(const std::string& code) {
    static const std::pair<const char*, Draw> table[] = {
        {"EN", UnitedKingdom}, {"RU", Russia},   {"FR", France},      {"DE", Germany},
        {"ES", Spain},         {"PT", Portugal}, {"SA", SaudiArabia}, {"JP", Japan},
        {"KR", Korea},         {"CN", China},    {"VN", Vietnam},
    };
    for (const auto& [c, draw] : table)
        if (code == c) return draw;
    return nullptr;
}

}  // namespace

Image DrawFlag(const std::string& languageCode, int width, int height) {
    // This grey is what shows when no drawing function is found.
    Image image(width, height, Color32(170, 170, 178, 255));
    Painter p(image);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    if (Draw draw = FlagOf(languageCode)) draw(p, w, h);
    // A cloth-like sheen on the upper half, a soft edge and rounded corners.
    p.FillRect(Rect(0, h * 0.5f, w, h * 0.5f),
               VerticalRamp(h * 0.5f, h, WithAlpha({255, 255, 255, 255}, 0.0f),
                            WithAlpha({255, 255, 255, 255}, 0.22f)));
    const float radius = h * 0.12f;
    p.RoundedRectOutline(Rect(0, 0, w, h), radius, std::max(1.0f, h * 0.02f), {0, 0, 0, 60});
    // Clipping comes last, so the corners are cut from flag, sheen and edge line alike.
    p.ClipRoundedRect(Rect(0, 0, w, h), radius);
    return image;
}

std::vector<std::shared_ptr<Sprite>> BuildLanguageFlags() {
    std::vector<std::shared_ptr<Sprite>> flags;
    // An unknown code still adds its grey card, so index i here always matches index i of the
    // language list.
    for (const std::string& code : AllLanguages::listLangShort)
        flags.push_back(SpriteFromImage(DrawFlag(code), "Flag" + code, {}, true));
    return flags;
}

}  // namespace qv::art
