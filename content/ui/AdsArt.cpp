/*
 * Paints a poster, a sky, two repeating landscapes, a dragon and an emblem in code. Each picture
 * has a job function, whose first call starts a worker, and a partner that waits for the pixels
 * and wraps them once as a sprite or texture. PaintAhead starts all six jobs without waiting.
 * Calling it is optional, since a partner starts its own job if needed, but then the caller waits
 * for the whole painting. Later calls return the same shared objects.
 */
#include "content/ui/AdsArt.h"

#include <cmath>
#include <future>
#include <vector>

#include "content/art/Painter.h"
#include "content/art/UiArt.h"

namespace qv::adsart {

namespace {

using art::Painter;
using art::VerticalRamp;
using art::WithAlpha;

constexpr Color32 kInk(24, 16, 40, 255);
constexpr Color32 kWhite(255, 255, 255, 255);

// A ridge line across the whole width: heights from a few summed waves, so the
// two ends meet and the strip repeats without a seam.
std::vector<Vector2> Ridge(int width, float base, float amplitude, int seed) {
    // The outline starts and ends at y = 0, so the closing edge runs along the bottom and the area
    // under the ridge is filled.
    std::vector<Vector2> points;
    const float w = static_cast<float>(width);
    points.push_back({0, 0});
    // Steps of 4 land exactly on the right edge only if width is a multiple of 4, as 480 and 512
    // are. Another width would miss the last sample and spoil the matching ends.
    for (int x = 0; x <= width; x += 4) {
        const float t = static_cast<float>(x) / w * 2 * 3.14159265f;
        // The factors 2, 5 and 11 on t must stay whole numbers, or the ends no longer meet; seed
        // only shifts the phases. The weights add up to 1, so heights stay within base ±
        // amplitude: 150 and 70 give 80 to 220.
        const float h = std::sin(t * 2 + seed) * 0.5f + std::sin(t * 5 + seed * 1.7f) * 0.3f +
                        std::sin(t * 11 + seed * 0.3f) * 0.2f;
        points.push_back({static_cast<float>(x), base + h * amplitude});
    }
    points.push_back({w, 0});
    return points;
}

void Stars(Painter& p, int count, float minY, uint32_t seed) {
    uint32_t s = seed;
    auto next = [&s] {
        // Unsigned overflow wraps, so a given seed repeats the same sky on each run. Dropping 8
        // bits leaves 24, which a float holds exactly, and dividing by 2^24 gives 0 up to but not
        // including 1.
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    };
    for (int i = 0; i < count; ++i) {
        // Braces evaluate left to right, so x is drawn before y. Each star takes four numbers in a
        // fixed order; adding or moving a draw changes the stars that follow.
        const Vector2 at{next() * p.width(), minY + next() * (p.height() - minY)};
        const float r = 0.8f + next() * 1.6f;
        p.Circle(at, r, WithAlpha(kWhite, 0.5f + next() * 0.5f));
    }
}

// Shapes are given in castle units around (cx, ground) with y upwards. At ground 300 and scale
// 1.15 the middle tower's top, 150, lands at 300 + 172.5 = 472.5. Body parts overlap in one colour
// and merge into a silhouette, so windows must come after them.
void Castle(Painter& p, float cx, float ground, float scale, Color32 body, Color32 window) {
    auto box = [&](float x, float y, float w, float h) {
        p.FillRect(Rect(cx + x * scale, ground + y * scale, w * scale, h * scale), body);
    };
    auto roof = [&](float x, float y, float w, float h) {
        p.Polygon({{cx + x * scale, ground + y * scale},
                   {cx + (x + w) * scale, ground + y * scale},
                   {cx + (x + w * 0.5f) * scale, ground + (y + h) * scale}},
                  body);
    };
    box(-60, 0, 120, 70);
    box(-80, 0, 30, 110);
    box(50, 0, 30, 110);
    box(-18, 0, 36, 150);
    roof(-86, 110, 42, 46);
    roof(44, 110, 42, 46);
    roof(-24, 150, 48, 70);
    // Battlements 9 wide with gaps of 7, from -60 to 52. The last ends at 61, inside the right
    // tower that starts at 50, so nothing sticks out.
    for (float x = -60; x < 60; x += 16) box(x, 70, 9, 10);
    for (Vector2 wpos : {Vector2{-70, 70}, Vector2{60, 70}, Vector2{-6, 110}, Vector2{-40, 36},
                         Vector2{30, 36}, Vector2{-6, 60}})
        p.RoundedRect(Rect(cx + wpos.x * scale, ground + wpos.y * scale, 10 * scale, 16 * scale),
                      4 * scale, window);
    p.Line({cx, ground + 220 * scale}, {cx, ground + 250 * scale}, 2 * scale, body);
    p.Polygon({{cx, ground + 250 * scale},
               {cx + 22 * scale, ground + 243 * scale},
               {cx, ground + 236 * scale}},
              {230, 60, 80, 255});
}

// The pictures are painted on workers as soon as the loading scene asks for them, so the
// frame that builds the main scene only wraps finished pixels.
using Job = std::shared_future<Image>;

template <class Draw>
Job Paint(int w, int h, Draw draw) {
    // The async policy forces a thread of its own; the default could put the painting off until
    // get(). Everything is captured by value because the task outlives this call, so draw must not
    // refer to a caller's locals. An exception while painting reaches whoever calls get().
    return std::async(std::launch::async,
                      [w, h, draw] {
                          Image image(w, h);
                          Painter p(image);
                          draw(p);
                          return image;
                      })
        .share();
}

std::shared_ptr<Texture> RepeatingTexture(const Image& image, const char* name) {
    auto texture = Texture::FromImage(image);
    texture->name = name;
    // Repeating suits strips whose left and right edges match, as Ridge makes them.
    texture->wrap = TextureWrapMode::Repeat;
    return texture;
}

}  // namespace

const Job& PosterJob() {
    // The static starts the worker once, even if several threads arrive together, and keeps the
    // result alive for the returned reference. Shapes are painted back to front, so their order
    // decides what covers what.
    static const Job job = Paint(480, 800, [](Painter& p) {
        p.FillRect(Rect(0, 0, 480, 800),
                   VerticalRamp(180, 800, {250, 150, 120, 255}, {40, 26, 96, 255}));
        p.FillRect(Rect(0, 0, 480, 800),
                   VerticalRamp(560, 800, WithAlpha({20, 12, 60, 255}, 0), {20, 12, 60, 255}));
        Stars(p, 90, 460, 11);
        // The faint wider disc lies under the bright one and shows around it as a glow.
        p.Circle({350, 600}, 70, WithAlpha({255, 240, 210, 255}, 0.15f));
        p.Circle({350, 600}, 46, {255, 246, 220, 255});
        p.Circle({334, 612}, 8, {236, 222, 196, 255});
        p.Circle({366, 588}, 6, {236, 222, 196, 255});
        p.Polygon(Ridge(480, 330, 60, 3),
                  VerticalRamp(200, 400, {90, 60, 140, 255}, {140, 90, 170, 255}));
        Castle(p, 240, 300, 1.15f, {46, 30, 80, 255}, {255, 210, 110, 255});
        p.Polygon(Ridge(480, 250, 40, 7),
                  VerticalRamp(120, 300, {44, 30, 80, 255}, {70, 46, 110, 255}));
        // The path up to the gate.
        p.Polygon({{180, 0}, {300, 0}, {250, 300}, {232, 300}}, {200, 150, 120, 255});
        // The foreground comes after the path and hides its lower end.
        p.Polygon({{0, 0}, {480, 0}, {480, 120}, {0, 150}},
                  VerticalRamp(0, 150, {24, 18, 50, 255}, {44, 32, 80, 255}));
        uint32_t seed = 5;
        for (int i = 0; i < 26; ++i) {
            // The same generator as in Stars, but with whole numbers: x falls in 0 to 479 and y in
            // 130 to 459. The high bits are used for y so that it doesn't simply follow x.
            seed = seed * 1664525u + 1013904223u;
            const float x = static_cast<float>(seed % 480);
            const float y = 130.0f + static_cast<float>((seed >> 12) % 330);
            p.Circle({x, y}, 6, WithAlpha({255, 240, 120, 255}, 0.25f));
            p.Circle({x, y}, 2.2f, {255, 250, 190, 255});
        }
    });
    return job;
}

std::shared_ptr<Sprite> Poster() {
    // get() blocks until the worker has finished, and only on the first call; after that the
    // stored sprite is returned.
    static const std::shared_ptr<Sprite> s =
        art::SpriteFromImage(PosterJob().get(), "VelmoraPoster", {}, true);
    return s;
}

const Job& VideoSkyJob() {
    static const Job job = Paint(64, 256, [](Painter& p) {
        p.FillRect(Rect(0, 0, 64, 256),
                   VerticalRamp(0, 256, {255, 190, 140, 255}, {70, 110, 200, 255}));
        Stars(p, 10, 200, 3);
    });
    return job;
}

std::shared_ptr<Sprite> VideoSky() {
    static const std::shared_ptr<Sprite> s =
        art::SpriteFromImage(VideoSkyJob().get(), "VelmoraSky", {}, true);
    return s;
}

const Job& FarMountainsJob() {
    static const Job job = Paint(512, 256, [](Painter& p) {
        p.Polygon(Ridge(512, 150, 70, 1),
                  VerticalRamp(0, 230, {120, 110, 190, 255}, {170, 150, 210, 255}));
        // This ridge spans 90 to 150 and is partly transparent, so the one behind it tints it.
        p.Polygon(Ridge(512, 120, 30, 4), WithAlpha({100, 90, 170, 255}, 0.7f));
    });
    return job;
}

std::shared_ptr<Texture> FarMountains() {
    static const std::shared_ptr<Texture> t =
        RepeatingTexture(FarMountainsJob().get(), "VelmoraFar");
    return t;
}

const Job& NearHillsJob() {
    static const Job job = Paint(512, 256, [](Painter& p) {
        p.Polygon(Ridge(512, 110, 40, 9),
                  VerticalRamp(0, 160, {30, 90, 60, 255}, {70, 150, 80, 255}));
        // Eight trees, at 16 to 464. The next would be at 528, which is 16 on the repeated strip,
        // so the spacing stays 64 across the seam and no tree is cut by an edge.
        for (float x = 16; x < 512; x += 64) {
            const float base = 60 + 20 * std::sin(x * 0.05f);
            p.Polygon({{x - 14, base}, {x + 14, base}, {x, base + 54}}, {24, 70, 46, 255});
            p.Polygon({{x - 10, base + 26}, {x + 10, base + 26}, {x, base + 70}},
                      {30, 84, 54, 255});
        }
    });
    return job;
}

std::shared_ptr<Texture> NearHills() {
    static const std::shared_ptr<Texture> t = RepeatingTexture(NearHillsJob().get(), "VelmoraNear");
    return t;
}

const Job& DragonJob() {
    static const Job job = Paint(192, 128, [](Painter& p) {
        const Color32 scale(220, 60, 60, 255), belly(255, 200, 110, 255), wing(160, 40, 70, 255);
        // Outlines come from painting a shape in ink and then a smaller one in colour: the body's
        // radii of 30 and 26 leave a rim of 4. The wing goes first so the body covers its root.
        p.Polygon({{70, 66}, {120, 70}, {98, 124}, {84, 110}, {76, 120}}, kInk);
        p.Polygon({{74, 68}, {116, 72}, {97, 116}, {85, 104}, {78, 112}}, wing);
        p.Line({20, 50}, {70, 60}, 12, kInk);
        p.Line({20, 50}, {70, 60}, 7, scale);
        p.Polygon({{10, 46}, {24, 56}, {20, 40}}, scale);
        p.Circle({96, 58}, 30, kInk);
        // The ramp spans the circle exactly, 58 - 26 = 32 to 58 + 26 = 84, from belly colour at
        // the bottom to scale colour at the top.
        p.Circle({96, 58}, 26, art::VerticalRamp(32, 84, belly, scale));
        p.Line({118, 70}, {148, 86}, 16, kInk);
        p.Line({118, 70}, {148, 86}, 10, scale);
        p.Circle({156, 88}, 16, kInk);
        p.Circle({156, 88}, 12, scale);
        p.Polygon({{164, 84}, {184, 80}, {168, 94}}, scale);
        p.Polygon({{150, 100}, {146, 114}, {156, 102}}, belly);
        p.Circle({160, 92}, 3, kWhite);
        p.Circle({161, 92}, 1.5f, kInk);
        for (float x : {84.0f, 108.0f}) p.Line({x, 34}, {x - 4, 20}, 6, kInk);
    });
    return job;
}

std::shared_ptr<Sprite> Dragon() {
    static const std::shared_ptr<Sprite> s =
        art::SpriteFromImage(DragonJob().get(), "VelmoraDragon", {}, true);
    return s;
}

const Job& EmblemJob() {
    static const Job job = Paint(128, 128, [](Painter& p) {
        const std::vector<Vector2> shield{{20, 96}, {108, 96}, {104, 50}, {64, 8}, {24, 50}};
        p.Polygon(shield, kInk);
        // Lies inside the dark shield, whose uncovered edge is the border: 6 at the top (96
        // against 90) and 8 at the tip.
        const std::vector<Vector2> inner{{26, 90}, {102, 90}, {98, 52}, {64, 16}, {30, 52}};
        p.Polygon(inner, art::VerticalRamp(16, 90, {60, 40, 150, 255}, {120, 80, 220, 255}));
        p.Star({64, 56}, 20, 9, 0, {255, 210, 80, 255});
        p.Polygon({{34, 100}, {94, 100}, {100, 124}, {82, 110}, {64, 126}, {46, 110}, {28, 124}},
                  kInk);
        p.Polygon({{38, 103}, {90, 103}, {94, 118}, {81, 107}, {64, 120}, {47, 107}, {34, 118}},
                  {255, 200, 60, 255});
    });
    return job;
}

std::shared_ptr<Sprite> Emblem() {
    static const std::shared_ptr<Sprite> s =
        art::SpriteFromImage(EmblemJob().get(), "VelmoraEmblem", {}, true);
    return s;
}

// Returns without waiting for the pixels, and repeated calls start nothing new. The jobs may run
// at the same time, so painting code must not share changing state.
void PaintAhead() {
    PosterJob();
    VideoSkyJob();
    FarMountainsJob();
    NearHillsJob();
    DragonJob();
    EmblemJob();
}

}  // namespace qv::adsart
