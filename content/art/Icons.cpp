/*
 * Draws the game's item and menu icons as layered shapes on a square canvas and hands them out as
 * sprites. Most icons lay down a dark, slightly larger silhouette first and the coloured parts
 * over it, so the rim that stays visible becomes the outline. Each drawing function paints one
 * icon; a shared helper gives it a fresh canvas and turns the result into a sprite, and one
 * builder runs them and fills the set. y counts up from the bottom edge.
 */
#include "content/art/Icons.h"

#include <cmath>
#include <string>

#include "content/art/Painter.h"
#include "content/art/UiArt.h"

namespace qv::art {

namespace {

// The drawings use fixed coordinates on a 128 grid, so changing this alone would not scale them.
constexpr int kSize = 128;
constexpr float S = static_cast<float>(kSize);

const Color32 kInk(40, 28, 50, 255);  // outlines, so icons read on any panel
const Color32 kWhite(255, 255, 255, 255);
const Color32 kGold(255, 196, 40, 255), kGoldLight(255, 236, 140, 255),
    kGoldDark(206, 132, 18, 255);

using DrawFn = void (*)(Painter&);

void Coin(Painter& p) {
    const Vector2 c{S / 2, S / 2};
    // Radius 54 under 49 leaves a 5 pixel rim.
    p.Circle(c, 54, kInk);
    p.Circle(c, 49, VerticalRamp(14, 114, kGoldDark, kGoldLight));
    p.Ring(c, 40, 5, Shade(kGoldDark, 0.95f));
    p.Star(c, 24, 10, 0, Shade(kGoldDark, 0.9f));
    // A lighter, slightly smaller star moved 2 pixels left and up leaves the dark one showing at
    // the lower right, which makes it look raised.
    p.Star({c.x - 2, c.y + 2}, 22, 9, 0, kGoldLight);
    p.Circle({44, 88}, 8, WithAlpha(kWhite, 0.7f));
}

void Key(Painter& p) {
    // The ink goes down in full before any gold. Outlining part by part would draw the teeth's
    // dark rims across the gold shaft.
    p.Ring({42, 86}, 30, 22, kInk);
    p.Line({58, 70}, {108, 20}, 24, kInk);
    p.Line({88, 40}, {104, 56}, 20, kInk);
    p.Line({76, 52}, {88, 64}, 18, kInk);
    p.Ring({42, 86}, 25, 12, kGold);
    p.Line({58, 70}, {106, 22}, 12, kGold);
    p.Line({89, 39}, {101, 51}, 10, kGold);
    p.Line({77, 51}, {86, 60}, 9, kGold);
    p.Ring({42, 86}, 20, 3, kGoldLight);
}

void Board(Painter& p, Color32 deck, Color32 stripe) {
    // The glows come first so that the deck covers their upper part.
    p.Circle({40, 30}, 12, WithAlpha({120, 230, 255, 255}, 0.6f));
    p.Circle({92, 52}, 12, WithAlpha({120, 230, 255, 255}, 0.6f));
    // The ink line is 36 thick and the deck 28, which leaves 4 pixels of outline on each side.
    p.Line({20, 42}, {108, 80}, 36, kInk);
    p.Line({20, 42}, {108, 80}, 28, VerticalRamp(30, 95, Shade(deck, 0.75f), deck));
    p.Line({30, 50}, {98, 79}, 6, stripe);
    p.Line({26, 58}, {60, 73}, 4, WithAlpha(kWhite, 0.6f));
}

void Hoverboard(Painter& p) {
    Board(p, {40, 170, 255, 255}, {255, 220, 60, 255});
}

void Sneakers(Painter& p) {
    const std::vector<Vector2> shoe{{14, 34}, {114, 34}, {116, 52}, {92, 60},
                                    {70, 88}, {46, 96},  {30, 90},  {22, 60}};
    p.Polygon(shoe, kInk);
    // The same eight corners as the outline, pulled inwards. Move a corner in both lists or the
    // rim becomes uneven.
    const std::vector<Vector2> upper{{20, 44}, {108, 44}, {108, 52}, {88, 57},
                                     {67, 82}, {47, 89},  {34, 84},  {28, 60}};
    p.Polygon(upper, VerticalRamp(40, 90, {200, 30, 40, 255}, {255, 90, 80, 255}));
    p.RoundedRect(Rect(18, 36, 94, 10), 5, kWhite);
    // Each lace sits 8 right and 7 down from the last, following the slope of the shoe.
    for (int i = 0; i < 3; ++i)
        p.Line({50.0f + i * 8, 74.0f - i * 7}, {62.0f + i * 8, 80.0f - i * 7}, 4, kWhite);
    // Wings for the jump.
    p.Polygon({{28, 86}, {6, 112}, {16, 96}, {4, 98}, {24, 80}}, kWhite);
}

void Magnet(Painter& p) {
    const Vector2 c{S / 2, 56};
    auto arch = [&](float outer, float inner, Color32 color) {
        p.Shape(
            Rect(c.x - outer, c.y - outer, outer * 2, outer),
            [=](Vector2 q) {
                const float d = (q - c).Magnitude();
                // Distance to a ring, negative between inner and outer. The max with q.y - c.y
                // keeps the part below the centre, so the bend is at the bottom and the legs point
                // up.
                const float ring = std::max(d - outer, inner - d);
                return std::max(ring, q.y - c.y);
            },
            Solid(color));
    };
    arch(50, 16, kInk);
    // The legs are as wide as the ring is thick, 50 - 16 = 34 here and 44 - 22 = 22 for the red.
    // Starting 1 pixel below the centre hides the seam with the bend.
    p.FillRect(Rect(c.x - 50, c.y - 1, 34, 60), kInk);
    p.FillRect(Rect(c.x + 16, c.y - 1, 34, 60), kInk);
    arch(44, 22, {225, 40, 45, 255});
    p.FillRect(Rect(c.x - 44, c.y - 1, 22, 40), {225, 40, 45, 255});
    p.FillRect(Rect(c.x + 22, c.y - 1, 22, 40), {225, 40, 45, 255});
    // The pale tips start where the red legs end, 39 above the centre, and stop at 53; the ink
    // goes on to 59 and closes the outline.
    p.FillRect(Rect(c.x - 44, c.y + 39, 22, 14), {220, 224, 232, 255});
    p.FillRect(Rect(c.x + 22, c.y + 39, 22, 14), {220, 224, 232, 255});
    p.Line({c.x - 34, c.y - 4}, {c.x - 34, c.y + 30}, 4, WithAlpha(kWhite, 0.5f));
}

void Jetpack(Painter& p) {
    for (float x : {34.0f, 70.0f}) {
        // The flames reach up to 34 and the tank starts at 31, so the tank, drawn later, covers
        // their flat tops.
        p.Polygon({{x + 4, 34}, {x + 20, 34}, {x + 12, 6}}, {255, 140, 20, 255});
        p.Polygon({{x + 8, 34}, {x + 16, 34}, {x + 12, 16}}, {255, 230, 80, 255});
        p.RoundedRect(Rect(x - 3, 31, 30, 84), 14, kInk);
        p.RoundedRect(Rect(x + 1, 35, 22, 76), 11,
                      HorizontalRamp(x, x + 24, {150, 160, 176, 255}, {228, 232, 240, 255}));
        p.FillRect(Rect(x + 1, 60, 22, 8), {240, 120, 30, 255});
    }
    // Spans x from 52 to 76 and so bridges the gap between the tanks, which lies from 61 to 67.
    p.RoundedRect(Rect(52, 50, 24, 50), 6, kInk);
    p.RoundedRect(Rect(56, 54, 16, 42), 4, {90, 96, 110, 255});
}

// A thick arc of the circle (centre, radius) between two angles in degrees.
float ArcDistance(Vector2 q, Vector2 centre, float radius, float from, float to) {
    // atan2 gives -180 to 180, so from and to must lie in that range with from below to; an arc
    // across the 180 degree line cannot be described.
    const float a = std::atan2(q.y - centre.y, q.x - centre.x) * Mathf::Rad2Deg;
    if (a >= from && a <= to) return std::fabs((q - centre).Magnitude() - radius);
    // Outside the angles the nearest point is one of the two ends, which rounds them off. The
    // result is the distance to the centre line; the caller subtracts half the thickness it wants.
    auto end = [&](float deg) {
        const Vector2 e{centre.x + std::cos(deg * Mathf::Deg2Rad) * radius,
                        centre.y + std::sin(deg * Mathf::Deg2Rad) * radius};
        return (q - e).Magnitude();
    };
    return std::min(end(from), end(to));
}

void Multiplier(Painter& p) {
    p.Circle({S / 2, S / 2}, 58, kInk);
    p.Circle({S / 2, S / 2}, 53, VerticalRamp(10, 118, {120, 40, 200, 255}, {200, 110, 255, 255}));
    // "x"
    p.Line({22, 40}, {50, 70}, 11, kWhite);
    p.Line({22, 70}, {50, 40}, 11, kWhite);
    // "2": a bowl, a falling stroke and a foot.
    const Vector2 bowl{82, 78};
    // Taking off 6 makes the bowl 12 thick, the same as the two lines that finish the digit.
    p.Shape(
        Rect(58, 54, 50, 50), [&](Vector2 q) { return ArcDistance(q, bowl, 16, -40, 180) - 6; },
        Solid(kWhite));
    // Starts at the bowl's lower end: 16 * cos 40 is about 12.3 and 16 * sin 40 about 10.3.
    p.Line({bowl.x + 12.3f, bowl.y - 10.3f}, {66, 38}, 12, kWhite);
    p.Line({66, 38}, {104, 38}, 12, kWhite);
}

void Hoverbike(Painter& p) {
    p.Circle({36, 26}, 12, WithAlpha({255, 170, 60, 255}, 0.7f));
    p.Circle({94, 26}, 12, WithAlpha({255, 170, 60, 255}, 0.7f));
    p.Line({18, 46}, {110, 46}, 34, kInk);
    p.Line({18, 46}, {110, 46}, 26, VerticalRamp(33, 59, {30, 150, 90, 255}, {90, 230, 140, 255}));
    p.RoundedRect(Rect(38, 58, 36, 16), 7, kInk);
    p.RoundedRect(Rect(41, 61, 30, 10), 5, {50, 50, 60, 255});
    // The fork and the handlebar are each drawn twice, 10 thick in ink and then 5 in grey.
    p.Line({92, 58}, {100, 92}, 10, kInk);
    p.Line({92, 58}, {100, 92}, 5, {200, 205, 215, 255});
    p.Line({90, 94}, {112, 92}, 10, kInk);
    p.Line({90, 94}, {112, 92}, 5, {200, 205, 215, 255});
    p.Line({24, 48}, {64, 48}, 5, WithAlpha(kWhite, 0.6f));
}

void HeadStart(Painter& p) {
    p.Polygon({{52, 30}, {76, 30}, {64, 2}}, {255, 140, 20, 255});
    p.Polygon({{57, 30}, {71, 30}, {64, 12}}, {255, 230, 80, 255});
    p.Polygon({{40, 34}, {52, 58}, {52, 30}}, kInk);
    p.Polygon({{88, 34}, {76, 58}, {76, 30}}, kInk);
    // The body's ink covers the inner edges of the fins' ink, so the outlines merge into one
    // shape.
    p.RoundedRect(Rect(44, 26, 40, 72), 18, kInk);
    p.Polygon({{44, 88}, {84, 88}, {64, 124}}, kInk);
    p.RoundedRect(Rect(48, 30, 32, 66), 14,
                  HorizontalRamp(48, 80, {210, 214, 224, 255}, {255, 255, 255, 255}));
    p.Polygon({{49, 88}, {79, 88}, {64, 117}}, {230, 50, 50, 255});
    // The red fins come after the hull and overlap its edge by 3 pixels, so no dark line parts
    // them from it.
    p.Polygon({{43, 36}, {51, 52}, {51, 32}}, {230, 50, 50, 255});
    p.Polygon({{85, 36}, {77, 52}, {77, 32}}, {230, 50, 50, 255});
    p.Circle({64, 70}, 9, kInk);
    p.Circle({64, 70}, 6, {80, 180, 255, 255});
}

void ScoreBooster(Painter& p) {
    p.Circle({S / 2, S / 2}, 58, kInk);
    p.Circle({S / 2, S / 2}, 53, VerticalRamp(10, 118, {255, 110, 20, 255}, {255, 190, 60, 255}));
    // Corners are listed in order around the bolt; swapping two would make its edges cross. The
    // list below is the same bolt drawn smaller, leaving an ink rim.
    const std::vector<Vector2> bolt{{72, 114}, {34, 58}, {60, 58}, {50, 14}, {94, 74}, {66, 74}};
    p.Polygon(bolt, kInk);
    const std::vector<Vector2> inner{{69, 104}, {42, 63}, {65, 63}, {57, 26}, {86, 69}, {61, 69}};
    p.Polygon(inner, kGoldLight);
}

void AvatarNull(Painter& p) {
    const Vector2 c{S / 2, S / 2};
    p.Circle(c, 62, VerticalRamp(2, 126, {150, 158, 175, 255}, {205, 212, 225, 255}));
    p.Circle({c.x, 78}, 24, {245, 247, 250, 255});
    p.Shape(
        Rect(0, 0, S, S),
        [&](Vector2 q) {
            const float body = Painter::RoundedRectDistance(q, Rect(22, -10, 84, 60), 34);
            // The larger of two distances is negative only where both shapes overlap, so the
            // shoulders are cut off at the round background of radius 62.
            return std::max(body, (q - c).Magnitude() - 62);
        },
        Solid({245, 247, 250, 255}));
}

// Runs one drawing function on a canvas of its own, so nothing carries over between icons.
std::shared_ptr<Sprite> Icon(DrawFn draw, const std::string& name) {
    Image image(kSize, kSize);
    Painter p(image);
    draw(p);
    return SpriteFromImage(image, name, {}, true);
}

}  // namespace

GameIcons BuildGameIcons() {
    GameIcons icons;
    icons.coin = Icon(Coin, "IconCoin");
    icons.key = Icon(Key, "IconKey");
    icons.headStart = Icon(HeadStart, "IconHeadStart");
    icons.scoreBooster = Icon(ScoreBooster, "IconScoreBooster");
    icons.avatarNull = Icon(AvatarNull, "IconAvatarNull");
    // Kept in a local because items and bonus both hold this sprite; it is drawn once and shared.
    auto hoverboard = Icon(Hoverboard, "IconHoverboard");
    // A list in fixed order: moving an entry changes which picture sits at an index.
    icons.items = {hoverboard,
                   Icon(Sneakers, "IconSneakers"),
                   Icon(Magnet, "IconMagnet"),
                   Icon(Jetpack, "IconJetpack"),
                   Icon(Multiplier, "IconMultiplier"),
                   Icon(Hoverbike, "IconHoverbike")};
    // Reuses sprites made above, so those fields must be filled before this line.
    icons.bonus = {icons.coin, icons.key, hoverboard, icons.headStart, icons.scoreBooster};
    return icons;
}

}  // namespace qv::art
