// The menu totals' "+N" and the run's score-to-beat panel on the real main scene.
#include "engine/ui/Graphic.h"
#include "game/localization/AllLanguages.h"
#include "game/run/RunFixture.h"
#include "game/track/TerrainController.h"

namespace qv {
namespace {

class HudPanelsTest : public RunFixture {
protected:
    // The "+N" labels shown under an effect parent now.
    std::vector<std::string> Effects(GameObject* parent) {
        std::vector<std::string> out;
        for (Transform* child : parent->transform().children())
            if (Text* t = child->gameObject()->GetComponent<Text>();
                t && child->gameObject()->name().find("EffectAddTotal") == 0)
                out.push_back(t->text);
        return out;
    }
    std::string PanelName() {
        return Child(Modules::panelHighScoreNow, TerrainController::kChildName)
            ->GetComponent<Text>()
            ->text;
    }
};

TEST_F(HudPanelsTest, TheFirstMenuCheckShowsTheWholeTotalsAsAGain) {
    Launch();  // 1.3 s into the menu
    Modules::totalKey = 3;
    RunFor(0.75);  // the check at 2 s
    EXPECT_EQ(Effects(Page()->parentSkis),
              std::vector<std::string>{"+" + std::to_string(Modules::totalSkis)});
    EXPECT_EQ(Effects(Page()->parentKey), std::vector<std::string>{"+3"});
    RunFor(0.4);
    EXPECT_TRUE(Effects(Page()->parentSkis).empty());
    EXPECT_EQ(Page()->textKey->text, "3");
    // Nothing new, nothing shown; a spent key shows as a loss.
    Modules::totalKey = 2;
    RunFor(2.0);
    EXPECT_TRUE(Effects(Page()->parentSkis).empty());
    EXPECT_EQ(Page()->textKey->text, "2");
}

TEST_F(HudPanelsTest, ScoreToBeatWaitsFiveRetriesThenFallsBackToTheOwnBest) {
    Launch();
    Modules::gameGuide = "NO";
    Modules::totalScore = 700;
    StartRun();
    RunFor(3.0);
    EXPECT_FALSE(Shown(Modules::panelHighScoreNow));  // still waiting for a list
    RunFor(3.5);
    ASSERT_TRUE(Shown(Modules::panelHighScoreNow));
    EXPECT_EQ(PanelName(), AllLanguages::playHighScore[0]);
    EXPECT_FLOAT_EQ(Modules::totalScoreNow, 700);
}

TEST_F(HudPanelsTest, ScoreToBeatShowsTheLastEntryOfTheList) {
    Launch();
    Modules::gameGuide = "NO";
    StartRun();
    Modules::fbNameEnemy = {"zoë", "ann"};
    Modules::fbHighScore = {900, 500};
    Modules::fbAvatarEnemy = {"Null", "Null"};
    RunFor(1.2);
    ASSERT_TRUE(Shown(Modules::panelHighScoreNow));
    EXPECT_EQ(PanelName(), "ANN");
    EXPECT_FLOAT_EQ(Modules::totalScoreNow, 500);
}

}  // namespace
}  // namespace qv
