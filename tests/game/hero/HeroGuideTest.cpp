// The tutorial run: moves in order step the prompt along.
#include "engine/ui/Graphic.h"
#include "game/localization/AllLanguages.h"
#include "tests/game/hero/HeroFixture.h"

namespace qv::test {
namespace {

// Switches the guide on after the base constructor has switched it off and restarted the hero, so
// the start-up frames run without it. The base destructor resets the module state afterwards.
class HeroGuide : public HeroTest {
protected:
    HeroGuide() {
        Modules::gameGuide = "YES";
        Modules::stepGuide = 0;
        panel = world.CreateObject("PanelGameGuide");
        text = world.CreateObject("TextGuide", &panel->transform())->AddComponent<Text>();
        arrow = world.CreateObject("ArrowGuide", &panel->transform());
        Modules::panelGameGuide = panel;
    }
    // Moves are called without queueing, so one given during another would be lost. This waits
    // until lane change, jump and roll are over, the run clip is back and the feet are near the
    // street.
    void Settle() {
        Until([&] {
            return hero->doneMoveLeftRight && hero->doneJumpHero && !hero->isDown &&
                   hero->CheckAniRunBasic() && Position().y < 0.05f;
        });
        Frames(3);
    }
    GameObject* panel = nullptr;
    Text* text = nullptr;
    GameObject* arrow = nullptr;
};

TEST_F(HeroGuide, EachMoveInTurnShowsTheNextPromptAndAWrongOneDoesNot) {
    // This ends in lane 1, so the later left and right moves stay within lanes 0 and 1; the guide
    // closes the outer wall.
    hero->MoveRight(false);  // out of order: moves, but the guide waits for "left"
    EXPECT_EQ(Modules::stepGuide, 0);
    Until([&] { return hero->doneMoveLeftRight; });

    struct Step {
        std::function<void()> move;
        const TextTable* text;
        float arrowZ;
    };
    const Step steps[] = {
        {[&] { hero->MoveLeft(false); }, &AllLanguages::playSwipeRight, 180},
        {[&] { hero->MoveRight(false); }, &AllLanguages::playSwipeUp, 270},
        {[&] { hero->MoveUp(false); }, &AllLanguages::playSwipeDown, 90},
        {[&] { hero->MoveDown(false); }, &AllLanguages::playUseHoverboard, -1},
    };
    int n = 0;
    for (const Step& s : steps) {
        Settle();
        s.move();
        ++n;
        EXPECT_EQ(Modules::stepGuide, n);
        EXPECT_EQ(text->text, (*s.text)[Modules::indexLanguage]);
        // Guards against the comparison above passing because both texts are empty.
        EXPECT_FALSE(text->text.empty());
        // A negative arrowZ marks a prompt without an arrow.
        if (s.arrowZ >= 0) {
            EXPECT_NEAR(arrow->transform().localEulerAngles().z, s.arrowZ, 0.01f);
            EXPECT_TRUE(arrow->activeSelf());
        } else {
            EXPECT_FALSE(arrow->activeSelf());
        }
    }
}

}  // namespace
}  // namespace qv::test
