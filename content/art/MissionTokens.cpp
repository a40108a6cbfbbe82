/*
 * Builds the catalogue of collectable mission items and challenge letters. A static table pairs a
 * name with two functions, one that adds primitives to a mesh and one that paints a picture.
 * BuildMissionTokens walks that table, turning each row into a mipmapped sprite and a template
 * object, then makes 26 letter models from a block font. The results are appended in table and
 * alphabet order, so a position in the output lists is the item's index.
 */
#include "content/art/MissionTokens.h"

#include <memory>
#include <string>

#include "content/art/Painter.h"
#include "content/art/UiArt.h"
#include "content/track/MeshBuilder.h"
#include "content/track/TrackArt.h"
#include "engine/core/World.h"

namespace qv::art {

namespace {

// Dark outline colour. The icons paint a slightly larger ink shape first and the coloured shape
// over it, so swapping the two calls would hide the colour.
const Color32 kInk(40, 28, 50, 255);

// --- models (about 1.2 units tall, centred on the pickup) ---

void Gem(MeshBuilder& m) {
    m.Sphere({0, 0, 0}, {0.95f, 1.2f, 0.95f}, Color32(60, 220, 255));
    // The pale sphere is smaller in x and y but deeper in z (1.0 against 0.95), so it breaks
    // through the front and back of the blue one.
    m.Sphere({0, 0.05f, 0}, {0.7f, 0.9f, 1.0f}, Color32(150, 245, 255));
    m.Box({0, 0.62f, 0}, {0.16f, 0.16f, 0.16f}, Color32(255, 255, 255), true);
}

void SodaCan(MeshBuilder& m) {
    m.Cylinder({0, 0, 0}, 0.36f, 1.0f, Color32(225, 40, 50));
    // The label's radius is 0.01 larger than the can's, which keeps the two surfaces from
    // coinciding and flickering.
    m.Cylinder({0, 0.05f, 0}, 0.37f, 0.3f, Color32(250, 250, 250));
    m.Cylinder({0, 0.54f, 0}, 0.3f, 0.08f, Color32(200, 205, 215));
    m.Cylinder({0, -0.54f, 0}, 0.3f, 0.08f, Color32(200, 205, 215));
}

void Trophy(MeshBuilder& m) {
    const Color32 gold(255, 200, 40), dark(200, 140, 20);
    m.Box({0, -0.55f, 0}, {0.7f, 0.16f, 0.5f}, dark);
    m.Cylinder({0, -0.3f, 0}, 0.09f, 0.4f, gold);
    m.Cylinder({0, 0.2f, 0}, 0.38f, 0.62f, gold);
    m.Cylinder({0, 0.5f, 0}, 0.42f, 0.06f, dark);
    for (float x : {-0.48f, 0.48f}) m.Box({x, 0.22f, 0}, {0.12f, 0.36f, 0.1f}, gold);
}

void Gift(MeshBuilder& m) {
    const Color32 box(170, 60, 230), ribbon(255, 220, 60);
    m.Box({0, -0.1f, 0}, {0.95f, 0.85f, 0.95f}, box);
    m.Box({0, 0.38f, 0}, {1.05f, 0.18f, 1.05f}, art::Shade(box, 1.15f));
    // The two ribbon bands reach 1.08 across, just past the lid's 1.05, so they stay visible on
    // its sides as well as on the box.
    m.Box({0, 0, 0}, {0.2f, 1.02f, 1.08f}, ribbon);
    m.Box({0, 0, 0}, {1.08f, 1.02f, 0.2f}, ribbon);
    for (float x : {-0.18f, 0.18f}) m.Sphere({x, 0.58f, 0}, {0.3f, 0.22f, 0.2f}, ribbon);
}

void Burger(MeshBuilder& m) {
    m.Cylinder({0, -0.42f, 0}, 0.55f, 0.2f, Color32(230, 160, 70));
    m.Cylinder({0, -0.22f, 0}, 0.58f, 0.2f, Color32(120, 60, 30));
    m.Box({0, -0.08f, 0}, {0.95f, 0.06f, 0.95f}, Color32(255, 210, 40));
    m.Cylinder({0, 0.0f, 0}, 0.6f, 0.08f, Color32(90, 200, 70));
    m.Sphere({0, 0.2f, 0}, {1.15f, 0.7f, 1.15f}, Color32(240, 170, 80));
    // Depth is derived from x, so the three seeds sit on a slant (z = -0.1, 0.025, 0.125) instead
    // of in a straight row.
    for (float x : {-0.2f, 0.05f, 0.25f})
        m.Box({x, 0.5f, x * 0.5f}, {0.06f, 0.04f, 0.1f}, Color32(255, 245, 220));
}

// --- icons (128 x 128) ---

void GemIcon(Painter& p) {
    const std::vector<Vector2> outline{{64, 8}, {118, 76}, {96, 108}, {32, 108}, {10, 76}};
    p.Polygon(outline, kInk);
    const std::vector<Vector2> body{{64, 18}, {108, 76}, {91, 100}, {37, 100}, {20, 76}};
    // The ramp limits repeat the lowest and highest y of the body outline. Move them together, or
    // the gradient no longer spans the whole shape. Since y points up, the tip at y = 18 is the
    // bottom of the gem.
    p.Polygon(body, VerticalRamp(18, 100, {30, 160, 230, 255}, {150, 240, 255, 255}));
    p.Polygon({{37, 100}, {91, 100}, {108, 76}, {20, 76}}, {170, 245, 255, 255});
    p.Line({64, 18}, {46, 76}, 3, {255, 255, 255, 160});
    p.Line({64, 18}, {82, 76}, 3, {255, 255, 255, 160});
}

void SodaCanIcon(Painter& p) {
    p.RoundedRect(Rect(30, 8, 68, 112), 16, kInk);
    p.RoundedRect(Rect(36, 14, 56, 100), 12,
                  HorizontalRamp(36, 92, {190, 20, 30, 255}, {255, 80, 80, 255}));
    p.FillRect(Rect(36, 52, 56, 24), {250, 250, 250, 255});
    p.RoundedRect(Rect(40, 104, 48, 10), 4, {210, 214, 222, 255});
    p.Line({46, 24}, {46, 96}, 5, {255, 255, 255, 110});
}

void TrophyIcon(Painter& p) {
    const Color32 gold(255, 200, 40), dark(206, 140, 20);
    p.RoundedRect(Rect(30, 6, 68, 22), 6, kInk);
    p.RoundedRect(Rect(34, 10, 60, 14), 4, dark);
    p.FillRect(Rect(56, 26, 16, 24), kInk);
    p.FillRect(Rect(59, 26, 10, 24), gold);
    // Ring takes the outer radius, so the ink covers 12 to 20 pixels from the centre and the gold
    // 13 to 17, leaving a dark rim on both sides. The handles come before the cup so that the cup
    // hides their inner halves.
    p.Ring({30, 84}, 20, 8, kInk);
    p.Ring({98, 84}, 20, 8, kInk);
    p.Ring({30, 84}, 17, 4, gold);
    p.Ring({98, 84}, 17, 4, gold);
    p.RoundedRect(Rect(28, 46, 72, 76), 30, kInk);
    p.RoundedRect(Rect(32, 50, 64, 68), 26, VerticalRamp(50, 118, dark, {255, 236, 140, 255}));
    p.Star({64, 88}, 16, 7, 0, {255, 250, 210, 255});
}

void GiftIcon(Painter& p) {
    const Color32 box(170, 60, 230), ribbon(255, 220, 60);
    p.RoundedRect(Rect(14, 8, 100, 86), 10, kInk);
    p.RoundedRect(Rect(18, 12, 92, 62), 8, box);
    p.RoundedRect(Rect(14, 66, 100, 26), 8, kInk);
    p.RoundedRect(Rect(18, 70, 92, 18), 6, art::Shade(box, 1.2f));
    // Painted after both box and lid because it crosses them: it runs from y = 12, the bottom of
    // the box, to 88, the top of the lid.
    p.FillRect(Rect(56, 12, 16, 76), ribbon);
    p.Circle({50, 102}, 14, kInk);
    p.Circle({78, 102}, 14, kInk);
    p.Circle({50, 102}, 10, ribbon);
    p.Circle({78, 102}, 10, ribbon);
}

void BurgerIcon(Painter& p) {
    p.RoundedRect(Rect(14, 10, 100, 28), 12, kInk);
    p.RoundedRect(Rect(18, 14, 92, 20), 9, {230, 160, 70, 255});
    p.RoundedRect(Rect(12, 36, 104, 18), 8, kInk);
    p.RoundedRect(Rect(16, 39, 96, 12), 6, {120, 60, 30, 255});
    // The vertex at (64, 58) lies above the top edge at y = 54, so the outline crosses itself and
    // fills as two corners hanging to y = 46 plus a small peak. The green strip painted next, from
    // y = 52 to 62, covers the peak.
    p.Polygon({{16, 54}, {112, 54}, {96, 46}, {64, 58}, {30, 46}}, {255, 210, 40, 255});
    p.RoundedRect(Rect(12, 52, 104, 10), 5, {90, 200, 70, 255});
    p.Shape(
        Rect(12, 56, 104, 62),
        [](Vector2 q) {
            // The maximum of two distances is the intersection of their shapes: a disc of radius
            // 54 and the half-plane above y = 60. At (64, 100) it gives max(-14, -40) = -14,
            // inside; at (64, 50) it gives max(-44, 10) = 10, outside.
            return std::max((q - Vector2{64, 60}).Magnitude() - 54, 60 - q.y);
        },
        Solid(kInk));
    p.Shape(
        Rect(16, 62, 96, 52),
        [](Vector2 q) {
            // Same dome, smaller and starting higher, so 4 pixels of ink remain below it (60 to
            // 64) and above it (110 to 114).
            return std::max((q - Vector2{64, 62}).Magnitude() - 48, 64 - q.y);
        },
        VerticalRamp(62, 110, {230, 150, 60, 255}, {255, 200, 110, 255}));
    for (Vector2 s : {Vector2{44, 90}, Vector2{64, 98}, Vector2{84, 88}, Vector2{56, 78}})
        p.Line(s, s + Vector2{6, 2}, 4, {255, 245, 220, 255});
}

using ModelFn = void (*)(MeshBuilder&);
using IconFn = void (*)(Painter&);

// Row order defines the mission index, so a reordering changes which item an index means. The row
// count must equal kMissionItemCount: extra rows do not compile, and too few would leave null
// names and functions for BuildMissionTokens to use.
const struct {
    const char* name;
    ModelFn model;
    IconFn icon;
} kItems[kMissionItemCount] = {
    {"Gem", Gem, GemIcon},    {"SodaCan", SodaCan, SodaCanIcon}, {"Trophy", Trophy, TrophyIcon},
    {"Gift", Gift, GiftIcon}, {"Burger", Burger, BurgerIcon},
};

// A 5 x 7 block font, top row first.
const char* const kLetters[26][7] = {
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // A
    {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."},  // B
    {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."},  // C
    {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."},  // D
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},  // E
    {"#####", "#....", "#....", "####.", "#....", "#....", "#...."},  // F
    {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."},  // G
    {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // H
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"},  // I
    {"..###", "...#.", "...#.", "...#.", "#..#.", "#..#.", ".##.."},  // J
    {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"},  // K
    {"#....", "#....", "#....", "#....", "#....", "#....", "#####"},  // L
    {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"},  // M
    {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"},  // N
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // O
    {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."},  // P
    {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"},  // Q
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},  // R
    {".####", "#....", "#....", ".###.", "....#", "....#", "####."},  // S
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},  // T
    {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // U
    {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."},  // V
    {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"},  // W
    {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"},  // X
    {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."},  // Y
    {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"},  // Z
};

// Adds two boxes for each '#' in the glyph. The index must be 0 to 25, as it is used on the font
// table unchecked. Column 2 and row 3 land on the origin, which centres the glyph; the top left
// cell goes to (-0.44, 0.66).
void Letter(MeshBuilder& m, int index) {
    constexpr float cell = 0.22f;
    const Color32 face(255, 196, 40), edge(225, 110, 30);
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col) {
            if (kLetters[index][row][col] != '#') continue;
            const Vector3 at{(col - 2) * cell, (3 - row) * cell, 0};
            m.Box(at, {cell, cell, cell * 1.1f}, face);
            // A thin orange slab on the +z side only. Its centre is at z = 0.132 and it is 0.044
            // thick, so it spans 0.110 to 0.154: it starts inside the gold box, which ends at
            // 0.121, and stands out in front. Being 4% smaller, it leaves gold lines between
            // cells.
            m.Box(at + Vector3{0, 0, cell * 0.6f}, {cell * 0.96f, cell * 0.96f, cell * 0.2f}, edge);
        }
}

GameObject* Model(World& w, Transform* holder, const TrackArt& art, const std::string& name,
                  std::shared_ptr<Mesh> mesh) {
    GameObject* model = w.CreateTemplate(name, holder);
    art.Attach(model, std::move(mesh));
    return model;
}

}  // namespace

MissionTokens BuildMissionTokens(World& w, Transform* holder) {
    MissionTokens out;
    TrackArt art;
    for (const auto& item : kItems) {
        // A new image for each item, so nothing painted for one icon carries over to the next.
        Image image(128, 128);
        Painter p(image);
        item.icon(p);
        auto icon = SpriteFromImage(image, std::string("Mission") + item.name, {}, true);
        // The template's name carries the "Mission" prefix, while the mesh is requested under the
        // bare item name.
        GameObject* model = Model(w, holder, art, std::string("Mission") + item.name,
                                  art.Shared(item.name, item.model));
        out.missions.emplace_back(icon, model);
    }
    for (int i = 0; i < 26; ++i) {
        const std::string letter(1, static_cast<char>('A' + i));
        // The index is captured by value, so the builder keeps its own letter whenever it is run.
        // For i = 2 the letter is "C" and both mesh and template are named "LetterC".
        auto mesh = art.Shared("Letter" + letter, [i](MeshBuilder& m) { Letter(m, i); });
        out.letters.emplace_back(letter, Model(w, holder, art, "Letter" + letter, mesh));
    }
    return out;
}

}  // namespace qv::art
