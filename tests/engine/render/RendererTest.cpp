/*
 * Tests how the renderer turns a RenderFrame into device calls, without a GPU. RendererTest fills
 * a frame, renders it into a RecordingDevice and then inspects the recorded calls for batching,
 * culling, draw order and camera order. The NullDevice tests instead read the renderer's
 * statistics and read-back pixels, to check uploads, the freeing of dead meshes, and screenshots.
 * A recorded draw is decoded with the instances and camera set before it, so the device relies on
 * the order BeginPass, SetInstances, draws.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/MeshShapes.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/UIGeometry.h"

namespace qv {
namespace {

// Records what the renderer asks of a device.
class RecordingDevice final : public RenderDevice {
public:
    struct Call {
        std::string what;  // "mesh", "sky", "particles", "ui", "pass"
        const Mesh* mesh = nullptr;
        const Material* material = nullptr;
        uint32_t first = 0, count = 0;
        const Texture* target = nullptr;
        std::vector<float> depths;  // particles: distance ahead, in draw order
        std::vector<float> instanceZ;
    };
    std::vector<Call> calls;
    std::vector<InstanceData> instances;
    Vector3 camPos, camForward;

    bool headless() const override { return true; }
    // Clearing here means the tests see the last rendered frame. The instances are left alone, as
    // SetInstances replaces them whole.
    void BeginFrame(int, int) override {
        calls.clear();
        stats_.BeginFrame();
    }
    void BeginPass(const PassSetup& p) override {
        calls.push_back({"pass", nullptr, nullptr, 0, 0, p.target, {}, {}});
        // Kept because DrawParticles measures depth against the camera of the current pass.
        camPos = p.position;
        camForward = p.forward;
    }
    void SetInstances(std::span<const InstanceData> i) override {
        instances.assign(i.begin(), i.end());
    }
    void DrawMesh(const Mesh& m, int, const Material& mat, uint32_t first, uint32_t count,
                  bool) override {
        Call c{"mesh", &m, &mat, first, count, nullptr, {}, {}};
        // first and count select a range of the instances last set, so SetInstances has to come
        // before the draws that use it. Element 14 of the column-major matrix is the z
        // translation.
        for (uint32_t k = first; k < first + count; ++k)
            c.instanceZ.push_back(instances[k].model[14]);
        calls.push_back(c);
        ++stats_.drawCalls;
    }
    void DrawSkybox(const Material& m) override {
        calls.push_back({"sky", nullptr, &m, 0, 0, nullptr, {}, {}});
    }
    void DrawParticles(const Material& m, std::span<const ParticleInstance> ps) override {
        Call c{"particles", nullptr, &m, 0, static_cast<uint32_t>(ps.size()), nullptr, {}, {}};
        // Distance along the view direction: for a camera at (0, 3, -10) looking along +z, a
        // particle at (0, 0, 10) is 20 ahead, whatever its height.
        for (const auto& p : ps)
            c.depths.push_back(Vector3::Dot(
                Vector3(p.position[0], p.position[1], p.position[2]) - camPos, camForward));
        calls.push_back(c);
    }
    void EndPass() override {}
    void DrawUI(const UIBatch&, int, int) override {
        calls.push_back({"ui", nullptr, nullptr, 0, 0, nullptr, {}, {}});
    }
    void EndFrame() override {}
    Image ReadPixels(const Texture*, RectInt) override { return {}; }

    // The returned pointers refer into calls, so they last until the next BeginFrame clears it.
    std::vector<const Call*> Of(const std::string& what) const {
        std::vector<const Call*> out;
        for (const Call& c : calls)
            if (c.what == what) out.push_back(&c);
        return out;
    }
};

Matrix4x4 At(float x, float y, float z, Vector3 scale = Vector3::one()) {
    return Matrix4x4::TRS({x, y, z}, Quaternion::identity(), scale);
}

CameraView StreetCamera() {
    CameraView cam;
    cam.position = {0, 3, -10};
    cam.farClip = 300;
    return cam;
}

class RendererTest : public ::testing::Test {
protected:
    RendererTest() {
        auto dev = std::make_unique<RecordingDevice>();
        // The renderer owns the device; this raw pointer serves to inspect it and is valid while
        // renderer_ lives.
        device_ = dev.get();
        renderer_ = std::make_unique<Renderer>(std::move(dev));
        frame_.AddCamera(StreetCamera());
    }
    void Render() { renderer_->Render(frame_, 540, 900); }

    RecordingDevice* device_;
    std::unique_ptr<Renderer> renderer_;
    RenderFrame frame_;
    Mesh box_ = MeshShapes::Box();
    Mesh cylinder_ = MeshShapes::Cylinder();
};

TEST_F(RendererTest, StreetOfTwoThousandBoxesDrawsOncePerMeshAndMaterial) {
    Material mats[4] = {Material(ShaderKind::Lit, Color::red()),
                        Material(ShaderKind::Lit, Color::green()), Material(ShaderKind::Lit),
                        Material(ShaderKind::Unlit)};
    for (int i = 0; i < 2000; ++i) {
        // Interleaved on purpose: grouping must not depend on submission order.
        const Mesh& mesh = i % 2 ? box_ : cylinder_;
        // x is -5, 0 or 5 and z runs from 20 to 269. That is at most 279 ahead of the camera at z
        // = -10, within its far plane of 300, so no box is culled and the instances must add up to
        // 2000.
        frame_.Draw(
            mesh, mats[i % 4],
            At(static_cast<float>(i % 3 - 1) * 5.0f, 0, 20.0f + static_cast<float>(i % 250)));
    }
    Render();
    auto draws = device_->Of("mesh");
    // i%4 fixes i%2, so 4 material+mesh pairs exist.
    EXPECT_EQ(draws.size(), 4u);
    uint32_t instances = 0;
    for (const auto* d : draws) instances += d->count;
    EXPECT_EQ(instances, 2000u);
}

TEST_F(RendererTest, CullsByFrustumAndLayerButKeepsWhatTheBendBringsIntoView) {
    Material mat;
    frame_.Draw(box_, mat, At(0, 0, 20));     // ahead: drawn
    frame_.Draw(box_, mat, At(0, 0, -30));    // behind the camera
    frame_.Draw(box_, mat, At(0, 0, 400));    // past the far plane
    frame_.Draw(box_, mat, At(0, 0, 20), 5);  // on a layer the camera hides
    frame_.Draw(box_, mat, At(-90, 0, 150));  // far off to the left...
    frame_.cameras[0].cullingMask = ~(1u << 5);
    Render();
    EXPECT_EQ(device_->instances.size(), 1u);
    // Five boxes go in: one is drawn and three fall outside the view, being behind, too far, or
    // too far left. The box on the hidden layer is in neither count.
    EXPECT_EQ(renderer_->stats().culled, 3);

    // ...until the world bends right: 2.5 * 0.001 * (160 - 10)^2 = 56 units at its depth.
    frame_.environment.curve.bendX = 2.5f;
    // A shift of 56 units takes the far-left box from x = -90 to about -34, which is in view.
    frame_.environment.curve.biasX = 10;
    Render();
    EXPECT_EQ(device_->instances.size(), 2u);
    // Bending can be switched off for a single camera, and culling has to follow that setting too.
    frame_.cameras[0].bend = false;
    Render();
    EXPECT_EQ(device_->instances.size(), 1u);
}

TEST_F(RendererTest, OpaqueThenSkyThenTransparentFarToNearThenUI) {
    Material opaque, glass(ShaderKind::Unlit), sky(ShaderKind::Skybox), spark(ShaderKind::Particle);
    glass.blend = BlendMode::Alpha;
    spark.blend = BlendMode::Alpha;
    frame_.environment.skybox = &sky;
    // Submitted out of depth order, so a far-to-near result has to come from sorting.
    for (float z : {15.0f, 60.0f, 30.0f}) frame_.Draw(box_, glass, At(0, 0, z));
    frame_.Draw(box_, opaque, At(0, 0, 40));
    std::vector<Particle> ps = {{{0, 0, 10}, 1}, {{0, 0, 50}, 1}, {{0, 0, 25}, 1}};
    frame_.DrawParticles(spark, ps);  // centre at z = 28.3, between the glass boxes
    UIMesh quad;
    UIGeometry::AddQuad(quad, Rect(0, 0, 10, 10), Rect(0, 0, 1, 1), Color32(255, 255, 255));
    frame_.ui.AddSolid(quad);
    Render();

    std::vector<std::string> order;
    for (const auto& c : device_->calls) order.push_back(c.what);
    // Neighbours in depth order that share mesh and material still go as one call.
    EXPECT_EQ(order,
              (std::vector<std::string>{"pass", "mesh", "sky", "mesh", "particles", "mesh", "ui"}));
    auto meshes = device_->Of("mesh");
    // meshes[0] is the opaque box. The glass at 60 and 30 lies beyond the particles' centre and
    // shares one call; the glass at 15 is nearer, so it needs its own call after the particles.
    EXPECT_EQ(meshes[1]->instanceZ, (std::vector<float>{60, 30}));
    EXPECT_EQ(meshes[2]->instanceZ, std::vector<float>{15});
    auto sparks = device_->Of("particles");
    ASSERT_EQ(sparks.size(), 1u);
    // Read backwards the depths must ascend, which means 60, 35, 20 in draw order.
    EXPECT_TRUE(std::is_sorted(sparks[0]->depths.rbegin(), sparks[0]->depths.rend()));
}

TEST_F(RendererTest, RenderTargetCamerasGoFirstAndAnInvalidTargetIsSkipped) {
    Material mat;
    frame_.Draw(box_, mat, At(0, 0, 20));
    CameraView small = StreetCamera();
    small.target = Texture::CreateRenderTarget(60, 80);
    small.depth = 5;
    frame_.AddCamera(small);
    CameraView broken = StreetCamera();
    broken.target = std::make_shared<Texture>(4, 4);  // a picture, not a target
    frame_.AddCamera(broken);
    Render();
    auto passes = device_->Of("pass");
    // Three cameras go in and two passes come out. The null target of the second is the screen,
    // although its camera was added first.
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0]->target, small.target.get());
    EXPECT_EQ(passes[1]->target, nullptr);
}

TEST(NullDeviceTest, StaticGeometryUploadsOnceAndDeadMeshesAreFreed) {
    Renderer renderer(std::make_unique<NullDevice>());
    RenderFrame frame;
    frame.AddCamera(StreetCamera());
    Material mat;
    auto tex = std::make_shared<Texture>(8, 8);
    mat.texture = tex;
    Mesh box = MeshShapes::Box();
    {
        auto temp = std::make_unique<Mesh>(MeshShapes::Quad());
        for (int f = 0; f < 3; ++f) {
            frame.Clear();
            frame.AddCamera(StreetCamera());
            for (int i = 0; i < 50; ++i) frame.Draw(box, mat, At(0, 0, 10.0f + i));
            frame.Draw(*temp, mat, At(0, 0, 10));
            renderer.Render(frame, 100, 100);
        }
        // The upload counts run on over the three frames, while drawCalls covers the last frame
        // alone: 50 boxes in one call and the quad in another.
        EXPECT_EQ(renderer.stats().meshUploads, 2);
        EXPECT_EQ(renderer.stats().textureUploads, 1);
        EXPECT_EQ(renderer.stats().drawCalls, 2);

        box.vertices[0].x -= 0.1f;
        // vertices is a plain field, so writing to it announces nothing; MarkChanged is what gets
        // the box uploaded again. The texture needs no such call after SetPixels.
        box.MarkChanged();
        tex->SetPixels(0, 0, Image(2, 2, Color32(255, 0, 0)));
        renderer.Render(frame, 100, 100);
        EXPECT_EQ(renderer.stats().meshUploads, 3);
        EXPECT_EQ(renderer.stats().textureUploads, 2);
        EXPECT_EQ(renderer.stats().liveMeshes, 2);
    }
    // temp was destroyed at the end of the block, so its draw has to be cleared before rendering
    // again. That render then frees the dead mesh's copy and leaves box alone.
    frame.Clear();
    renderer.Render(frame, 100, 100);
    EXPECT_EQ(renderer.stats().liveMeshes, 1);
}

TEST(NullDeviceTest, ReadBackIsAFixedPatternOfTheRequestedArea) {
    Renderer renderer(std::make_unique<NullDevice>());
    RenderFrame frame;
    renderer.Render(frame, 64, 32);
    Image all = renderer.ReadScreen();
    ASSERT_EQ(all.width(), 64);
    ASSERT_EQ(all.height(), 32);
    Image part = renderer.ReadScreen({60, 30, 10, 10});  // clipped to the screen
    ASSERT_EQ(part.width(), 4);
    ASSERT_EQ(part.height(), 2);
    EXPECT_EQ(part.At(0, 0), all.At(60, 30));
    EXPECT_EQ(all.At(9, 17), NullDevice::PatternAt(9, 17));
    EXPECT_NE(all.At(0, 0), all.At(8, 0));

    // A requested screenshot is written at the end of the next frame.
    const std::string path = ::testing::TempDir() + "null_shot.png";
    renderer.RequestScreenshot(path);
    renderer.Render(frame, 64, 32);
    ASSERT_TRUE(renderer.lastScreenshotSaved());
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> bytes(1 << 16);
    // Cuts the buffer to the bytes actually read. The saved picture must fit in the 65536 bytes
    // set aside, or decoding would get a truncated file.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    Image saved = Image::Decode(bytes);
    // The pattern repeats from frame to frame, so a later frame's screenshot equals the earlier
    // read-back.
    EXPECT_EQ(saved.pixels(), all.pixels());
    renderer.RequestScreenshot("/nonexistent-dir/shot.png");
    renderer.Render(frame, 64, 32);
    // The failed write must also replace the true left behind by the previous screenshot.
    EXPECT_FALSE(renderer.lastScreenshotSaved());
}

}  // namespace
}  // namespace qv
