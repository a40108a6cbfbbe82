/*
 * Builds the pickups' models from boxes, cylinders and spheres, adding them to the mesh builder
 * the caller passes in. PickupModel picks a shape by item type; the coin and the bonus halo can
 * also be built directly. Small helpers supply the signs, badges and spokes that several models
 * share. Where parts overlap, the inner or upper one is usually made a little thicker, so that it
 * stands out and the surfaces don't flicker against each other.
 */
#include "content/pickups/PickupModels.h"

#include <array>
#include <cmath>

namespace qv {

namespace {

const Color32 kGold(255, 200, 40), kGoldLight(255, 238, 140), kGoldDark(214, 140, 20);
const Color32 kSilver(214, 218, 228), kInk(44, 34, 56), kWhite(255, 255, 255);

Quaternion FaceOn() {
    return Quaternion::Euler(90, 0, 0);
}  // a cylinder's axis along Z
Quaternion AboutZ(float degrees) {
    return Quaternion::Euler(0, 0, degrees);
}

using Rows = std::array<const char*, 7>;

// 5 x 7 dot-matrix glyphs for the signs on pickups.
const Rows* GlyphOf(char c) {
    // Rows run from top to bottom. The tables are static because the caller keeps a pointer to
    // them; a new sign needs a table and a case here.
    static const Rows kQuestion{".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."};
    static const Rows kTwo{".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"};
    static const Rows kTimes{".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"};
    switch (c) {
        case '?':
            return &kQuestion;
        case '2':
            return &kTwo;
        case 'x':
            return &kTimes;
        default:
            return nullptr;
    }
}

// A glyph on the front face (z = -faceZ) and, reading the right way round from
// behind, on the back face (z = +faceZ).
void Glyph(MeshBuilder& m, char c, Vector2 centre, float cell, float faceZ, Color32 color,
           bool glow = true) {
    const Rows* rows = GlyphOf(c);
    // A character without a table draws nothing.
    if (!rows) return;
    // Dots fill 92% of their cell, which leaves thin gaps like those of a lamp display.
    const float depth = 0.04f, dot = cell * 0.92f;
    for (int r = 0; r < 7; ++r)
        for (int col = 0; col < 5; ++col) {
            if ((*rows)[r][col] != '#') continue;
            // Column 2 and row 3 fall on the centre, and y is flipped because row 0 is the top.
            // With a cell of 0.12 the top left dot lies at -0.24, 0.36 from the centre.
            const float x = (static_cast<float>(col) - 2) * cell;
            const float y = (3 - static_cast<float>(r)) * cell;
            m.Box({centre.x + x, centre.y + y, -faceZ}, {dot, dot, depth}, color, glow);
            // The centre is mirrored along with the dots, so a sign of two characters keeps its
            // order from behind as well.
            m.Box({-centre.x - x, centre.y + y, faceZ}, {dot, dot, depth}, color, glow);
        }
}

// A disc facing the camera with a darker rim: the base of badges and tokens.
void Badge(MeshBuilder& m, float radius, float thickness, Color32 face, Color32 rim) {
    // The rim is wider but thinner than the face. At a thickness of 0.2 it is 0.16, so the face
    // stands out by 0.02 on either side.
    m.Cylinder({0, 0, 0}, radius + 0.06f, thickness * 0.8f, rim, false, FaceOn());
    m.Cylinder({0, 0, 0}, radius, thickness, face, false, FaceOn());
}

// Spokes from the centre: a star burst, drawn through the whole thickness.
void Burst(MeshBuilder& m, Vector3 at, int points, float length, float width, float depth,
           Color32 c, bool glow) {
    // Spokes are spread evenly, the first pointing straight up; five points are 72 degrees apart.
    for (int i = 0; i < points; ++i) {
        const float a = static_cast<float>(i) * 360.0f / static_cast<float>(points);
        // A box is long along Y, so turning it by a points it at a + 90. Its middle lies half a
        // length out, which puts the inner end on the centre.
        const float rad = (a + 90) * Mathf::Deg2Rad;
        const Vector3 mid{at.x + std::cos(rad) * length * 0.5f,
                          at.y + std::sin(rad) * length * 0.5f, at.z};
        m.Box(mid, {width, length, depth}, AboutZ(a), c, glow);
    }
}

// The discs of the bow get smaller and thicker (0.16, 0.2, 0.24), so each shows as a ring from
// both sides. The teeth overlap the shaft so that no gap opens between them.
void Key(MeshBuilder& m) {
    m.Cylinder({0, 0.42f, 0}, 0.4f, 0.16f, kGoldDark, false, FaceOn());
    m.Cylinder({0, 0.42f, 0}, 0.33f, 0.2f, kGold, false, FaceOn());
    m.Cylinder({0, 0.42f, 0}, 0.15f, 0.24f, Color32(60, 220, 255), true, FaceOn());
    m.Box({0, 0.02f, 0}, {0.3f, 0.09f, 0.18f}, kGoldDark);
    m.Box({0, -0.36f, 0}, {0.17f, 0.86f, 0.15f}, kGold);
    m.Box({0.17f, -0.7f, 0}, {0.2f, 0.12f, 0.13f}, kGold);
    m.Box({0.15f, -0.48f, 0}, {0.16f, 0.1f, 0.13f}, kGold);
}

// The toe points along +Z. The spring and its plate reach down to -0.82, well below the sole's
// -0.43, so leave room beneath when placing it.
void Sneaker(MeshBuilder& m) {
    const Color32 red(225, 40, 50), darkRed(160, 25, 35);
    m.Box({0, -0.34f, 0.05f}, {0.62f, 0.18f, 1.3f}, kWhite);
    m.Box({0, -0.1f, -0.15f}, {0.58f, 0.42f, 0.9f}, red);
    m.Sphere({0, -0.17f, 0.42f}, {0.58f, 0.38f, 0.62f}, red);
    m.Box({0, 0.17f, -0.44f}, {0.52f, 0.3f, 0.36f}, darkRed);
    for (float z : {-0.05f, 0.15f, 0.35f}) m.Box({0, 0.1f, z}, {0.4f, 0.05f, 0.07f}, kWhite);
    for (float x : {-0.3f, 0.3f})
        m.Box({x, -0.12f, -0.1f}, {0.03f, 0.1f, 0.6f}, Color32(255, 230, 60), true);
    // The spring that gives the big jump.
    for (float y : {-0.5f, -0.6f, -0.7f}) m.Cylinder({0, y, 0}, 0.16f, 0.05f, kSilver);
    m.Box({0, -0.79f, 0}, {0.34f, 0.06f, 0.34f}, Color32(80, 80, 92));
}

// The arms end at y = -0.1, the height of the bend's centre, and stand at x = -r and r. Change r
// or that height in both places, or the horseshoe comes apart.
void Magnet(MeshBuilder& m) {
    const Color32 red(225, 40, 45);
    const float r = 0.38f, width = 0.26f, depth = 0.32f;
    for (float x : {-r, r}) {
        m.Box({x, 0.18f, 0}, {width, 0.56f, depth}, red);
        m.Box({x, 0.6f, 0}, {width + 0.02f, 0.28f, depth + 0.02f}, kSilver);
    }
    // The bend of the horseshoe.
    for (int i = 0; i <= 6; ++i) {
        // Seven boxes go round the lower half circle from 180 to 360 degrees. They are about 0.2
        // apart at radius 0.38 and 0.26 wide along the curve, so they overlap into one piece.
        const float a = 180 + static_cast<float>(i) * 30;
        const float rad = a * Mathf::Deg2Rad;
        m.Box({std::cos(rad) * r, -0.1f + std::sin(rad) * r, 0}, {width, 0.24f, depth},
              AboutZ(a + 90), red);
    }
    for (float x : {-r, r}) m.Box({x, 0.78f, 0}, {0.3f, 0.05f, 0.3f}, kWhite, true);
}

void Jetpack(MeshBuilder& m) {
    const Color32 frame(70, 76, 90), flame(255, 150, 30), flameCore(255, 235, 120);
    m.Box({0, 0.05f, 0.2f}, {0.86f, 0.95f, 0.22f}, frame);
    for (float x : {-0.3f, 0.3f}) {
        m.Cylinder({x, 0.05f, -0.05f}, 0.24f, 1.05f, kSilver);
        m.Cylinder({x, 0.22f, -0.05f}, 0.25f, 0.14f, Color32(240, 120, 30));
        m.Sphere({x, 0.58f, -0.05f}, {0.48f, 0.36f, 0.48f}, Color32(240, 120, 30));
        m.Cylinder({x, -0.55f, -0.05f}, 0.15f, 0.16f, frame);
        m.Sphere({x, -0.78f, -0.05f}, {0.26f, 0.4f, 0.26f}, flame, true);
        m.Sphere({x, -0.72f, -0.05f}, {0.14f, 0.24f, 0.14f}, flameCore, true);
    }
    for (float x : {-0.34f, 0.34f}) m.Box({x, 0.15f, 0.34f}, {0.1f, 0.8f, 0.05f}, kInk);
}

// Stands on the ground: the legs run from y = 0 to 0.56, into the frame. The tops of the discs
// rise from 0.68 to 0.71 and 0.725, so each smaller colour lies visibly on the one before.
void Trampoline(MeshBuilder& m) {
    m.Cylinder({0, 0.6f, 0}, 1.45f, 0.16f, Color32(30, 30, 40));
    m.Cylinder({0, 0.62f, 0}, 1.2f, 0.18f, Color32(40, 120, 255));
    m.Cylinder({0, 0.63f, 0}, 0.6f, 0.19f, Color32(255, 220, 60));
    for (float a = 45; a < 360; a += 90) {
        const float rad = a * Mathf::Deg2Rad;
        m.Box({std::cos(rad) * 1.2f, 0.28f, std::sin(rad) * 1.2f}, {0.14f, 0.56f, 0.14f}, kSilver);
    }
}

void Multiplier(MeshBuilder& m) {
    Badge(m, 0.6f, 0.2f, Color32(150, 60, 230), Color32(205, 130, 255));
    // The badge's front is at 0.1. Dots 0.04 deep centred at 0.11 reach from 0.09 to 0.13, sunk in
    // slightly so that they don't float.
    const float cell = 0.085f, face = 0.11f;
    // At this cell size a sign is about 0.42 wide, so centres at -0.21 and 0.22 set the two side
    // by side without touching.
    Glyph(m, 'x', {-0.21f, -0.04f}, cell, face, kWhite);
    Glyph(m, '2', {0.22f, 0}, cell, face, kWhite);
}

void Hoverboard(MeshBuilder& m) {
    // The negative turn about X lifts the +Z end. All three layers need the same tilt to stay
    // parallel.
    const Quaternion tilt = Quaternion::Euler(-25, 0, 0);
    m.Box({0, 0, 0}, {0.85f, 0.14f, 2.0f}, tilt, Color32(40, 170, 255));
    m.Box({0, 0.06f, 0}, {0.3f, 0.14f, 1.9f}, tilt, Color32(255, 220, 60));
    m.Box({0, -0.15f, 0}, {0.6f, 0.1f, 1.2f}, tilt, Color32(120, 230, 255), true);
}

void ScoreBooster(MeshBuilder& m) {
    Badge(m, 0.58f, 0.2f, Color32(255, 140, 30), Color32(210, 90, 20));
    // A lightning bolt through the badge.
    m.Box({0.06f, 0.2f, 0}, {0.14f, 0.42f, 0.28f}, AboutZ(-25), kGoldLight, true);
    // The bolt's pieces are 0.28 deep against the badge's 0.2, so it stands out by 0.04 on both
    // faces.
    m.Box({0, 0, 0}, {0.34f, 0.12f, 0.28f}, AboutZ(10), kGoldLight, true);
    m.Box({-0.06f, -0.2f, 0}, {0.14f, 0.42f, 0.28f}, AboutZ(-25), kGoldLight, true);
}

void HeadStart(MeshBuilder& m) {
    const Color32 red(230, 50, 40);
    m.Cylinder({0, 0, 0}, 0.3f, 1.1f, Color32(240, 240, 245));
    m.Sphere({0, 0.6f, 0}, {0.6f, 0.7f, 0.6f}, red);
    m.Cylinder({0, 0.15f, 0}, 0.14f, 0.04f, Color32(80, 180, 255), true, FaceOn());
    // Each box is centred on the axis and sticks out on both sides, so three of them make six
    // fins, 60 degrees apart.
    for (float a : {0.0f, 120.0f, 240.0f})
        m.Box({0, -0.45f, 0}, {0.9f, 0.4f, 0.08f}, Quaternion::Euler(0, a, 0), red);
    m.Sphere({0, -0.74f, 0}, {0.34f, 0.42f, 0.34f}, Color32(255, 160, 40), true);
}

void MysteryBox(MeshBuilder& m) {
    m.Box({0, 0, 0}, {1.2f, 1.2f, 1.2f}, Color32(120, 50, 200));
    // Four upright posts here and eight bars below cover the twelve edges of the cube.
    for (float x : {-0.6f, 0.6f})
        for (float z : {-0.6f, 0.6f}) m.Box({x, 0, z}, {0.12f, 1.24f, 0.12f}, kGold);
    for (float y : {-0.6f, 0.6f}) {
        m.Box({0, y, -0.6f}, {1.24f, 0.12f, 0.12f}, kGold);
        m.Box({0, y, 0.6f}, {1.24f, 0.12f, 0.12f}, kGold);
        m.Box({-0.6f, y, 0}, {0.12f, 0.12f, 1.24f}, kGold);
        m.Box({0.6f, y, 0}, {0.12f, 0.12f, 1.24f}, kGold);
    }
    // The box's face is at 0.6, so the dots reach from 0.59 to 0.63, with their backs just inside
    // it.
    Glyph(m, '?', {0, 0}, 0.12f, 0.61f, kGoldLight);
}

void Hoverbike(MeshBuilder& m) {
    const Color32 green(40, 190, 110), dark(50, 50, 60), glow(255, 170, 60);
    m.Box({0, 0, 0}, {0.6f, 0.34f, 1.6f}, green);
    m.Box({0, 0.22f, 0.2f}, {0.42f, 0.1f, 0.6f}, dark);
    m.Box({0, 0.25f, -0.55f}, {0.4f, 0.3f, 0.28f}, Quaternion::Euler(20, 0, 0), green);
    m.Box({0, 0.46f, -0.6f}, {0.9f, 0.08f, 0.1f}, kSilver);
    for (float x : {-0.55f, 0.55f})
        m.Box({x, -0.05f, 0.2f}, {0.5f, 0.08f, 0.7f}, Color32(80, 230, 150));
    // The glowing discs hang 0.03 below the body, so the bike seems to float on them.
    for (float z : {-0.5f, 0.5f}) m.Cylinder({0, -0.24f, z}, 0.22f, 0.08f, glow, true);
}

// A hot-air balloon whose basket stands at the origin: the hero rides in it.
void Balloon(MeshBuilder& m) {
    const Color32 red(235, 55, 55), yellow(255, 205, 40), wicker(160, 105, 55);
    // Height of the envelope's centre, then its full width and height.
    const float y = 4.5f, w = 3.1f, h = 3.5f;
    m.Sphere({0, y, 0}, {w, h, w}, red);
    for (float band : {-0.8f, 0.25f, 1.1f}) {
        // Width of the envelope at the band's height, from the equation of an ellipse, plus 0.04
        // so that the band shows. At 1.1 the root is about 0.78 and the band about 2.44 across. A
        // band must stay within h / 2 = 1.75 of the centre, or the root is of a negative number.
        const float across = (w + 0.04f) * std::sqrt(1 - 4 * band * band / (h * h));
        m.Sphere({0, y + band, 0}, {across, 0.38f, across}, yellow);
    }
    m.Cylinder({0, y - h * 0.5f - 0.05f, 0}, 0.5f, 0.4f, red);
    m.Sphere({0, 2.25f, 0}, {0.28f, 0.4f, 0.28f}, Color32(255, 170, 40), true);
    for (float x : {-0.62f, 0.62f})
        for (float z : {-0.62f, 0.62f}) m.Box({x, 1.65f, z}, {0.04f, 1.5f, 0.04f}, kInk);
    // Centred at half its height, so the basket's floor is at y = 0.
    m.Box({0, 0.45f, 0}, {1.4f, 0.9f, 1.4f}, wicker);
    m.Box({0, 0.92f, 0}, {1.5f, 0.1f, 1.5f}, Color32(120, 75, 40));
    // Slats centred at -0.71 stand just proud of the basket's front at -0.7.
    for (float x : {-0.35f, 0.0f, 0.35f})
        m.Box({x, 0.45f, -0.71f}, {0.05f, 0.8f, 0.02f}, Color32(130, 85, 45));
}

void RoadBonus(MeshBuilder& m) {
    m.Cylinder({0, 0.08f, 0}, 1.6f, 0.15f, kGold);
    m.Cylinder({0, 0.12f, 0}, 1.1f, 0.16f, kGoldLight, true);
    // Eight glowing posts, one each 45 degrees, from y = 0.1 up to 2.7 form a ring of light over
    // the disc.
    for (float a = 0; a < 360; a += 45) {
        const float rad = a * Mathf::Deg2Rad;
        m.Box({std::cos(rad) * 1.3f, 1.4f, std::sin(rad) * 1.3f}, {0.12f, 2.6f, 0.12f}, kGoldLight,
              true);
    }
}

// The reward box at the end of a bonus road: a banded chest with a glowing lock.
void BonusBox(MeshBuilder& m) {
    const Color32 wood(150, 60, 190), band = kGold;
    m.Box({0, -0.2f, 0}, {1.7f, 1.0f, 1.2f}, wood);
    // The lid is 0.04 wider and deeper than the chest and overlaps its top by 0.05, which hides
    // the seam.
    m.Box({0, 0.45f, 0}, {1.74f, 0.4f, 1.24f}, Shade(wood, 1.2f));
    for (float x : {-0.6f, 0.6f}) m.Box({x, 0.05f, 0}, {0.18f, 1.5f, 1.28f}, band);
    m.Box({0, 0.25f, 0}, {1.78f, 0.12f, 1.28f}, kGoldDark);
    // The lock sits on the -Z side, which is the front, as for the signs.
    m.Box({0, 0.1f, -0.66f}, {0.36f, 0.44f, 0.1f}, kGoldLight, true);
    m.Sphere({0, 0.95f, 0}, {0.5f, 0.5f, 0.5f}, kGoldLight, true);
}

}  // namespace

// Half a turn is enough, since each ray runs through the centre and shows on both sides: eight
// boxes give sixteen arms. The step of 22.5 is exact as a float, so the count can't drift.
void BonusHaloModel(MeshBuilder& m) {
    // Eight thin rays in one plane; spun about their axis they read as a glow.
    for (float a = 0; a < 180; a += 22.5f) {
        const Quaternion turn = Quaternion::Euler({0, 0, a});
        m.Box({0, 0, 0}, {3.6f, 0.14f, 0.02f}, turn, kGoldLight, true);
    }
}

// The discs shrink from 0.62 to 0.36 in radius while thickening from 0.16 to 0.26, which gives
// raised rings on both faces. The star is deepest at 0.3 and its spokes of 0.3 stay inside the
// inner disc.
void CoinModel(MeshBuilder& m) {
    m.Cylinder({0, 0, 0}, 0.62f, 0.16f, kGoldDark, false, FaceOn());
    m.Cylinder({0, 0, 0}, 0.53f, 0.22f, kGold, false, FaceOn());
    m.Cylinder({0, 0, 0}, 0.41f, 0.24f, kGoldDark, false, FaceOn());
    m.Cylinder({0, 0, 0}, 0.36f, 0.26f, kGold, false, FaceOn());
    // A raised star on both faces: five spokes round a hub.
    Burst(m, {0, 0, 0}, 5, 0.3f, 0.13f, 0.3f, kGoldLight, true);
    m.Cylinder({0, 0, 0}, 0.1f, 0.3f, kGoldLight, true, FaceOn());
}

// Adds to whatever the builder already holds. The trampoline, the balloon and the road bonus stand
// on y = 0, while the others are built around the origin, so they need different heights when
// placed.
void PickupModel(MeshBuilder& m, TypeItems type) {
    switch (type) {
        case TypeItems::coin:
            CoinModel(m);
            break;
        case TypeItems::key:
            Key(m);
            break;
        case TypeItems::sneaker:
            Sneaker(m);
            break;
        case TypeItems::magnet:
            Magnet(m);
            break;
        case TypeItems::jetpack:
            Jetpack(m);
            break;
        case TypeItems::trampoline:
            Trampoline(m);
            break;
        case TypeItems::xpoint:
            Multiplier(m);
            break;
        case TypeItems::hoverboard:
            Hoverboard(m);
            break;
        case TypeItems::scoreBooster:
            ScoreBooster(m);
            break;
        case TypeItems::headStart:
            HeadStart(m);
            break;
        case TypeItems::mysteryBox:
            MysteryBox(m);
            break;
        case TypeItems::hoverbike:
            Hoverbike(m);
            break;
        case TypeItems::balloon:
            Balloon(m);
            break;
        case TypeItems::roadBonus:
            RoadBonus(m);
            break;
        case TypeItems::boxBonus:
            BonusBox(m);
            break;
        default:
            // A type without a model of its own still shows up, as a plain white ball.
            m.Sphere({0, 0, 0}, {0.9f, 0.9f, 0.9f}, kWhite);
            break;
    }
}

}  // namespace qv
