// Cost of submitting one game-like frame: a street of 2,000 boxes, 300 glyphs of
// HUD text and 40 UI images. Run under `xvfb-run -a` for the GL figures; without
// a display only the headless ones run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UIGeometry.h"
#include "engine/render/Window.h"

namespace qv {
namespace {

constexpr int kBoxes = 2000;
constexpr int kImages = 40;

// Draws a filled circle as wide as the image; pixels outside it keep whatever a new Image holds.
Image Disc(int n, Color32 c) {
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The half-pixel shift measures from pixel centres: with n = 48, dx runs from -23.5 to
            // 23.5, so the disc is symmetric.
            float dx = x - n / 2.0f + 0.5f, dy = y - n / 2.0f + 0.5f;
            // Comparing squared distances with the squared radius, (n/2)^2, avoids a square root.
            if (dx * dx + dy * dy < n * n / 4.0f) img.Set(x, y, c);
        }
    return img;
}

// All inputs of the frame are built once in the constructor. Layout turns the texts into meshes
// and Fill only reads the stored data, so a benchmark that skips Layout measures submission
// without text layout.
struct BenchScene {
    Mesh box = MeshShapes::Box();
    Mesh ground = MeshShapes::Plane(60, 400, 1, 80);
    std::vector<Material> materials;
    Material sky{ShaderKind::Skybox};
    Material sparks{ShaderKind::Particle};
    // placements, materialOf and tints run in parallel: entry i of each describes box i. A branch
    // that adds a box must push to all three, or later boxes get the wrong colour or material.
    std::vector<Matrix4x4> placements;
    std::vector<int> materialOf;
    std::vector<Color> tints;
    std::vector<Particle> particles;
    FontLibrary fonts;
    SpriteAtlas atlas{512};
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::vector<TextLayoutResult> labels;
    std::vector<std::string> texts;
    std::vector<Rect> labelRects;
    int glyphs = 0;

    BenchScene() {
        const Color colors[] = {{0.36f, 0.37f, 0.4f},  {0.72f, 0.72f, 0.76f},
                                {0.45f, 0.32f, 0.22f}, {1, 1, 1},
                                {0.85f, 0.2f, 0.2f},   {1.0f, 0.8f, 0.15f}};
        // The order matters because other code uses plain indices: 0 is the ground, 1 rails, 2
        // sleepers, 3 facades, 4 and 5 the two kinds of box in the last slot of a row.
        for (const Color& c : colors) materials.emplace_back(ShaderKind::Lit, c);
        // A fixed seed gives the same sequence of numbers in every run, so results can be
        // compared.
        uint32_t seed = 11;
        auto rnd = [&] {
            // The unsigned product wraps at 32 bits by design. Dropping the low 8 bits leaves 24,
            // at most 16777215, so the result lies between 0 and 1 inclusive and fits a float
            // exactly before the division.
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / 16777215.0f;
        };
        for (int i = 0; i < kBoxes; ++i) {
            int kind = i % 10;
            // Integer division puts ten boxes in each row: boxes 0 to 9 sit at z = -10, boxes 10
            // to 19 at -8.1, and the last of the 200 rows at about 368.
            float z = -10.0f + static_cast<float>(i / 10) * 1.9f;
            if (kind < 6) {  // sleepers and rails of three lanes
                // kind % 3 - 1 gives -1, 0 or 1, so the lanes lie at x = -5, 0 and 5; kinds 0 to 2
                // are sleepers and 3 to 5 rails.
                float x = static_cast<float>(kind % 3 - 1) * 5.0f;
                bool rail = kind >= 3;
                placements.push_back(Matrix4x4::TRS(
                    {x, 0.05f, z}, {},
                    rail ? Vector3(0.14f, 0.24f, 1.9f) : Vector3(2.4f, 0.08f, 0.5f)));
                materialOf.push_back(rail ? 1 : 2);
                tints.push_back(Color::white());
            } else if (kind < 9) {  // facades with varied colours on one material
                float side = kind % 2 ? 1.0f : -1.0f;
                // Heights run from 6 to 22. Placing the centre at h / 2 keeps the foot of each
                // facade at y = 0 whatever its height.
                float h = 6 + rnd() * 16;
                placements.push_back(Matrix4x4::TRS({side * 16, h / 2, z}, {}, {7, h, 1.9f}));
                materialOf.push_back(3);
                tints.push_back(
                    Color(0.5f + rnd() * 0.5f, 0.5f + rnd() * 0.5f, 0.5f + rnd() * 0.5f));
            } else {  // trains and coins
                placements.push_back(Matrix4x4::TRS({static_cast<float>(i % 3 - 1) * 5.0f, 1.5f, z},
                                                    {}, {2.8f, 3.5f, 1.8f}));
                // Only boxes with i % 10 == 9 get here, so this alternates by row: box 9 takes
                // material 4, box 19 material 5, box 29 material 4 again.
                materialOf.push_back(i % 20 == 9 ? 4 : 5);
                tints.push_back(Color::white());
            }
        }
        for (int i = 0; i < 120; ++i)
            particles.push_back({{rnd() * 4 - 2, 1 + rnd() * 2, 5 + rnd() * 30},
                                 0.3f,
                                 Color32(255, 240, 160, 220),
                                 0});

        const Color32 icons[] = {
            {255, 210, 40, 255}, {90, 200, 255, 255}, {255, 90, 90, 255}, {120, 230, 120, 255}};
        // Eight sprites share four colours, but each has its own name and is added to the atlas
        // separately.
        for (int i = 0; i < 8; ++i)
            sprites.push_back(atlas.Add("icon" + std::to_string(i), Disc(48, icons[i % 4])));

        // 10 labels of about 30 glyphs.
        const char* lines[] = {"Score <color=green>0012480</color> x3 Best: 0098765",
                               "Coins 000350 Keys 04 Boards 02 Boosters 1",
                               "MISSIONS CHALLENGE SHOP HERO TOP ONLINE",
                               "Счёт: лучший результат дня и недели",
                               "スコア最高分数タップして再生する点击播放",
                               "Tap to play! Toque para jugar, amigos",
                               "Get free Keys, Hoverboard and Coins now",
                               "Appuyez pour jouer maintenant, vite",
                               "Tippen sie spielen jetzt bitte sofort",
                               "Táp để chơi ngay bây giờ nhé bạn ơi"};
        for (int i = 0; i < 10; ++i) {
            texts.emplace_back(lines[i]);
            // Labels are stacked 40 units apart, from y = 880 for the first to 520 for the tenth.
            labelRects.emplace_back(20, 880 - 40.0f * static_cast<float>(i), 500, 36);
        }
        // Must come after the loop above, since Layout reads texts and labelRects at the same
        // index.
        Layout();
        sky.SetFloat("_Rotation", 30);
    }

