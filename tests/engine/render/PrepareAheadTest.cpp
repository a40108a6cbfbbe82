/*
 * Checks that textures and meshes reach the GPU before the frame that first needs them.
 * HalveTexels, which shrinks a picture by one mip level, is tested on plain bytes. A recording
 * device then shows what a staged scene load sends while activation is held back, and a hidden GL
 * window shows that a texture prepared early is drawn without a second upload. The staged test
 * hands its assets to the scene steps through globals, which must be set before loading starts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MipChain.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/UIBatch.h"
#include "engine/render/Window.h"
#include "tests/engine/render/HiddenWindow.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

namespace qv {
namespace {

TEST(HalveTexels, EachTexelIsTheRoundedMeanOfItsBlockAndOddEdgesRepeat) {
    struct Case {
        const char* what;
        int w, h, channels;
        std::vector<uint8_t> src;
        int outW, outH;
        std::vector<uint8_t> want;
    };
    // In the first case 3 / 4 = 0.75 rounds to 1; in the second 255 and 0 average 127.5 and give
    // 128. Three columns halve to one, which averages columns 0 and 1, so the 90s in column 2
    // leave no trace. In the 1 x 4 case the pairs 0, 100 and 200, 200 give 50 and 200.
    const std::vector<Case> cases = {
        {"2x2 to 1x1, rounded", 2, 2, 1, {0, 1, 1, 1}, 1, 1, {1}},
        {"channels kept apart",
         2,
         1,
         4,
         {255, 0, 10, 200, 0, 255, 20, 100},
         1,
         1,
         {128, 128, 15, 150}},
        {"odd width: the last column stands alone", 3, 2, 1, {0, 0, 90, 0, 0, 90}, 1, 1, {0}},
        {"a 1 x n column halves only its height", 1, 4, 1, {0, 100, 200, 200}, 1, 2, {50, 200}},
        {"1x1 stays 1x1", 1, 1, 1, {77}, 1, 1, {77}},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        std::vector<uint8_t> got = HalveTexels(c.src.data(), c.w, c.h, c.channels, w, h);
        EXPECT_EQ(w, c.outW) << c.what;
        EXPECT_EQ(h, c.outH) << c.what;
        EXPECT_EQ(got, c.want) << c.what;
    }
}

// A device that only notes what it was asked to send up ahead.
class PrepareRecorder final : public RenderDevice {
public:
    // Addresses in the order of the Prepare calls. Nothing clears them, so counts add up over
    // successive loads.
    std::vector<const Texture*> textures;
    std::vector<const Mesh*> meshes;
    bool headless() const override { return false; }
    void BeginFrame(int, int) override {}
    void BeginPass(const PassSetup&) override {}
    void SetInstances(std::span<const InstanceData>) override {}
    void DrawMesh(const Mesh&, int, const Material&, uint32_t, uint32_t, bool) override {}
    void DrawSkybox(const Material&) override {}
    void DrawParticles(const Material&, std::span<const ParticleInstance>) override {}
    void EndPass() override {}
    void DrawUI(const UIBatch&, int, int) override {}
    void EndFrame() override {}
    Image ReadPixels(const Texture*, RectInt) override { return {}; }
    void Prepare(const Texture& t) override { textures.push_back(&t); }
    void Prepare(const Mesh& m) override { meshes.push_back(&m); }
};

// The scene steps capture nothing, so they reach their assets through these globals.
std::shared_ptr<Texture> gPicture, gMeshPicture;
std::shared_ptr<Mesh> gMesh;

SceneSteps TwoSteps() {
    return {
        [](World& w) {
            GameObject* canvas = CreateCanvas(w, "Canvas");
            RectTransform* rt = CreateUIRect(w, "Pic", &canvas->transform(), {0, 0}, {10, 10});
            rt->gameObject()->AddComponent<UIImage>()->sprite = Sprite::Create(gPicture);
        },
        [](World& w) {
            auto* r = w.CreateObject("Box")->AddComponent<MeshRenderer>();
            r->mesh = gMesh;
            auto m = std::make_shared<Material>();
            m->texture = gMeshPicture;
            r->SetSharedMaterial(m);
        },
    };
}

// The frame that wakes a staged scene must not be the first to send its pictures and
// meshes to the GPU: they go up while the scene is still being built.
TEST(PrepareAhead, AStagedScenesPicturesAndMeshesGoUpBeforeItWakes) {
    gPicture = Texture::FromImage(Image(4, 4, Color32(255, 0, 0, 255)));
    gMeshPicture = Texture::FromImage(Image(2, 2, Color32(0, 255, 0, 255)), true);
    gMesh = std::make_shared<Mesh>();
    World::RegisterStagedScene("PrepareAheadStaged", TwoSteps);
    World world;
    auto device = std::make_unique<PrepareRecorder>();
    // Taken before the device is moved into the renderer. It stays valid as long as world, which
    // owns the device from then on.
    PrepareRecorder& rec = *device;
    world.AddSystem<RenderSystem>(std::make_unique<Renderer>(std::move(device)));
    const float dt = 1.0f / 60;
    world.Step(dt);

    auto op = world.LoadSceneAsync("PrepareAheadStaged");
    // Holds the load short of activation, so whatever the recorder sees was sent before the scene
    // woke. The cap of 10 steps below makes a stuck load fail the checks instead of hanging the
    // test.
    op->allowSceneActivation = false;
    for (int i = 0; i < 10 && op->progress < 0.9f; ++i) world.Step(dt);
    ASSERT_FALSE(op->isDone);
    world.Step(dt);  // the last step's frame has rendered
    // The picture belongs to the first scene step and the mesh's texture to the second, hence this
    // order.
    EXPECT_EQ(rec.textures, (std::vector<const Texture*>{gPicture.get(), gMeshPicture.get()}));
    EXPECT_EQ(rec.meshes, std::vector<const Mesh*>{gMesh.get()});

    // Waking the scene asks for nothing more, and a second staged load starts afresh.
    op->allowSceneActivation = true;
    for (int i = 0; i < 3 && !op->isDone; ++i) world.Step(dt);
    ASSERT_TRUE(op->isDone);
    EXPECT_EQ(rec.textures.size(), 2u);
    auto again = world.LoadSceneAsync("PrepareAheadStaged");
    for (int i = 0; i < 10 && !again->isDone; ++i) world.Step(dt);
    // Two from the first load, and the same two sent again by the second.
    EXPECT_EQ(rec.textures.size(), 4u);
    // Globals outlive the test, so their assets are released here.
    gPicture.reset();
    gMeshPicture.reset();
    gMesh.reset();
}

// Levels made on the CPU must form a whole chain: a texture missing one samples black
// wherever it is drawn small.
TEST(PrepareAhead, AMipmappedPictureSentUpAheadDrawsItsColourWhenShrunk) {
    std::string error;
    auto window = test::OpenHiddenWindow(64, 64, &error);
    if (!window) GTEST_SKIP() << error;
    auto device = CreateRenderDevice(*window);
    const int w = window->drawableWidth(), h = window->drawableHeight();
    // Not square and not a power of two, so the chain has levels of 1 x n.
    auto picture = Texture::FromImage(Image(60, 24, Color32(255, 0, 0, 255)), true);
    // Trilinear filtering reads the smaller levels. Halving with rounding down, 60 x 24 gives 30 x
    // 12, 15 x 6, 7 x 3, 3 x 1 and 1 x 1. Squeezing 60 texels into 2 pixels is 30 to one, which
    // falls between levels 4 and 5.
    picture->filter = FilterMode::Trilinear;
    device->Prepare(*picture);
    // Read after Prepare, so an equal count after drawing means the draw itself uploaded nothing.
    const int64_t uploads = device->stats().textureUploads;

    UIMesh quad;
    auto v = [](float x, float y, float s, float t) { return UIVertex{{x, y}, {s, t}}; };
    quad.AddQuad(v(0, 0, 0, 0), v(0, 2, 0, 1), v(2, 2, 1, 1), v(2, 0, 1, 0));
    UIBatch batch;
    batch.AddImage(quad, picture.get());
    device->BeginFrame(w, h);
    device->DrawUI(batch, w, h);
    device->EndFrame();
    const Image px = device->ReadPixels(nullptr, {0, 0, 1, 1});
    ASSERT_EQ(px.width(), 1);
    EXPECT_GT(px.At(0, 0).r, 200);
    EXPECT_EQ(device->stats().textureUploads, uploads) << "drawn from the copy sent ahead";
    window->Present();
}

}  // namespace
}  // namespace qv
