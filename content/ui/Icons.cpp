/*
 * Paints interface glyphs in code and keeps each finished sprite for the life of the program. A
 * glyph function lists shapes on a 128-pixel grid whose y runs upward; Draw runs it twice through
 * a Pen, first shifted down in a translucent dark colour, then unshifted in white. The QV_ICON
 * functions wrap that in a local static, so the first call paints and later calls return the same
 * sprite. Lock and TimerRing cache in the same way but call Painter directly, since the padlock
 * needs several colours and the ring has no shadow.
 */
#include "content/ui/Icons.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/art/Painter.h"
#include "content/art/UiArt.h"

namespace qv::icons {

namespace {

using art::Painter;

constexpr int kSize = 128;
constexpr float kPi = 3.14159265f;
const Color32 kWhite(255, 255, 255, 255);
const Color32 kShadow(20, 10, 40, 90);
const Vector2 kShadowOffset{0, -5};
const Color32 kDetail(60, 70, 140, 255);

// Draws shapes shifted by an offset in one colour, so every glyph can be drawn
// twice: once as its shadow, once in white on top.
struct Pen {
    Painter& p;
    Vector2 o;
    Color32 c;
    bool top;  // the white pass, where inner details go
    Vector2 At(Vector2 v) const { return {v.x + o.x, v.y + o.y}; }
    void Circle(Vector2 centre, float r) const { p.Circle(At(centre), r, c); }
    void Ring(Vector2 centre, float r, float w) const { p.Ring(At(centre), r, w, c); }
    void Line(Vector2 a, Vector2 b, float w) const { p.Line(At(a), At(b), w, c); }
    void Box(float x, float y, float w, float h, float radius) const {
        p.RoundedRect(Rect(x + o.x, y + o.y, w, h), radius, c);
    }
    // Taken by value so the corners can be shifted in place. Glyphs list them in either winding,
    // and the arrow outlines are concave, so Painter::Polygon has to accept both.
    void Poly(std::vector<Vector2> points) const {
        for (Vector2& v : points) v = At(v);
        p.Polygon(points, c);
    }
    void Star(Vector2 centre, float outer, float inner) const {
        p.Star(At(centre), outer, inner, 0, c);
    }
    // A circular arc as a chain of thick segments (angles in degrees, counter-clockwise).
    void Arc(Vector2 centre, float r, float from, float to, float w) const {
        // 24 segments join 25 points, whatever the sweep: PowerGlyph's 300 degrees gives 12.5
        // degrees each. The first pass only records a starting point, as there is no previous one
        // to join.
        const int steps = 24;
        Vector2 prev{};
        for (int i = 0; i <= steps; ++i) {
            const float a = (from + (to - from) * i / steps) * kPi / 180;
            const Vector2 q{centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
            if (i > 0) Line(prev, q, w);
            prev = q;
        }
    }
};

using Glyph = void (*)(const Pen&);

std::shared_ptr<Sprite> Draw(Glyph glyph, const char* name) {
    Image image(kSize, kSize);
    Painter p(image);
    // The shadow goes first so that the white pass lands on top of it; swapped, it would tint the
    // white shape.
    glyph(Pen{p, kShadowOffset, kShadow, false});
    glyph(Pen{p, {0, 0}, kWhite, true});
    return art::SpriteFromImage(image, std::string("Icon") + name);
}

void PauseGlyph(const Pen& d) {
    d.Box(30, 22, 24, 84, 8);
    d.Box(74, 22, 24, 84, 8);
}

void PlayGlyph(const Pen& d) {
    d.Poly({{38, 20}, {38, 108}, {108, 64}});
}

void GearGlyph(const Pen& d) {
    const Vector2 c{64, 64};
    for (int i = 0; i < 8; ++i) {
        // Eight teeth, 45 degrees apart. They begin at radius 30, inside the band of the ring
        // drawn next, so no gap shows between tooth and ring.
        const float a = i * kPi / 4;
        const Vector2 dir{std::cos(a), std::sin(a)};
        d.Line({c.x + dir.x * 30, c.y + dir.y * 30}, {c.x + dir.x * 48, c.y + dir.y * 48}, 20);
    }
    d.Ring(c, 38, 24);
}

void TrophyGlyph(const Pen& d) {
    d.Poly({{30, 108}, {98, 108}, {94, 76}, {80, 58}, {48, 58}, {34, 76}});
    // The handles: 90 to 270 degrees passes through 180 and bulges left, -90 to 90 passes through
    // 0 and bulges right.
    d.Arc({30, 88}, 14, 90, 270, 8);
    d.Arc({98, 88}, 14, -90, 90, 8);
    d.Box(56, 32, 16, 30, 3);
    d.Box(38, 16, 52, 18, 6);
    // Goes straight to the painter for its own colour, which lines up because the white pass has
    // no offset. Drawn in the shadow pass, it would end up under the white cup.
    if (d.top) d.p.Star({64, 86}, 15, 6, 0, kDetail);
}

void CartGlyph(const Pen& d) {
    d.Line({12, 100}, {30, 100}, 10);
    d.Line({30, 100}, {44, 46}, 10);
    d.Poly({{36, 88}, {116, 88}, {104, 52}, {44, 52}});
    d.Line({44, 46}, {104, 46}, 8);
    d.Circle({52, 26}, 11);
    d.Circle({98, 26}, 11);
}

void HeroGlyph(const Pen& d) {
    d.Circle({64, 92}, 22);
    d.Poly({{24, 14}, {104, 14}, {100, 42}, {84, 62}, {44, 62}, {28, 42}});
}

void GlobeGlyph(const Pen& d) {
    const Vector2 c{64, 64};
    d.Ring(c, 50, 9);
    d.Line({18, 64}, {110, 64}, 7);
    d.Line({64, 18}, {64, 110}, 7);
    d.Arc({64, 64}, 26, 90, 270, 7);
    d.Arc({64, 64}, 26, -90, 90, 7);
    d.Arc({64, 112}, 40, 230, 310, 6);
    d.Arc({64, 16}, 40, 50, 130, 6);
}

void MissionsGlyph(const Pen& d) {
    d.Box(24, 10, 80, 100, 12);
    d.Box(46, 100, 36, 20, 6);
    if (!d.top) return;
    d.p.Line({40, 64}, {58, 44}, 10, kDetail);
    d.p.Line({58, 44}, {90, 84}, 10, kDetail);
}

void ChallengeGlyph(const Pen& d) {
    d.Line({30, 12}, {30, 116}, 10);
    d.Poly({{34, 112}, {108, 96}, {34, 60}});
}

void StarGlyph(const Pen& d) {
    d.Star({64, 62}, 58, 24);
}

void ShareGlyph(const Pen& d) {
    d.Line({36, 64}, {92, 96}, 10);
    d.Line({36, 64}, {92, 32}, 10);
    d.Circle({36, 64}, 18);
    d.Circle({92, 96}, 18);
    d.Circle({92, 32}, 18);
}

void InviteGlyph(const Pen& d) {
    d.Circle({52, 88}, 20);
    d.Poly({{14, 16}, {90, 16}, {86, 42}, {72, 60}, {32, 60}, {18, 42}});
    d.Line({104, 64}, {104, 112}, 10);
    d.Line({80, 88}, {124, 88}, 10);
}

void HomeGlyph(const Pen& d) {
    d.Poly({{10, 64}, {64, 114}, {118, 64}});
    d.Box(26, 12, 76, 60, 6);
}

void CloseGlyph(const Pen& d) {
    d.Line({28, 28}, {100, 100}, 20);
    d.Line({28, 100}, {100, 28}, 20);
}

void PlusGlyph(const Pen& d) {
    d.Line({64, 20}, {64, 108}, 24);
    d.Line({20, 64}, {108, 64}, 24);
}

void VideoGlyph(const Pen& d) {
    d.Box(10, 30, 78, 68, 12);
    d.Poly({{84, 64}, {118, 96}, {118, 32}});
}

void RecordGlyph(const Pen& d) {
    d.Circle({64, 64}, 40);
}

void StopGlyph(const Pen& d) {
    d.Box(28, 28, 72, 72, 10);
}

void ArrowGlyph(const Pen& d) {
    d.Poly({{8, 64}, {58, 110}, {58, 84}, {120, 84}, {120, 44}, {58, 44}, {58, 18}});
}

void MusicGlyph(const Pen& d) {
    d.Circle({40, 30}, 18);
    d.Circle({94, 42}, 18);
    d.Line({54, 30}, {54, 104}, 9);
    d.Line({108, 42}, {108, 116}, 9);
    d.Poly({{50, 108}, {112, 120}, {112, 98}, {50, 86}});
}

void SpeakerGlyph(const Pen& d) {
    d.Poly({{12, 44}, {12, 84}, {38, 84}, {70, 112}, {70, 16}, {38, 44}});
    d.Arc({70, 64}, 22, -45, 45, 8);
    d.Arc({70, 64}, 42, -45, 45, 8);
}

void SparkleGlyph(const Pen& d) {
    d.Star({54, 58}, 44, 12);
    d.Star({100, 102}, 20, 6);
}

void CloudGlyph(const Pen& d) {
    d.Circle({42, 56}, 26);
    d.Circle({70, 70}, 32);
    d.Circle({96, 52}, 22);
    // Flattens the base: the outer circles bottom out at 56 - 26 and 52 - 22, both 30, and reach x
    // 16 and 118, which are exactly this box's edges.
    d.Box(16, 30, 102, 36, 18);
}

void SwipeGlyph(const Pen& d) {
    d.Poly({{8, 92}, {34, 116}, {34, 100}, {94, 100}, {94, 84}, {34, 84}, {34, 68}});
    d.Box(58, 10, 30, 60, 14);
    d.Box(52, 10, 50, 34, 14);
}

void PeopleGlyph(const Pen& d) {
    d.Circle({40, 84}, 18);
    d.Circle({90, 84}, 18);
    d.Poly({{6, 18}, {74, 18}, {70, 42}, {58, 60}, {22, 60}, {10, 42}});
    d.Poly({{56, 18}, {124, 18}, {120, 42}, {108, 60}, {72, 60}, {60, 42}});
}

void CurveGlyph(const Pen& d) {
    // The centre lies 20 below the image, which keeps the arc shallow. Its top is at -20 + 104 =
    // 84, where the stem drawn last ends.
    d.Arc({64, -20}, 104, 55, 125, 12);
    d.Arc({64, -20}, 70, 50, 130, 8);
    d.Line({64, 34}, {64, 84}, 8);
}

void ShieldGlyph(const Pen& d) {
    d.Poly({{64, 120}, {110, 100}, {104, 48}, {64, 8}, {24, 48}, {18, 100}});
}

void PowerGlyph(const Pen& d) {
    // Sweeps 300 degrees from 120 round to 420, which is 60 again, and leaves a gap at the top for
    // the stem.
    d.Arc({64, 58}, 40, 120, 420, 12);
    d.Line({64, 62}, {64, 116}, 14);
}

}  // namespace

// QV_ICON(Pause) defines Pause(), which draws PauseGlyph under the name IconPause. A new icon
// needs its glyph function, a line in the list and a declaration in the header. Callers share one
// Sprite, so a change to it shows everywhere.
#define QV_ICON(Name)                                                      \
    std::shared_ptr<Sprite> Name() {                                       \
        static const std::shared_ptr<Sprite> s = Draw(Name##Glyph, #Name); \
        return s;                                                          \
    }

QV_ICON(Pause)
QV_ICON(Play)
QV_ICON(Gear)
QV_ICON(Trophy)
QV_ICON(Cart)
QV_ICON(Hero)
QV_ICON(Globe)
QV_ICON(Missions)
QV_ICON(Challenge)
QV_ICON(Star)
QV_ICON(Share)
QV_ICON(Invite)
QV_ICON(Home)
QV_ICON(Close)
QV_ICON(Plus)
QV_ICON(Video)
QV_ICON(Record)
QV_ICON(Stop)
QV_ICON(Arrow)
QV_ICON(Music)
QV_ICON(Speaker)
QV_ICON(Sparkle)
QV_ICON(Cloud)
QV_ICON(Swipe)
QV_ICON(People)
QV_ICON(Curve)
QV_ICON(Shield)
QV_ICON(Power)
#undef QV_ICON

std::shared_ptr<Sprite> Lock() {
    static const std::shared_ptr<Sprite> s = [] {
        Image image(kSize, kSize);
        Painter p(image);
        const Color32 ink(40, 28, 50, 255), gold(255, 196, 40, 255), light(255, 236, 140, 255);
        p.Ring({64, 76}, 34, 18, ink);
        p.Ring({64, 76}, 30, 10, Color32(200, 205, 215, 255));
        // The body goes over the lower half of the shackle. Its dark box exceeds the gold one by 6
        // on every side, which leaves the outline, and the ramp's 14 and 72 are the gold box's
        // bottom and top.
        p.RoundedRect(Rect(20, 8, 88, 70), 14, ink);
        p.RoundedRect(Rect(26, 14, 76, 58), 10, art::VerticalRamp(14, 72, gold, light));
        p.Circle({64, 48}, 9, ink);
        p.Line({64, 44}, {64, 28}, 8, ink);
        return art::SpriteFromImage(image, "IconLock");
    }();
    return s;
}

std::shared_ptr<Sprite> TimerRing() {
    static const std::shared_ptr<Sprite> s = [] {
        Image image(256, 256);
        Painter p(image);
        p.Ring({128, 128}, 124, 22, kWhite);
        return art::SpriteFromImage(image, "TimerRing");
    }();
    return s;
}

}  // namespace qv::icons