    void Layout() {
        labels.resize(texts.size());
        // Reset here because Layout may run on every frame; otherwise the count would grow with
        // each call.
        glyphs = 0;
        for (size_t i = 0; i < texts.size(); ++i) {
            TextSettings s;
            s.font = i == 4 ? fonts.cjk().get() : fonts.sansBold().get();
            s.size = 24;
            TextLayout::Build(texts[i], s, labelRects[i], labels[i]);
            // Each glyph is a quad of four vertices, so a mesh of 120 vertices counts as 30
            // glyphs.
            glyphs += static_cast<int>(labels[i].mesh.vertices.size() / 4);
        }
    }

    // The scene is shared, so this keeps its last value; callers set it before they call Fill.
    bool bend = true;

    void Fill(RenderFrame& frame) {
        // The same frame object is filled again on every iteration, so the previous content has to
        // go first.
        frame.Clear();
        CameraView cam;
        cam.position = {0, 6, -11};
        cam.rotation = Quaternion::Euler(10, 0, 0);
        cam.farClip = 400;
        frame.AddCamera(cam);
        RenderEnvironment& env = frame.environment;
        env.skybox = &sky;
        env.fog.enabled = true;
        env.curve.enabled = bend;
        env.curve.bendX = 2;
        env.curve.bendY = -1;
        env.curve.biasX = env.curve.biasY = 10;
        frame.Draw(ground, materials[0], Matrix4x4::TRS({0, -0.05f, 190}, {}, Vector3::one()));
        // Boxes are submitted one by one in street order, so materials change within each row; any
        // grouping is left to the renderer and is part of what is timed.
        for (size_t i = 0; i < placements.size(); ++i)
            frame.Draw(box, materials[static_cast<size_t>(materialOf[i])], placements[i], 0,
                       tints[i]);
        frame.DrawParticles(sparks, particles);

        UIBatch& ui = frame.ui;
        UIMesh m;
        for (int i = 0; i < kImages; ++i) {
            // One mesh serves all the images, so it is emptied before each of them.
            m.Clear();
            const Sprite& s = *sprites[static_cast<size_t>(i) % sprites.size()];
            // Ten images to a row, 50 units apart and 44 wide: image 23 is column 3 of row 2, at x
            // = 170, y = 120.
            Rect r(20.0f + static_cast<float>(i % 10) * 50.0f,
                   20.0f + static_cast<float>(i / 10) * 50.0f, 44, 44);
            // One image in four takes the radial fill at 0.6, which exercises more geometry than a
            // plain quad.
            if (i % 4 == 3)
                UIGeometry::AddFilled(m, r, s.uv(), Color32(255, 255, 255, 255),
                                      {UIGeometry::FillMethod::Radial360, 2, 0.6f, true});
            else
                UIGeometry::AddQuad(m, r, s.uv(), Color32(255, 255, 255, 255));
            ui.AddImage(m, s.texture.get());
            // A label over every tenth image, as buttons have.
            if (i % 10 == 9)
                ui.AddText(labels[static_cast<size_t>(i / 10)].mesh, fonts.atlasTexture());
        }
        // Labels 0 to 3 went in with images 9, 19, 29 and 39; starting at 4 adds the remaining
        // six, so each label is drawn once.
        for (size_t i = 4; i < labels.size(); ++i) ui.AddText(labels[i].mesh, fonts.atlasTexture());
    }
};

BenchScene& Scene() {
    // Built on first use and then shared by all the benchmarks here. Callers fetch it before their
    // timing loop, so its construction isn't measured.
    static BenchScene scene;
    return scene;
}

Window* GLWindow() {
    static std::unique_ptr<Window> window = [] {
        // The lambda runs only once, so a null result is kept as well: without a display, each GL
        // benchmark sees null and skips.
        if (!std::getenv("DISPLAY")) return std::unique_ptr<Window>();
        WindowConfig cfg;
        // With vsync on, Present could wait for the screen's refresh and the whole-frame figures
        // would show that wait.
        cfg.vsync = false;
        return Window::Create(cfg);
    }();
    return window.get();
}

void Report(benchmark::State& state, const Renderer& r, const BenchScene& scene) {
    // Read once after the loop, so the counters show the stats as they stand then, not averages
    // over the iterations.
    const RenderStats& s = r.stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["ui_draw_calls"] = s.uiDrawCalls;
    state.counters["instances"] = static_cast<double>(s.instances);
    state.counters["culled"] = s.culled;
    state.counters["glyphs"] = scene.glyphs;
    state.counters["mesh_uploads"] = static_cast<double>(s.meshUploads);
}

// Fill the frame and submit it; the swap is outside the timed part.
void SubmitFrame(benchmark::State& state, Renderer& renderer, Window* window, bool relayout,
                 bool bend) {
    BenchScene& scene = Scene();
    scene.bend = bend;
    RenderFrame frame;
    // A null window means headless: a fixed 540 by 900 target and no swap. The size is read once,
    // before the loop.
    const int w = window ? window->drawableWidth() : 540,
              h = window ? window->drawableHeight() : 900;
    for (auto _ : state) {
        // Layout must precede Fill, which takes the label meshes as they are at that moment.
        if (relayout) scene.Layout();
        scene.Fill(frame);
        renderer.Render(frame, w, h);
        if (window) {
            state.PauseTiming();
            window->Present();
            state.ResumeTiming();
        }
    }
    Report(state, renderer, scene);
}

void BM_SubmitFrame_Headless(benchmark::State& state) {
    // Each call gets a fresh renderer, unlike the GL cases, so nothing cached by an earlier call
    // carries over.
    Renderer renderer(std::make_unique<NullDevice>());
    SubmitFrame(state, renderer, nullptr, state.range(0) != 0, state.range(1) != 0);
}
// relayout: lay all HUD text out again every frame; bend: the curved world (off: more in view).
BENCHMARK(BM_SubmitFrame_Headless)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"relayout", "bend"})
    ->Unit(benchmark::kMillisecond);

