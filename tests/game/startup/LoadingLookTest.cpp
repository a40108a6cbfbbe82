// The loading scene in a real window, as a player first sees it: properties of
// its pixels, not a golden image. Needs a display (xvfb-run); skipped without one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "content/scenes/GameContent.h"
#include "content/scenes/GameScenes.h"
#include "engine/core/World.h"
#include "engine/platform/EngineHost.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Graphic.h"
#include "game/state/LoadController.h"
#include "game/state/Modules.h"

namespace qv {
namespace {

class LoadingLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        char pattern[] = "/tmp/qv-loadinglook-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        Modules::InitDefaults();
        RegisterGameScenes();
        EngineConfig c;
        c.headless = false;
        c.dataDir = dir_;
        std::string err;
        if (!host_.Init(c, err)) GTEST_SKIP() << "no window: " << err;
        ASSERT_EQ(StartGame(host_.world(), &host_.fonts()), "");
    }
    void TearDown() override {
        host_.Shutdown();
        ResetGameContent();
        Modules::InitDefaults();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    // Canvas units (origin at the centre) to a pixel of the last frame.
    Color32 At(const Image& img, float cx, float cy) const {
        const float scale = std::sqrt(img.width() / 480.0f * img.height() / 800.0f);
        const int x =
            std::clamp(static_cast<int>(img.width() * 0.5f + cx * scale), 0, img.width() - 1);
        const int y =
            std::clamp(static_cast<int>(img.height() * 0.5f + cy * scale), 0, img.height() - 1);
        return img.At(x, y);
    }
    EngineHost host_;
    std::string dir_;
};

TEST_F(LoadingLookTest, TitleAndAPartlyFilledBarOverTheBackdrop) {
    World& w = host_.world();
    while (w.time().unscaledTime < 2.0) host_.Frame(1.0f / 60);
    ASSERT_EQ(w.activeScene(), kLoadingScene);
    const float fill = w.FindObjectOfType<LoadController>()->imgProgress->fillAmount;
    ASSERT_GT(fill, 0.05f);
    ASSERT_LT(fill, 0.95f);
    w.Step(1.0f / 60);  // render without presenting, then read back
    const Image img = w.GetSystem<RenderSystem>()->renderer().ReadScreen();
    ASSERT_FALSE(img.empty());

    // The bar's warm fill covers the share the controller reports.
    int warm = 0, samples = 0;
    for (float x = -183; x < 183; x += 1, ++samples) {
        const Color32 p = At(img, x, -190);
        if (p.r > 200 && p.g > 90 && p.b < 120) ++warm;
    }
    EXPECT_NEAR(warm / float(samples), fill, 0.05f);

    // Gold letters of the title.
    int gold = 0;
    for (float x = -200; x < 200; x += 1)
        for (float dy = -20; dy <= 20; dy += 4) {
            const Color32 p = At(img, x, 225 + dy);
            if (p.r > 220 && p.g > 170 && p.b < 120) ++gold;
        }
    EXPECT_GT(gold, 200);

    // A night sky above, not a flat fill.
    const Color32 top = At(img, 0, 390), low = At(img, -220, 80);
    EXPECT_LT(top.r + top.g + top.b, 200);
    EXPECT_GT(low.r, top.r + 60);  // the dusk glow
}

}  // namespace
}  // namespace qv
