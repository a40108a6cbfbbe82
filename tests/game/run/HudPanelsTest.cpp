// The menu totals' "+N" and the run's score-to-beat panel on the real main scene.
#include "engine/ui/Graphic.h"
#include "game/localization/AllLanguages.h"
#include "game/run/RunFixture.h"
#include "game/track/TerrainController.h"

namespace qv {
namespace {

// Launches the main scene, sets totals, scores or panel visibility through Modules, lets game time
// pass and reads the labels back. The timing tests depend on how much time has run since Launch or
// StartRun, so changing one wait moves the checks after it. The layout test skips the run and
// switches its panels on directly, then compares their screen rectangles.
class HudPanelsTest : public RunFixture {
protected:
    // The "+N" labels shown under an effect parent now.
    std::vector<std::string> Effects(GameObject* parent) {
        std::vector<std::string> out;
        // A result of 0 from find means the name begins with the prefix, so copies with something
        // added to their name also match.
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
    // 1.3 s plus 0.75 s is 2.05 s, just past the check and soon enough to catch the labels before
    // they go.
    RunFor(0.75);  // the check at 2 s
    EXPECT_EQ(Effects(Page()->parentSkis),
              std::vector<std::string>{"+" + std::to_string(Modules::totalSkis)});
    EXPECT_EQ(Effects(Page()->parentKey), std::vector<std::string>{"+3"});
    // By now, about 2.45 s into the menu, the labels must have removed themselves and left the
    // plain total behind.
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
    // The own best that the panel must fall back to, since this test supplies no list.
    Modules::totalScore = 700;
    StartRun();
    RunFor(3.0);
    EXPECT_FALSE(Shown(Modules::panelHighScoreNow));  // still waiting for a list
    // 6.5 s into the run in all, by which time the waiting must be over; at 3 s the panel was
    // still hidden.
    RunFor(3.5);
    ASSERT_TRUE(Shown(Modules::panelHighScoreNow));
    EXPECT_EQ(PanelName(), AllLanguages::playHighScore[0]);
    EXPECT_FLOAT_EQ(Modules::totalScoreNow, 700);
}

TEST_F(HudPanelsTest, ScoreToBeatShowsTheLastEntryOfTheList) {
    Launch();
    Modules::gameGuide = "NO";
    StartRun();
    // The three lists run in parallel, one index per rival. The last entry wins, so the panel
    // shows ann's 500 and not the 900 before it, with the name in capitals.
    Modules::fbNameEnemy = {"zoë", "ann"};
    Modules::fbHighScore = {900, 500};
    Modules::fbAvatarEnemy = {"Null", "Null"};
    RunFor(1.2);
    ASSERT_TRUE(Shown(Modules::panelHighScoreNow));
    EXPECT_EQ(PanelName(), "ANN");
    EXPECT_FLOAT_EQ(Modules::totalScoreNow, 500);
}

// The run screen's pills and the challenge letters stand apart and inside the screen.
TEST_F(HudPanelsTest, RunScreenPanelsDoNotOverlapAndStayOnScreen) {
    Launch();
    // The play screen is shown without starting a run, and the optional panels are all forced on,
    // so the crowded case is what gets measured.
    Page()->containUIMenu->SetActive(false);
    Page()->containUIPlay->SetActive(true);
    Modules::panelMissions->SetActive(true);
    Modules::panelChallenge->SetActive(true);
    Modules::panelHighScoreNow->SetActive(true);
    Modules::listTextRequire = {"D", "A", "S", "H"};
    // Turns the list set above into the letters inside the challenge panel.
    Modules::UpdateValueChallenge();
    Frames(2);
    auto rect = [](GameObject* o) { return o->GetComponent<RectTransform>()->ScreenRect(); };
    auto apart = [](const Rect& a, const Rect& b) {
        // Rectangles that only touch count as apart: a right edge at 100 and a left edge at 100
        // pass.
        return a.xMax() <= b.xMin() || b.xMax() <= a.xMin() || a.yMax() <= b.yMin() ||
               b.yMax() <= a.yMin();
    };
    std::vector<std::pair<std::string, Rect>> pills;
    for (GameObject* o : {Modules::panelMissions.get(), Modules::panelChallenge.get(),
                          Modules::panelHighScoreNow.get()})
        pills.emplace_back(o->name(), rect(o));
    for (const char* name : {"PanelScore", "PanelXPoint", "ButtonPause"})
        pills.emplace_back(name, rect(Child(Page()->containUIPlay, name)));
    for (size_t i = 0; i < pills.size(); ++i) {
        const Rect& r = pills[i].second;
        EXPECT_TRUE(r.xMin() >= 0 && r.xMax() <= 480 && r.yMin() >= 0 && r.yMax() <= 800)
            << pills[i].first;
        // Starting at i + 1 compares each pair once, so the six panels give 15 comparisons.
        for (size_t j = i + 1; j < pills.size(); ++j)
            EXPECT_TRUE(apart(r, pills[j].second)) << pills[i].first << " / " << pills[j].first;
    }
    const Rect strip = rect(Modules::panelChallenge);
    int letters = 0;
    for (Transform* t : Modules::panelChallenge->transform().Find("Content")->children()) {
        // Unused letter slots stay in the panel but are inactive; the four letters of the list
        // must leave exactly four active.
        if (!t->gameObject()->activeSelf()) continue;
        ++letters;
        const Rect l = rect(t->gameObject());
        EXPECT_TRUE(l.xMin() >= strip.xMin() && l.xMax() <= strip.xMax())
            << letters << ": " << l.xMin() << ".." << l.xMax() << " in " << strip.xMin() << ".."
            << strip.xMax();
    }
    EXPECT_EQ(letters, 4);

    // The guide's head-start icon sits beside its text, not on it.
    GameObject* guide = Page()->panelGameGuide;
    guide->SetActive(true);
    Frames(1);
    EXPECT_TRUE(apart(rect(Child(guide, "IconItemBuy")), rect(Child(guide, "TextGuide"))));
}

}  // namespace
}  // namespace qv
