// Renders a small street through the real GL back end and checks what landed on
// screen. Needs a display (run under xvfb-run); skipped without one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UIGeometry.h"
#include "engine/render/Window.h"

namespace qv {
namespace {

bool HasDisplay() {
    // Either variable is enough, as the window may open under X11 or Wayland.
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// Deterministic numbers for the layout, independent of any world.
struct Dice {
    uint32_t state = 7;
    uint32_t Next() {
        // A linear congruential step that relies on unsigned arithmetic wrapping at 2^32. The low
        // bits of such a generator repeat after short periods, so the return drops eight of them
        // and leaves a value from 0 to 16777215.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    float Range(float lo, float hi) {
        // Dividing by 2^24 - 1, the largest value Next returns, makes both ends reachable. A float
        // holds 24-bit integers exactly, so the conversion loses nothing.
        return lo + (hi - lo) * static_cast<float>(Next()) / 16777215.0f;
    }
    int Range(int lo, int hi) {
        // hi is excluded and must be greater than lo, since equal bounds would divide by zero.
        // Range(0, 6) gives 0 to 5, a valid index into a palette of six.
        return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo));
    }
};

// A rectangle in screen pixels, with y counted from the bottom row as in Image.
struct Region {
    int x, y, w, h;
};

// A facade tile: a light wall with one dark window.
std::shared_ptr<Texture> WindowTexture() {
    Image img(32, 32, Color32(255, 255, 255, 255));
    for (int y = 8; y < 26; ++y)
        for (int x = 8; x < 24; ++x) img.Set(x, y, Color32(70, 90, 120, 255));
    return Texture::FromImage(img, true);
}

// Everything the scene draws, kept alive for the frame.
struct StreetScene {
    Mesh box = MeshShapes::Box();
    Mesh coin = MeshShapes::Cylinder(0.5f, 0.12f, 20);
    // Long pieces need vertices along their length for the bend to curve them.
    Mesh ground = MeshShapes::Plane(60, 420, 1, 84);
    Material asphalt{ShaderKind::Lit, Color(0.36f, 0.37f, 0.4f)};
    Material rail{ShaderKind::Lit, Color(0.72f, 0.72f, 0.76f)};
    Material sleeper{ShaderKind::Lit, Color(0.45f, 0.32f, 0.22f)};
    Material building{ShaderKind::Lit, Color::white()};
    Material pavement{ShaderKind::Lit, Color(0.62f, 0.6f, 0.58f)};
    Material train{ShaderKind::Lit, Color::white()};
    Material gold{ShaderKind::Lit, Color(1.0f, 0.8f, 0.15f)};
    Material sky{ShaderKind::Skybox};
    Material sparks{ShaderKind::Particle, Color(1.0f, 0.9f, 0.5f)};
    std::vector<Particle> particles;
    RenderFrame frame;

