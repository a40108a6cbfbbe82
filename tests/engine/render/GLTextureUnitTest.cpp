#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/render/UIBatch.h"
#include "engine/render/Window.h"
#include "tests/engine/render/HiddenWindow.h"

namespace qv {
namespace {

UIMesh Quad(Rect r, Rect uv) {
    UIMesh m;
    auto v = [&](float s, float t) {
        return UIVertex{{r.x + r.width * s, r.y + r.height * t},
                        {uv.x + uv.width * s, uv.y + uv.height * t}};
    };
    m.AddQuad(v(0, 0), v(0, 1), v(1, 1), v(1, 0));
    return m;
}

// A picture and text in one batch, on a frame where the glyph atlas changed: the
// atlas upload must not leave the atlas where the picture was bound.
TEST(GLTextureUnits, APictureDrawsItselfWhileTheGlyphAtlasUploads) {
    std::string error;
    auto window = test::OpenHiddenWindow(64, 64, &error);
    if (!window) GTEST_SKIP() << error;
    auto device = CreateRenderDevice(*window);
    const int w = window->drawableWidth(), h = window->drawableHeight();

    auto picture = Texture::FromImage(Image(8, 8, Color32(255, 0, 0, 255)));
    Texture glyphs(16, 16, TextureFormat::Alpha8);
    glyphs.SetPixels(0, 0, Image(16, 16, Color32(255, 255, 255, 255)));
    UIBatch batch;
    batch.AddImage(Quad({0, 0, float(w), float(h)}, {0, 0, 1, 1}), picture.get());
    batch.AddText(Quad({0, 0, 4, 4}, {0, 0, 4, 4}), &glyphs);

    for (int frame = 0; frame < 2; ++frame) {
        // A new glyph each frame, as when the HUD's labels first show.
        glyphs.SetPixels(frame, 0, Image(1, 1, Color32(255, 255, 255, 128)));
        device->BeginFrame(w, h);
        device->DrawUI(batch, w, h);
        device->EndFrame();
        const Image px = device->ReadPixels(nullptr, {w / 2, h / 2, 1, 1});
        ASSERT_EQ(px.width(), 1);
        const Color32 c = px.At(0, 0);
        EXPECT_EQ(c.r, 255) << "frame " << frame;
        EXPECT_LT(c.g, 20) << "frame " << frame;  // not the atlas's white
        window->Present();
    }
}

}  // namespace
}  // namespace qv
