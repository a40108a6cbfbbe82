/*
 * Paints the loading picture from back to front: sky, sun, a far and a near row of buildings, then
 * the ground with its rails. y counts up from the bottom edge, and the layers meet at a shared
 * horizon height, each covering the loose lower edge of the one before. The finished image lives
 * in one shared future: the first request starts the painting on another thread, and later
 * requests reuse it. The two functions that use the future test and set it without a lock, so call
 * them from one thread.
 */
#include "content/art/Backdrops.h"

#include <cmath>
#include <future>

#include "content/art/Painter.h"

namespace qv::art {

namespace {

// A fixed little generator, so the picture is the same on every launch.
struct Dice {
    // Must never be 0, since shifts and xors would then give 0 for ever. The seeds Skyline mixes
    // in leave it nonzero.
    uint32_t state = 0x2545F491u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The low 24 bits, which a float holds exactly, scaled to 0 to 1 with both ends included.
        return (state & 0xFFFFFF) / 16777215.0f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

void Sky(Painter& p, float w, float h, float horizon) {
    const Color32 top(22, 16, 64), middle(108, 38, 128), glow(255, 128, 92);
    p.FillRect(Rect(0, horizon, w, h - horizon), [=](Vector2 q) {
        // 0 at the horizon, 1 at the top edge. Glow turns to middle over the first 45%, then
        // middle to top: t = 0.725 is halfway through the second part.
        const float t = (q.y - horizon) / (h - horizon);
        return t > 0.45f ? Mix(middle, top, (t - 0.45f) / 0.55f) : Mix(glow, middle, t / 0.45f);
    });
    // The numbers are drawn in a fixed order, so one more call in the loop moves the stars that
    // follow.
    Dice dice;
    for (int i = 0; i < 70; ++i) {
        const float x = dice.Range(0, w), y = dice.Range(horizon + (h - horizon) * 0.35f, h);
        const float r = dice.Range(0.6f, 1.7f);
        p.Circle({x, y}, r, WithAlpha({255, 255, 255, 255}, dice.Range(0.35f, 0.95f)));
    }
}

// A big sun sinking behind the city, cut by bands near its foot.
void Sun(Painter& p, float w, float horizon) {
    // The centre lies just above the horizon, so the lower part of the disc hangs below it until
    // Track paints over it.
    const Vector2 c{w * 0.5f, horizon + w * 0.06f};
    const float r = w * 0.3f;
    for (float k : {1.5f, 1.3f, 1.12f}) p.Circle(c, r * k, WithAlpha({255, 150, 120, 255}, 0.07f));
    p.Shape(
        Rect(c.x - r, c.y - r, r * 2, r * 2),
        [=](Vector2 q) {
            const float disc = (q - c).Magnitude() - r;
            // Gaps widen towards the bottom of the disc.
            const float below = (c.y + r * 0.2f - q.y) / r;
            // Distances are negative inside a shape. below starts at 0 a little above the centre
            // and reaches 0.4 at the horizon, where a gap takes 0.4 * 0.55 = 22% of each period.
            // The max with -band cuts the gaps out of the disc.
            if (below <= 0) return disc;
            const float period = r * 0.16f, phase = std::fmod(c.y + r - q.y, period);
            const float gap = period * Mathf::Clamp01(below * 0.55f);
            const float band = std::fabs(phase - period * 0.5f) - gap * 0.5f;
            return std::max(disc, -band);
        },
        VerticalRamp(c.y - r, c.y + r, {255, 88, 120, 255}, {255, 226, 110, 255}));
}

void Skyline(Painter& p, float w, float horizon, float scale, Color32 color, Color32 windows,
             uint32_t seed) {
    // The seed gives each row its own buildings, the same on every run.
    Dice dice;
    dice.state ^= seed;
    float x = -dice.Range(0, 20);
    while (x < w) {
        const float bw = dice.Range(26, 58) * scale, bh = dice.Range(40, 150) * scale;
        // Starts 2 pixels under the horizon so that no sky shows at the foot.
        p.FillRect(Rect(x, horizon - 2, bw, bh), color);
        if (dice.Next() < 0.35f)
            p.FillRect(Rect(x + bw * 0.4f, horizon + bh, bw * 0.12f, 14 * scale), color);
        // A window colour with zero alpha leaves the row dark and draws no dice for windows.
        if (windows.a > 0)
            for (float wy = horizon + 10 * scale; wy < horizon + bh - 8 * scale; wy += 14 * scale)
                for (float wx = x + 6 * scale; wx < x + bw - 8 * scale; wx += 11 * scale)
                    if (dice.Next() < 0.28f)
                        p.FillRect(Rect(wx, wy, 5 * scale, 7 * scale), windows);
        x += bw + dice.Range(0, 6);
    }
}

// Ground and three rail lanes running to a vanishing point on the horizon.
void Track(Painter& p, float w, float horizon) {
    p.FillRect(Rect(0, 0, w, horizon),
               VerticalRamp(0, horizon, {18, 10, 38, 255}, {58, 26, 78, 255}));
    const Vector2 vanish{w * 0.5f, horizon};
    const Color32 rail(255, 176, 130, 200), sleeper(150, 70, 120, 150);
    p.FillRect(Rect(0, horizon - 3, w, 3), {255, 150, 130, 140});
    // Sleepers, closer together towards the horizon.
    for (int i = 0; i < 40; ++i) {
        // Perspective: i = 0 gives 0 and i = 39 about 0.9, so the sleepers crowd together without
        // reaching the horizon. Width and thickness shrink with the same 1 - t.
        const float t = 1 - 1 / (1 + i * 0.22f);  // 0 near, towards 1 far
        const float y = horizon * t;
        const float half = (1 - t) * w * 0.9f;
        p.Line({vanish.x - half, y}, {vanish.x + half, y}, std::max(1.0f, (1 - t) * 7), sleeper);
    }
    for (float lane : {-1.0f, 0.0f, 1.0f})
        for (float side : {-0.28f, 0.28f}) {
            // Rails spread by 0.6 of the width at the bottom but by 8 pixels at the horizon, so
            // they nearly meet there. The outer lanes run off the picture.
            const float bottomX = vanish.x + (lane + side) * w * 0.6f;
            p.Line({bottomX, -4}, {vanish.x + (lane + side) * 8, horizon}, 3, rail);
        }
}

}  // namespace

Image DrawLoadingBackdrop(int width, int height) {
    Image image(width, height, Color32(0, 0, 0, 255));
    Painter p(image);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float horizon = h * 0.38f;
    Sky(p, w, h, horizon);
    Sun(p, w, horizon);
    // The far row has no windows; the smaller, darker row after it overlaps it and has lit ones.
    Skyline(p, w, horizon, 1.0f, {92, 36, 112, 255}, {0, 0, 0, 0}, 7);
    Skyline(p, w, horizon, 0.7f, {52, 22, 76, 255}, {255, 214, 120, 230}, 91);
    Track(p, w, horizon);
    return image;
}

namespace {
std::shared_future<Image>& BackdropJob() {
    static std::shared_future<Image> job;
    return job;
}
}  // namespace

void PaintLoadingBackdropAhead() {
    // A shared_future stays valid after get(), so the painting is started once.
    if (!BackdropJob().valid())
        BackdropJob() =
            std::async(std::launch::async, [] { return DrawLoadingBackdrop(480, 800); });
}

// Blocks until the painting is done. The reference stays good because the static future keeps the
// image.
const Image& LoadingBackdrop() {
    PaintLoadingBackdropAhead();
    return BackdropJob().get();
}

}  // namespace qv::art
