/*
 * Checks the drawn language flags and the full-screen effect panel. The flag tests work on pixels:
 * one samples known spots of a freshly drawn flag against expected colours, the other compares the
 * raw texture bytes of the whole set built for the game. The panel test steps a world by hand and
 * watches the panel's opacity after a close is requested.
 */
#include <gtest/gtest.h>

#include <set>

#include "content/art/Flags.h"
#include "content/ui/UiBuild.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/effects/RunEffectPanel.h"
#include "game/localization/AllLanguages.h"

namespace qv {
namespace {

// Distance between two colours, channel by channel.
int Off(Color32 a, Color32 b) {
    // The bytes widen to int before the subtraction, so a negative difference is safe to pass to
    // abs. Alpha is left out of the sum.
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(Flags, EachLanguageShowsItsCountrysColours) {
    struct Probe {
        const char* code;
        float x, y;  // 0..1 from the lower-left
        Color32 expected;
    };
    // A code may appear twice with different spots, so that a field and an emblem, or two stripes,
    // are both proved.
    const Probe probes[] = {
        {"JP", 0.5f, 0.5f, {188, 0, 45}},     {"JP", 0.1f, 0.5f, {255, 255, 255}},
        {"RU", 0.5f, 0.85f, {255, 255, 255}}, {"RU", 0.5f, 0.15f, {213, 43, 30}},
        {"FR", 0.15f, 0.5f, {0, 35, 149}},    {"FR", 0.85f, 0.5f, {237, 41, 57}},
        {"DE", 0.5f, 0.72f, {20, 20, 20}},    {"DE", 0.5f, 0.15f, {255, 206, 0}},
        {"VN", 0.1f, 0.1f, {218, 37, 29}},    {"VN", 0.5f, 0.5f, {255, 222, 0}},
        {"CN", 0.6f, 0.3f, {238, 28, 37}},    {"EN", 0.5f, 0.5f, {200, 16, 46}},
        {"SA", 0.1f, 0.6f, {0, 108, 53}},     {"PT", 0.1f, 0.5f, {0, 102, 0}},
    };
    for (const Probe& p : probes) {
        Image flag = art::DrawFlag(p.code, 120, 80);
        // Scaling by 119 and 79, one less than the 120 by 80 size, keeps a coordinate of 1 inside
        // the image. For example 0.5, 0.85 becomes pixel 59, 67 after truncation.
        const Color32 c = flag.At(static_cast<int>(p.x * 119), static_cast<int>(p.y * 79));
        // The sheen lightens the upper half a little.
        EXPECT_LT(Off(c, p.expected), 80) << p.code << " at " << p.x << "," << p.y;
        EXPECT_GT(c.a, 250) << p.code;
    }
    // Rounded corners are transparent.
    EXPECT_EQ(art::DrawFlag("JP").At(0, 0).a, 0);
}

TEST(Flags, OneDistinctFlagPerLanguage) {
    auto flags = art::BuildLanguageFlags();
    ASSERT_EQ(flags.size(), AllLanguages::listLangShort.size());
    std::set<std::vector<uint8_t>> pictures;
    for (const auto& f : flags) {
        ASSERT_TRUE(f && f->texture);
        // The set keeps one copy of equal byte vectors, so two languages sharing a picture would
        // make it smaller than the flag list.
        pictures.insert(f->texture->data());
    }
    EXPECT_EQ(pictures.size(), flags.size());
}

TEST(EffectPanel, ClosingPanelFadesInWhenClosed) {
    World w;
    GameObject* canvas = w.CreateObject("Canvas");
    GameObject* panel = CreateEffectPanel(w, "Panel", &canvas->transform(), false);
    EXPECT_FALSE(panel->activeSelf());
    auto* fade = panel->GetComponent<CanvasGroup>();
    panel->SetActive(true);
    panel->GetComponent<RunEffectPanel>()->CallClose();
    w.Step(1.0f / 60.0f);
    EXPECT_LT(fade->alpha, 0.1f);
    // With the frame above this makes 71 frames, about 1.18 seconds, enough for the fade to reach
    // full opacity.
    for (int i = 0; i < 70; ++i) w.Step(1.0f / 60.0f);
    EXPECT_NEAR(fade->alpha, 1.0f, 1e-3f);
    EXPECT_FALSE(panel->isDestroyed());  // it stays over the screen until the scene goes
}

}  // namespace
}  // namespace qv
