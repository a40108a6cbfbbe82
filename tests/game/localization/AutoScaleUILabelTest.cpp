/*
 * Runs a label and its backdrop plate through one frame for each sample text and checks the
 * resulting sizes. The plate's width follows the length of the text while its height stays at 40,
 * and the label keeps 20 units less width than the plate.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "game/localization/AutoScaleUILabel.h"

namespace qv {
namespace {

TEST(AutoScaleUILabel, BackdropFollowsTheTextLengthAndTheTextKeepsItsMargin) {
    World w;
    GameObject* canvas = CreateCanvas(w, "Canvas");
    RectTransform* plate = CreateUIRect(w, "Plate", &canvas->transform(), {0, 0}, {150, 40});
    RectTransform* label = CreateUIRect(w, "Label", &plate->transform(), {0, 0}, {130, 36});
    Text* text = label->gameObject()->AddComponent<Text>();
    auto* scale = label->gameObject()->AddComponent<AutoScaleUILabel>();
    scale->background = plate;

    // Each width is 100 plus 7 for each UTF-16 unit: 10 units give 170, the 20 of the marked-up x
    // give 240.
    const std::pair<const char*, float> cases[] = {
        {"", 100},
        {"CHALLENGE!", 170},            // 10 characters
        {"ИСПЫТАНИЕ!", 170},            // 10 characters of two bytes each
        {"<color=red>x</color>", 240},  // markup counts
        {"😀", 114},                     // one character beyond the BMP: two UTF-16 units
    };
    for (const auto& [shown, width] : cases) {
        SCOPED_TRACE(shown);
        text->text = shown;
        w.Step(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(plate->sizeDelta.x, width);
        EXPECT_FLOAT_EQ(plate->sizeDelta.y, 40);
        // The label starts 36 high, so reading 40 shows that it takes over the plate's height.
        EXPECT_FLOAT_EQ(label->sizeDelta.x, width - 20);
        EXPECT_FLOAT_EQ(label->sizeDelta.y, 40);
    }
}

}  // namespace
}  // namespace qv
