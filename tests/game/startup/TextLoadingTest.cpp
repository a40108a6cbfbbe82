/*
 * Checks the animated loading label, which appends dots to a translated word on a timer. Each test
 * starts the cycle with CallStart and lets Watch step the world while it records the label's
 * changes and their times. The tests then compare that record with the expected dots and moments,
 * including a restart in the middle of a cycle.
 */
#include "game/state/TextLoading.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/localization/AllLanguages.h"
#include "game/state/Modules.h"

namespace qv {
namespace {

class TextLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Modules::InitDefaults();
        GameObject* go = w.CreateObject("Loading");
        label = go->AddComponent<Text>();
        // A text that the cycle does not produce shows that CallStart itself rewrites the label.
        label->text = "stale";
        loading = go->AddComponent<TextLoading>();
        loading->textLoading = label;
    }
    void TearDown() override { Modules::InitDefaults(); }

    // The label's text after each change, with the time it changed.
    std::vector<std::pair<double, std::string>> Watch(double seconds) {
        // The first entry is the text before any step, so a record holds one entry more than the
        // number of changes.
        std::vector<std::pair<double, std::string>> seen{{w.time().time, label->text}};
        const double end = w.time().time + seconds;
        while (w.time().time < end) {
            w.Step(1.0f / 60.0f);
            // A change is seen at the end of its frame, up to 1/60 second late, which is why the
            // tests allow 0.02.
            if (label->text != seen.back().second) seen.push_back({w.time().time, label->text});
        }
        return seen;
    }

    World w;
    Text* label = nullptr;
    TextLoading* loading = nullptr;
};

TEST_F(TextLoadingTest, CyclesNoDotToThreeDotsOneStepASecond) {
    Modules::indexLanguage = 1;
    const std::string base = AllLanguages::topLoading[1];
    // If both languages had the same word, the test could not tell whether the index was
    // respected.
    ASSERT_NE(base, AllLanguages::topLoading[0]);
    w.Step(1.0f / 60.0f);
    const double start = w.time().time;
    loading->CallStart();
    EXPECT_EQ(loading->originText, base);
    auto seen = Watch(5.0);
    // The first dot comes after 0.25 seconds and the others a second apart, at 1.25, 2.25, 3.25
    // and 4.25. Five seconds therefore hold five changes, six entries with the starting text.
    const char* dots[] = {"", ".", "..", "...", "", "."};
    ASSERT_EQ(seen.size(), std::size(dots));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].second, base + dots[i]) << i;
        if (i > 0) {
            EXPECT_NEAR(seen[i].first - start, 0.25 + (i - 1), 0.02) << i;
        }
    }
}

TEST_F(TextLoadingTest, StartingAgainBeginsTheCycleAfresh) {
    loading->CallStart();
    Watch(3.1);  // three dots by now; the next step was due at 3.25
    const double restart = w.time().time;
    loading->CallStart();
    EXPECT_EQ(label->text, AllLanguages::topLoading[0]);
    EXPECT_EQ(loading->numDots, 0);
    auto seen = Watch(0.5);
    // An old step left running would fire about 0.15 seconds after the restart and add a third
    // entry. The single change at 0.25 belongs to the new cycle.
    ASSERT_EQ(seen.size(), 2u);  // the old step was cancelled
    EXPECT_EQ(seen[1].second, AllLanguages::topLoading[0] + ".");
    EXPECT_NEAR(seen[1].first - restart, 0.25, 0.02);
}

}  // namespace
}  // namespace qv
