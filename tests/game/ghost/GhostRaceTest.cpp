// Ghost races on the real main scene: the run written down as a ghost is the
// run the hero ran, its playback beside the next run keeps frame for frame,
// a crashed ghost stays where it fell, and the result names who went further.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "game/ghost/GhostFetch.h"
#include "game/ghost/GhostHero.h"
#include "game/ghost/GhostLibrary.h"
#include "game/ghost/GhostRace.h"
#include "game/ghost/GhostRecorder.h"
#include "game/ghost/GhostTally.h"
#include "game/run/RunFixture.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"

namespace qv {
namespace {

// Set QV_GHOST_SHOTS to a directory (under a display) to keep screenshots of the race,
// and QV_GHOST_SIZE to WIDTHxHEIGHT for the window.
class GhostRaceTest : public RunFixture {
protected:
    void LaunchForShots() {
        const char* dir = std::getenv("QV_GHOST_SHOTS");
        shots_ = dir && *dir && std::getenv("DISPLAY") ? dir : "";
        if (const char* size = std::getenv("QV_GHOST_SIZE"); size && !shots_.empty())
            std::sscanf(size, "%dx%d", &windowWidth_, &windowHeight_);
        Launch(!shots_.empty());
        // The result card is the picture wanted, not the advert an end of a run may bring.
        Modules::runTimeShowInterstitial = -1000;
    }
    // A point of the 480 x 800 layout on this window: scaled to its height, centred.
    Vector2 Px(Vector2 p) const {
        const float k = windowHeight_ / 800.0f;
        return {windowWidth_ * 0.5f + (p.x - 240) * k, p.y * k};
    }
    void SwipeBy(Vector2 delta) {
        const float k = windowHeight_ / 800.0f;
        RunFixture::SwipeBy({delta.x * k, delta.y * k}, Px({240, 300}));
    }
    // Tap to play, where the menu's tap area is at any window shape.
    void StartRun() {
        ASSERT_EQ(Modules::statusGame, StatusGame::menu);
        Tap(Px({240, 300}));
        ASSERT_TRUE(RunUntil([] { return Modules::statusGame == StatusGame::play; }, 15));
        Frames(2);
    }
    void Shot(const std::string& name) {
        if (shots_.empty()) return;
        EXPECT_TRUE(host_->SaveScreenshot(shots_ + "/" + name + ".png")) << name;
    }
    std::string shots_;
    void TearDown() override {
        RunFixture::TearDown();
        GhostRace::Disarm();
        GhostTally::races = GhostTally::wins = GhostTally::losses = 0;
    }
    GhostRecorder* Recorder() { return world().FindObjectOfType<GhostRecorder>(true); }
    GhostRace* Race() { return GhostRace::Find(); }
    float PlayerDistance() { return Modules::distancePlayer; }
    // A crash that is not continued, and back to the menu from the result page.
    void EndRun() {
        Crash();
        Tap(Px({240, 90}));  // beside the save-me card: no continue
        if (Shown(Modules::bonusFirstBox)) TapObject(Child(Modules::bonusFirstBox, "ButtonClose"));
        ASSERT_FALSE(Shown(Modules::containMainGame));
        Frames(2);
    }
    void BackToMenu() {
        if (GhostRace* race = Race(); race && Shown(race->resultBox))
            TapObject(Child(race->resultBox, "ButtonGhostOkay"));
        Page()->ResetGame();
        ASSERT_TRUE(RunUntil([] { return Modules::statusGame == StatusGame::menu; }, 5));
        RunFor(0.5);
    }
};

TEST_F(GhostRaceTest, TheRecordedRunIsTheRunAndRacesBackFrameByFrame) {
    LaunchForShots();
    Modules::gameGuide = "NO";
    Modules::totalKey = 0;
    StartRun();
    // Every frame of the run as the hero ran it, a lane change on the way.
    for (int i = 0; i < 40; ++i) {
        if (i == 10) SwipeBy({-120, 0});
        Frames(1);
        const GhostTrack& t = Recorder()->track();
        ASSERT_FALSE(t.empty());
        const Vector3 hero = Hero()->transform().position();
        ASSERT_EQ(t.frames.back().x, hero.x) << i;
        ASSERT_EQ(t.frames.back().y, hero.y) << i;
        ASSERT_EQ(t.frames.back().distance, PlayerDistance()) << i;
        ASSERT_EQ(t.frames.back().score, Modules::scorePlayer) << i;
    }
    EXPECT_LT(Recorder()->track().frames.back().x, -1.0f);  // it changed lanes
    EndRun();
    const GhostTrack ghost = Recorder()->track();
    ASSERT_TRUE(ghost.crashed());
    EXPECT_GT(ghost.finalDistance, 5.0f);
    // The best run is kept, and reads back as it was.
    ASSERT_TRUE(Recorder()->keptBest());
    GhostTrack kept;
    std::string error;
    ASSERT_TRUE(LoadGhostTrack(GhostRecorder::DefaultBestPath(), kept, error)) << error;
    EXPECT_EQ(kept.frames.size(), ghost.frames.size());
    EXPECT_EQ(kept.finalDistance, ghost.finalDistance);

    BackToMenu();
    GhostRace::Arm(ghost);
    StartRun();
    GhostRace* race = Race();
    ASSERT_TRUE(race && race->racing());
    EXPECT_EQ(GhostTally::races, 1);
    EXPECT_TRUE(Shown(race->panelGhost));
    EXPECT_FALSE(Shown(Modules::panelHighScoreNow));
    // The n-th frame of the race shows the n-th frame of the ghost's run, StartRun's
    // frames included, and the ghost stands as far from the hero as it ran further.
    const std::vector<GhostFrame>& frames = race->ghost().frames;
    size_t shown = race->shownFrame() - frames.data();
    for (int i = 0; i < 900 && race->ghostTime() <= ghost.duration() + 0.3f; ++i) {
        const long before = world().time().frameCount;
        if (i == 10) SwipeBy({-120, 0});  // as the ghost did, on its street
        Frames(1);
        const size_t stepped = static_cast<size_t>(world().time().frameCount - before);
        ASSERT_EQ(Modules::statusGame, StatusGame::play);
        const GhostFrame* f = race->shownFrame();
        ASSERT_NE(f, nullptr);
        const size_t now = f - frames.data();
        ASSERT_EQ(now, std::min(shown + stepped, frames.size() - 1)) << i;
        shown = now;
        ASSERT_EQ(f->distance, ghost.frames[now].distance);
        ASSERT_EQ(f->x, ghost.frames[now].x);
        ASSERT_NEAR(race->ghostPosition().z, f->distance - PlayerDistance(), 1e-4) << i;
        ASSERT_NEAR(race->gapMetres(), PlayerDistance() - f->distance, 1e-4) << i;
        if (i == 20) Shot("beside");
    }
    Shot("crashed-here");
    // Past its end the crashed ghost lies where it fell, its crash marked there.
    EXPECT_EQ(race->shownFrame(), &race->ghost().frames.back());
    GameObject* marker = race->crashMarker.get();
    ASSERT_NE(marker, nullptr);
    EXPECT_NEAR(marker->transform().position().z, ghost.frames.back().distance - PlayerDistance(),
                1e-3);
    EXPECT_NE(race->labelCrash->text.find("crashed here"), std::string::npos);
    // The hero has run on past it: it won, by the difference of the distances.
    EndRun();
    EXPECT_FALSE(race->racing());
    ASSERT_TRUE(race->resultShown());
    EXPECT_TRUE(race->result().playerWon);
    EXPECT_NEAR(race->result().margin(), PlayerDistance() - ghost.finalDistance, 1e-3);
    EXPECT_TRUE(Shown(race->resultBox));
    EXPECT_NE(race->resultLine->text.find("further than"), std::string::npos)
        << race->resultLine->text;
    EXPECT_EQ(GhostTally::wins, 1);
    RunFor(0.8);
    Shot("result");
    EXPECT_EQ(Modules::winNow, 0);  // no live race was won
    EXPECT_EQ(Modules::totalWin, 0);
}

// The street in front of the hero: each segment's code and what stands on it.
std::vector<std::string> Street(PageMainGame* page) {
    std::vector<std::string> out;
    const TerrainController* track = page ? page->GetComponent<TerrainController>() : nullptr;
    if (!track) return out;
    for (const Ref<TerrainInformation>& seg : track->listShowTerrain) {
        if (!seg) continue;
        out.push_back(seg->codeTerrain);
        std::vector<Collider*> things;
        seg->gameObject()->GetComponentsInChildren(things);
        for (const Collider* c : things) {
            const Vector3 p = c->transform().localPosition();
            char at[48];
            std::snprintf(at, sizeof at, " %.1f %.1f", p.x, p.y);
            out.back() += " " + c->gameObject()->name() + at;
        }
    }
    return out;
}

TEST_F(GhostRaceTest, TheRaceRunsOnTheGhostsStreetWhateverCameBetween) {
    Launch();
    Modules::gameGuide = "NO";
    Modules::totalKey = 0;
    Page()->ResetGame();  // the street laid again, without the guide's
    RunFor(0.5);
    // A second in, with a lane change on the way: the street and where the hero is.
    auto runASecond = [this] {
        for (int i = 0; i < 60; ++i) {
            if (i == 12) SwipeBy({120, 0});
            Frames(1);
        }
        return Street(Page());
    };
    StartRun();
    const std::vector<std::string> street = runASecond();
    EndRun();
    const GhostTrack ghost = Recorder()->track();
    ASSERT_FALSE(ghost.street.empty());
    BackToMenu();
    // Another run moves the session's numbers and the saved resume point on.
    StartRun();
    EXPECT_NE(runASecond(), street);
    EndRun();
    BackToMenu();

    GhostRace::Arm(ghost);
    StartRun();
    GhostRace* race = Race();
    ASSERT_TRUE(race && race->racing());
    EXPECT_EQ(runASecond(), street);
    // The same touches on the same street: the hero ran where the ghost ran, frame by frame.
    const GhostFrame* f = race->shownFrame();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->x, Hero()->transform().position().x);
    EXPECT_EQ(f->distance, Modules::distancePlayer);
    EXPECT_EQ(f->score, Modules::scorePlayer);
}

TEST_F(GhostRaceTest, AGhostThatWentFurtherWinsAndTheGhostNeverTouchesTheStreet) {
    Launch();
    Modules::gameGuide = "NO";
    Modules::totalKey = 0;
    StartRun();
    RunFor(4);
    EndRun();
    const GhostTrack ghost = Recorder()->track();
    BackToMenu();

    GhostRace::Arm(ghost);
    StartRun();
    GhostRace* race = Race();
    ASSERT_TRUE(race && race->racing());
    GhostHero* body = world().FindObjectOfType<GhostHero>(true);
    ASSERT_NE(body, nullptr);
    // A body to look at, nothing to hit.
    std::vector<Collider*> colliders;
    body->gameObject()->GetComponentsInChildren(colliders, true);
    EXPECT_TRUE(colliders.empty());
    EXPECT_EQ(body->GetComponent<HeroController>(), nullptr);
    RunFor(1);
    EndRun();
    EXPECT_FALSE(race->result().playerWon);
    EXPECT_NEAR(race->result().margin(), ghost.finalDistance - PlayerDistance(), 1e-3);
    EXPECT_NE(race->resultLine->text.find("further than you"), std::string::npos)
        << race->resultLine->text;
    EXPECT_EQ(GhostTally::losses, 1);
    EXPECT_EQ(GhostTally::wins, 0);
    EXPECT_FALSE(world().FindObjectOfType<GhostHero>(true));  // gone with the race
}

// With no score server to answer: a row raced before comes from the ghost cache, and
// a row never raced is refused on screen, nothing armed.
TEST_F(GhostRaceTest, OfflineABoardRowRacesFromTheCacheAndAnUnknownRowIsRefused) {
    Launch();
    Modules::gameGuide = "NO";
    Modules::totalKey = 0;
    StartRun();
    RunFor(1);
    EndRun();
    const GhostTrack ghost = Recorder()->track();
    std::string error;
    ASSERT_TRUE(ghostlib::SaveCached(GhostFetch::KeyOf("Ana", 77), ghost, error)) << error;

    GhostFetch* fetch = GhostFetch::Find();
    ASSERT_NE(fetch, nullptr);
    fetch->RaceRow("Bob", 12);
    ASSERT_TRUE(RunUntil([fetch] { return !fetch->busy(); }, 15));
    EXPECT_EQ(GhostRace::Armed(), nullptr);
    ASSERT_TRUE(fetch->textNotice && Shown(fetch->textNotice->gameObject()));
    EXPECT_EQ(fetch->textNotice->text, "This run cannot be raced");

    fetch->RaceRow("Ana", 77);
    GhostRace* race = Race();
    ASSERT_TRUE(RunUntil([race] { return race->racing(); }, 15));
    EXPECT_EQ(race->GhostName(), "Ana");
    EXPECT_EQ(race->ghost().frames.size(), ghost.frames.size());
    ASSERT_TRUE(RunUntil([] { return Modules::statusGame == StatusGame::play; }, 15));
    EXPECT_TRUE(Shown(race->panelGhost));
}

}  // namespace
}  // namespace qv