void BM_SubmitFrame_GL(benchmark::State& state) {
    Window* window = GLWindow();
    if (!window) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    // Static, so the renderer outlives repeated calls with other arguments. The window was
    // constructed first, and statics are destroyed in reverse order, so the renderer goes before
    // the window it was created from.
    static Renderer renderer(CreateRenderDevice(*window));
    SubmitFrame(state, renderer, window, state.range(0) != 0, state.range(1) != 0);
}
BENCHMARK(BM_SubmitFrame_GL)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"relayout", "bend"})
    ->Unit(benchmark::kMillisecond);

// Whole frames including the swap, which under llvmpipe waits for software rasterising.
void BM_FullFrame_GL(benchmark::State& state) {
    Window* window = GLWindow();
    if (!window) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    static Renderer renderer(CreateRenderDevice(*window));
    BenchScene& scene = Scene();
    // Set explicitly because an earlier benchmark may have left the shared scene with the bend
    // off.
    scene.bend = true;
    RenderFrame frame;
    for (auto _ : state) {
        scene.Fill(frame);
        renderer.Render(frame, window->drawableWidth(), window->drawableHeight());
        window->Present();
    }
    Report(state, renderer, scene);
}
// Time spent waiting in the swap uses little CPU in this thread, so the wall clock is used
// instead.
BENCHMARK(BM_FullFrame_GL)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qv

BENCHMARK_MAIN();
