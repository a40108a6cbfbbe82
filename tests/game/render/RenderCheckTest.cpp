// The RenderCheck scene in a real window: properties of its pixels, not a golden image.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "content/scenes/Scenes.h"
#include "engine/core/World.h"
#include "engine/platform/EngineHost.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

using namespace qv;

namespace {

struct Shot {
    Image img;
    float scale;  // screen pixels per canvas unit
    // Canvas units (origin at the centre) to a pixel.
    Color32 At(float cx, float cy) const {
        int x = static_cast<int>(img.width() * 0.5f + cx * scale);
        int y = static_cast<int>(img.height() * 0.5f + cy * scale);
        x = std::clamp(x, 0, img.width() - 1);
        y = std::clamp(y, 0, img.height() - 1);
        return img.At(x, y);
    }
};

float Dist(Color32 a, Color c) {
    float dr = a.r / 255.0f - c.r, dg = a.g / 255.0f - c.g, db = a.b / 255.0f - c.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

class RenderCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        char pattern[] = "/tmp/qv-rendercheck-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        RegisterAllScenes();
        EngineConfig c;
        c.headless = false;
        c.dataDir = dir_;
        std::string err;
        if (!host_.Init(c, err)) GTEST_SKIP() << "no window: " << err;
        host_.world().LoadScene("RenderCheck");
        for (int i = 0; i < 20; ++i) host_.Frame(1.0f / 60);
    }
    void TearDown() override {
        host_.Shutdown();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    Shot Take() {
        host_.world().Step(1.0f / 60);  // render without presenting, then read back
        Renderer& r = host_.world().GetSystem<RenderSystem>()->renderer();
        Shot s{r.ReadScreen(), 0};
        s.scale = std::sqrt(s.img.width() / 480.0f * s.img.height() / 800.0f);
        return s;
    }
    EngineHost host_;
    std::string dir_;
};

TEST_F(RenderCheckTest, StreetTextFillAndFog) {
    Shot s = Take();
    ASSERT_FALSE(s.img.empty());

    // The street band is not one colour.
    float mn = 3, mx = 0;
    for (float y = -180; y <= -70; y += 10)
        for (float x = -230; x <= 230; x += 10) {
            Color32 p = s.At(x, y);
            float l = (p.r + p.g + p.b) / 765.0f;
            mn = std::min(mn, l);
            mx = std::max(mx, l);
        }
    EXPECT_GT(mx - mn, 0.25f);

    // Every language line has glyph pixels: bright against the dark panel.
    for (int i = 0; i < 11; ++i) {
        float y = 240 + 140 - i * 28.0f;
        int bright = 0;
        for (float x = -205; x < 205; x += 1.5f)
            for (float dy = -6; dy <= 6; dy += 3) {
                Color32 p = s.At(x, y + dy);
                if (p.r + p.g + p.b > 450) ++bright;
            }
        EXPECT_GT(bright, 20) << "line " << i;
    }

    // The bar's fill covers about 60 % of it.
    int green = 0, samples = 0;
    for (float x = -176; x < 176; x += 1) {
        Color32 p = s.At(x, -230);
        ++samples;
        if (p.g > 180 && p.r < 120 && p.b < 140) ++green;
    }
    EXPECT_NEAR(green / float(samples), 0.6f, 0.05f);

    // Fog: with it on, the far street is nearer the fog colour than with it off.
    Color fogColor = RenderSettings::fog().color;
    auto farDistance = [&](const Shot& shot) {
        float d = 0;
        int n = 0;
        for (float y = 50; y <= 78; y += 4)
            for (float x = -200; x <= 200; x += 20) d += Dist(shot.At(x, y), fogColor), ++n;
        return d / n;
    };
    float withFog = farDistance(s);
    RenderSettings::fog().enabled = false;
    Shot clear = Take();
    float withoutFog = farDistance(clear);
    EXPECT_LT(withFog, withoutFog - 0.02f);
}

}  // namespace