    StreetScene() {
        Dice rng;
        // Centred on z = 190, the 420-long ground runs from -20, behind the camera, to 400.
        Matrix4x4 groundAt =
            Matrix4x4::TRS({0, -0.05f, 190}, Quaternion::identity(), Vector3::one());
        frame.Draw(ground, asphalt, groundAt);
        for (int lane = -1; lane <= 1; ++lane) {
            // Lane centres are at x = -5, 0 and 5, with a rail 0.75 to either side. The rail
            // pieces are 10 long and placed at z + 5, so they meet end to end.
            float x = lane * 5.0f;
            for (float side : {-0.75f, 0.75f})
                for (float z = -10; z < 380; z += 10)
                    frame.Draw(box, rail,
                               Matrix4x4::TRS({x + side, 0.12f, z + 5}, {}, {0.14f, 0.24f, 10}));
            for (float z = -10; z < 380; z += 1.6f)
                frame.Draw(box, sleeper, Matrix4x4::TRS({x, 0.02f, z}, {}, {2.4f, 0.08f, 0.5f}));
        }
        // At 10.5 from the middle and 4 wide, the pavement covers 8.5 to 12.5 on either side and
        // ends where the buildings begin.
        for (int side : {-1, 1})
            for (float z = -10; z < 380; z += 10)
                frame.Draw(box, pavement,
                           Matrix4x4::TRS({side * 10.5f, 0.15f, z + 5}, {}, {4.0f, 0.3f, 10}));
        const Color palette[] = {{0.93f, 0.55f, 0.35f}, {0.45f, 0.7f, 0.92f}, {0.95f, 0.85f, 0.5f},
                                 {0.6f, 0.85f, 0.55f},  {0.85f, 0.5f, 0.65f}, {0.8f, 0.8f, 0.84f}};
        for (int side : {-1, 1})
            for (float z = -5; z < 360; z += 9.0f) {
                float h = rng.Range(6.0f, 22.0f), w = rng.Range(6.0f, 9.0f);
                Color c = palette[rng.Range(0, 6)];
                // Half the width is added to 12.5 so that the street-side wall stays on one line
                // whatever width was rolled; half the height puts the base at y = 0. The colour
                // goes in per draw, so all buildings share one material.
                frame.Draw(
                    box, building,
                    Matrix4x4::TRS({side * (12.5f + w * 0.5f), h * 0.5f, z}, {}, {w, h, 8.0f}), 0,
                    c);
            }
        const Color trains[] = {{0.85f, 0.2f, 0.2f}, {0.2f, 0.45f, 0.85f}, {0.95f, 0.75f, 0.15f}};
        for (int i = 0; i < 6; ++i) {
            int lane = i % 3 - 1;
            // The lane term staggers the trains: i = 0, 1, 2 stand at z = 28, 64 and 100 in the
            // left, middle and right lanes, and i = 3 is back in the left lane at 109.
            float z = 28.0f + i * 27.0f + (lane + 1) * 9.0f;
            frame.Draw(box, train, Matrix4x4::TRS({lane * 5.0f, 2.1f, z}, {}, {3.0f, 4.0f, 18.0f}),
                       0, trains[i % 3]);
        }
        for (int i = 0; i < 10; ++i) {
            Vector3 p{0, 1.0f, 6.0f + i * 2.5f};
            frame.Draw(coin, gold,
                       Matrix4x4::TRS(p, Quaternion::Euler(90, 0, 30.0f * i), {1, 1, 1}));
            for (int k = 0; k < 4; ++k)
                particles.push_back({p + Vector3(rng.Range(-0.9f, 0.9f), rng.Range(-0.6f, 0.9f),
                                                 rng.Range(-0.5f, 0.5f)),
                                     rng.Range(0.15f, 0.35f), Color32(255, 240, 170, 220), 0});
        }
        // Submitted after the loop, when the list holds all 40 sparks, four around each of ten
        // coins.
        frame.DrawParticles(sparks, particles);

        building.texture = WindowTexture();
        building.texture->wrap = TextureWrapMode::Repeat;
        // The tile repeats 3 times across and 4 times up, which needs the Repeat wrap mode because
        // the coordinates go beyond 1.
        building.textureScale = {3, 4};
        sky.SetFloat("_Rotation", 40.0f);
        RenderEnvironment& env = frame.environment;
        // Points into this object, so a copied or moved StreetScene would still refer to the sky
        // of the first one.
        env.skybox = &sky;
        env.fog.enabled = true;
        env.fog.color = Color(0.80f, 0.89f, 0.98f);
        env.fog.start = 35;
        env.fog.end = 150;
        // The offset grows with the square of the distance past the bias. At depth 112 that is 2.2
        // * 0.001 * 100^2 = 22 units to the right and, with -1.2, 12 units down.
        env.curve.bendX = 2.2f;
        env.curve.bendY = -1.2f;
        env.curve.biasX = env.curve.biasY = 12;

        CameraView cam;
        cam.position = {0, 6.0f, -11};
        cam.rotation = Quaternion::Euler(10, 0, 0);
        cam.fieldOfView = 62;
        cam.farClip = 400;
        frame.AddCamera(cam);
    }
};

class StreetSceneTest : public ::testing::Test {
protected:
    // Skipping in SetUp keeps the test body from running, so the tests can use window_ and
    // renderer_ without null checks.
    void SetUp() override {
        if (!HasDisplay()) GTEST_SKIP() << "no display";
        WindowConfig cfg;
        cfg.vsync = false;
        std::string error;
        window_ = Window::Create(cfg, &error);
        if (!window_) GTEST_SKIP() << "no GL window: " << error;
        renderer_ = std::make_unique<Renderer>(CreateRenderDevice(*window_));
        ASSERT_FALSE(renderer_->headless());
    }
    int W() const { return window_->drawableWidth(); }
    int H() const { return window_->drawableHeight(); }

    // Declared before renderer_ and so destroyed after it: the device must be torn down while its
    // window still exists.
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
};

double Luma(Color32 c) {
    // The weights add up to 1, so the result stays within 0 to 255.
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

double DistanceTo(Color32 a, Color b) {
    // Converts b to bytes first, so the distance is in steps of 0 to 255 per channel.
    Color32 c(b);
    double dr = a.r - c.r, dg = a.g - c.g, db = a.b - c.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

TEST_F(StreetSceneTest, ScreenShowsLitFoggedBendingStreetWithTextAndFill) {
    StreetScene scene;
    FontLibrary fonts;
    ASSERT_TRUE(fonts.ok()) << fonts.error();

    // HUD: a panel with one line per script, and a bar filled to 60%.
    const float w = static_cast<float>(W()), h = static_cast<float>(H());
    // The HUD is laid out for a width of 540 and scaled by this factor, so its proportions hold at
    // other window widths.
    const float s = w / 540.0f;
    UIMesh panel;
    UIGeometry::AddQuad(panel, Rect(12 * s, h - 206 * s, w - 24 * s, 194 * s), Rect(0, 0, 1, 1),
                        Color32(20, 28, 48, 190));
    scene.frame.ui.AddSolid(panel);
    const char* lines[] = {"Score <color=green>12,480</color> <color=#FFA500>x3</color>",
                           "Счёт: <color=lime>лучший</color>", "スコア 최고 分数", "النتيجة ١٢٣"};
    std::vector<Rect> lineRects;
    for (int i = 0; i < 4; ++i) {
        TextSettings ts;
        ts.font = i == 2 ? fonts.cjkBold().get() : fonts.sansBold().get();
        ts.size = static_cast<int>(30 * s);
        ts.alignment = i == 3 ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft;
        Rect r(28 * s, h - (52 + i * 40) * s, w - 56 * s, 40 * s);
        TextLayoutResult text;
        TextLayout::Build(lines[i], ts, r, text);
        ASSERT_FALSE(text.mesh.empty()) << lines[i];
        scene.frame.ui.AddText(text.mesh, fonts.atlasTexture());
        lineRects.push_back(r);
    }
    const Rect bar(40 * s, 40 * s, w - 80 * s, 28 * s);
    UIMesh back, fill;
    UIGeometry::AddQuad(back, bar, Rect(0, 0, 1, 1), Color32(30, 30, 40, 255));
    UIGeometry::AddFilled(fill, bar, Rect(0, 0, 1, 1), Color32(60, 220, 90, 255),
                          {UIGeometry::FillMethod::Horizontal, 0, 0.6f, true});
    // The background goes in before the fill, which has to be drawn over it.
    scene.frame.ui.AddSolid(back);
    scene.frame.ui.AddSolid(fill);

    renderer_->Render(scene.frame, W(), H());
    const Image shot = renderer_->ReadScreen();
    ASSERT_EQ(shot.width(), W());
    const std::string path = (std::filesystem::current_path() / "street_scene.png").string();
    EXPECT_TRUE(shot.SavePNG(path));
    std::printf("screenshot: %s\n", path.c_str());
    const RenderStats stats = renderer_->stats();
    std::printf("draw calls %d (ui %d), instances %lld, culled %d\n", stats.drawCalls,
                stats.uiDrawCalls, static_cast<long long>(stats.instances), stats.culled);
    // Seven lit materials are each used with a single mesh, so hundreds of objects can go out in
    // seven calls. The limit leaves room for sky, particles and UI but would be broken at once if
    // instancing stopped working.
    EXPECT_LE(stats.drawCalls, 14);

    // The street below the horizon is not one flat colour.
    double sum = 0, sum2 = 0;
    int n = 0;
    for (int y = H() / 8; y < H() / 2; y += 2)
        for (int x = 0; x < W(); x += 2) {
            double l = Luma(shot.At(x, y));
            sum += l;
            sum2 += l * l;
            ++n;
        }
    // Variance as the mean of squares less the square of the mean. An even mix of luma 0 and 24
    // gives 288 - 144 = 144, a deviation of 12, which is just the limit below.
    double var = sum2 / n - (sum / n) * (sum / n);
    EXPECT_GT(std::sqrt(var), 12.0);

    // Same frame without fog: the far street changes much more than the near one.
    scene.frame.environment.fog.enabled = false;
    // The text and bar checks further down read shot, which was taken before this.
    scene.frame.ui.Clear();
    renderer_->Render(scene.frame, W(), H());
    const Image clear = renderer_->ReadScreen();
    // Mean change per pixel, summed over the three channels, so it ranges from 0 to 765.
    auto fogShift = [&](Region r) {
        double d = 0;
        int k = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x, ++k) {
                Color32 a = shot.At(x, y), b = clear.At(x, y);
                d += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            }
        return d / k;
    };
    const Region nearStreet{W() / 2 - W() / 10, H() / 10, W() / 5, H() / 12};
    const Vector3 far = scene.frame.cameras[0].WorldToScreenPoint({0, 0, 120}, w, h);
    const Region farStreet{static_cast<int>(far.x) - 10, static_cast<int>(far.y) - 6, 20, 12};
    // The added 10 keeps the test strict when the near street hardly changes: a near shift of 0
    // still asks for more than 10 far away, and a near shift of 5 for more than 30.
    EXPECT_GT(fogShift(farStreet), 4 * fogShift(nearStreet) + 10);

    // Each line of text put glyph pixels (bright on the dark panel) down.
    for (size_t i = 0; i < lineRects.size(); ++i) {
        const Rect& r = lineRects[i];
        int bright = 0, green = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
                Color32 c = shot.At(x, y);
                // Pure green at full strength has a luma of 149.7, just under this limit, so it is
                // counted by the green test and not here.
                if (Luma(c) > 150) ++bright;
                if (c.g > 100 && c.g > c.r + 50 && c.g > c.b + 50) ++green;
            }
        EXPECT_GT(bright, 150) << "line " << i;
        // The first two lines carry a green colour tag; the other two have no tags.
        if (i < 2) {
            EXPECT_GT(green, 60) << "colour tag in line " << i;
        }
    }

    // The bar's fill covers 60% of it.
    int filled = 0, total = 0;
    // Leaves out two rows at the top and bottom, where edge pixels may be blended, but spans the
    // full width, since the share of filled columns is what is measured.
    for (int y = static_cast<int>(bar.y) + 2; y < static_cast<int>(bar.yMax()) - 2; ++y)
        for (int x = static_cast<int>(bar.x); x < static_cast<int>(bar.xMax()); ++x, ++total)
            if (DistanceTo(shot.At(x, y), Color(60 / 255.0f, 220 / 255.0f, 90 / 255.0f)) < 30)
                ++filled;
    EXPECT_NEAR(static_cast<double>(filled) / total, 0.6, 0.02);
}

TEST_F(StreetSceneTest, SmallRenderTargetReadsBackTheCameraView) {
    StreetScene scene;
    auto target = Texture::CreateRenderTarget(60, 80);
    // A copy of the screen camera with another target, so both show the same street in one Render
    // call.
    CameraView small = scene.frame.cameras[0];
    small.target = target;
    scene.frame.cameras.push_back(small);
    renderer_->Render(scene.frame, W(), H());
    Image view = renderer_->ReadTexture(*target, {0, 0, 60, 80});
    ASSERT_EQ(view.width(), 60);
    ASSERT_EQ(view.height(), 80);
    int differing = 0;
    // Counts pixels unlike the bottom-left one. A blank or merely cleared target would give 0 of
    // its 4800.
    for (const Color32& c : view.pixels()) differing += !(c == view.At(0, 0));
    EXPECT_GT(differing, 1000);
    // The sky is at the top of the picture: row 0 is the bottom.
    EXPECT_GT(view.At(30, 78).b, view.At(30, 78).r);

    // JPEG is lossy, so the colour is compared within a distance and not for equality. Sampling
    // near the top also shows that the rows come back in the same order.
    std::vector<uint8_t> jpg = view.EncodeJPG();
    Image decoded = Image::Decode(jpg);
    EXPECT_EQ(decoded.width(), 60);
    EXPECT_EQ(decoded.height(), 80);
    EXPECT_LT(DistanceTo(decoded.At(30, 78), view.At(30, 78).ToColor()), 40);
}

}  // namespace
}  // namespace qv
