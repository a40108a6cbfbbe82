// Resume points, scene changes, the backwards bonus build and the score-to-beat panel.
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/platform/HttpSystem.h"
#include "engine/platform/LoopbackServer.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "tests/game/track/TrackFixture.h"

namespace qv {
namespace {

using Point = std::array<float, 4>;

// Drives a track controller through three jobs: saving and restoring the place in a run, entering
// and leaving the bonus scene, and showing the next score to beat. The resume point lives in
// Modules as scene, position, z and segment codes; ResetTerrain() builds the row from it and
// UpdateIndexRunTerrain() writes it back. SetBonusScene() lays the road out backwards, and
// stepping the world speeds it up until it turns round. For scores, scorePlayer is compared with
// totalScoreNow as frames run, and beaten rivals leave the lists.
class Resume : public TrackFixture {
protected:
    // Scene 0: A B N C D E F, where N may not stand behind the menu. Scene 1 starts
    // with N. Scene 2 is a bonus scene.
    void SetUp() override {
        TrackFixture::SetUp();
        for (const char* c : {"A", "B", "C", "D", "E", "F"}) Template({c, 20});
        Template({"N", 20, {}, 0, false});
        BuildPool({{"A", "B", "N", "C", "D", "E", "F"},
                   {"N", "A", "B", "C", "D"},
                   {"A", "B", "C", "D", "E", "F"}});
        MakeController({0, 1}, {2});
    }
    void ResetAt(int scene, int position, float z) {
        Modules::indexTypeTerrain = scene;
        Modules::indexRunTerrain = position;
        Modules::pointRunTerrain = z;
        // Without saved codes the row is drawn from the scene's sequence, beginning at the given
        // position.
        Modules::listCodeTerrain.clear();
        track->ResetTerrain();
    }
};

TEST_F(Resume, ResumePointFollowsTheMenuRules) {
    struct Case {
        const char* what;
        int scene, position;
        float z;
        Point expected;
        const char* codes;
    };
    const Case cases[] = {
        {"exact place of the crash", 0, 0, -3, {0, 0, -3, 0}, "A;B;N;C"},
        {"second cannot stand behind the menu and is close: re-centred",
         0,
         1,
         0,
         {0, 1, 0, 0},
         "B;N;C;D"},
        {"second cannot but is still far", 0, 1, 6, {0, 1, 6, 0}, "B;N;C;D"},
        {"first cannot: nearest earlier segment that can", 0, 2, 0, {0, 1, 0, 0}, ""},
        {"first cannot and nothing earlier can", 1, 0, 0, {1, -1, 0, 0}, ""},
        {"row wrapped past the end of the sequence", 0, 6, -8, {0, 6, -8, 0}, "F;A;B;N"},
    };
    for (const Case& c : cases) {
        ResetAt(c.scene, c.position, c.z);
        // Must come before the codes are compared, since this call fills listCodeTerrain. The
        // point holds scene, position and z, then a 0. Position 2 starts the row at N, so the
        // point falls back to B at 1; the row does not begin there, and the codes are left empty.
        EXPECT_EQ(track->GetPointRunTerrain(), c.expected) << c.what;
        EXPECT_EQ(track->listCodeTerrain, c.codes) << c.what;
    }
}

TEST_F(Resume, TutorialWrapCountsOnlyItsFourSegments) {
    Modules::gameGuide = "YES";
    ResetAt(0, 0, 0);
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 1;
    Frames(100);  // A recycled; the tutorial puts A back at the end
    EXPECT_EQ(track->runCodeTerrain, 1);
    // Counting the four shown segments back from 1 gives -3, and adding the tutorial's four gives
    // 1, the place of B. Adding the scene's seven would give 4.
    EXPECT_EQ(track->GetPointRunTerrain()[1], 1);
}

TEST_F(Resume, BonusSceneSavesTheStartOfTheTrack) {
    ResetAt(0, 0, 0);
    track->SetBonusScene();
    track->listCodeTerrain = "kept";
    EXPECT_EQ(track->GetPointRunTerrain(), (Point{0, 0, 0, 0}));
    EXPECT_EQ(track->listCodeTerrain, "kept");
}

TEST_F(Resume, SavedPointRestoresTheSameRowWithItsVariants) {
    // B is replaced by the E further on, every time.
    Entry(0, 1)->listTerrainRan = {"E"};
    // 100 makes the replacement certain, so the row differs from the plain sequence A, B, N, C.
    Entry(0, 1)->percentRan = 100;
    ResetAt(0, 0, 0);
    ASSERT_EQ(RowCodes(), (std::vector<std::string>{"A", "E", "N", "C"}));
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 1;
    Frames(10);
    Modules::UpdateIndexRunTerrain();
    EXPECT_EQ(Modules::indexTypeTerrain, 0);
    EXPECT_EQ(Modules::indexRunTerrain, 0);
    EXPECT_FLOAT_EQ(Modules::pointRunTerrain, -2.5f);
    EXPECT_EQ(Modules::listCodeTerrain, "A;E;N;C");

    // No draw while restoring: the saved codes decide.
    Entry(0, 1)->percentRan = 0;
    // A new draw would now give B, so an E in second place can only have come from the saved
    // codes.
    track->ResetTerrain();
    EXPECT_EQ(RowCodes(), (std::vector<std::string>{"A", "E", "N", "C"}));
    EXPECT_FLOAT_EQ(RowZ()[0], -2.5f);
    EXPECT_TRUE(track->listCodeTerrain.empty());
}

TEST_F(Resume, NegativePositionKeepsThePreviousResumePoint) {
    ResetAt(1, 0, 0);  // scene 1 starts with N, which no earlier segment can replace
    // Written after ResetAt(), which sets the same fields. The current row gives position -1,
    // which cannot be resumed, so these values must survive the update.
    Modules::indexTypeTerrain = 0;
    Modules::indexRunTerrain = 3;
    Modules::listCodeTerrain = "C;D;E;F";
    Modules::UpdateIndexRunTerrain();
    EXPECT_EQ(Modules::indexTypeTerrain, 0);
    EXPECT_EQ(Modules::indexRunTerrain, 3);
    EXPECT_EQ(Modules::listCodeTerrain, "C;D;E;F");
}

TEST_F(Resume, DamagedResumePointStartsTheFirstNormalScene) {
    struct Case {
        int scene, position;
        float z;
    };
    // Scene 9 does not exist, 2 is a bonus scene, -3 lies before the sequence, and NAN is false in
    // any < or > test, so a plain range check can miss it. Each one drops the whole point, even a
    // usable position 2.
    for (const Case& c : {Case{9, 2, 0}, Case{2, 1, 0}, Case{0, -3, 0}, Case{0, 2, NAN}}) {
        ResetAt(c.scene, c.position, c.z);
        EXPECT_EQ(track->indexScenesNow, 0);
        EXPECT_EQ(RowCodes(), (std::vector<std::string>{"A", "B", "N", "C"}));
        EXPECT_FLOAT_EQ(RowZ()[0], 0);
    }
}

class Bonus : public TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        for (const char* c : {"A", "B", "C", "D", "E"}) Template({c, 10});
        for (int k = 0; k < 8; ++k) Template({"K" + std::to_string(k), 10});
        BuildPool({{"A", "B", "C", "D", "E"},
                   {"E", "D", "C", "B", "A"},
                   {"K0", "K1", "K2", "K3", "K4", "K5", "K6", "K7"}});
        MakeController({0, 1}, {2});
        track->ResetTerrain();
        Modules::speedGame = 0.9f;
        Modules::statusGame = StatusGame::bonusEffect;
    }
    // Runs frames until the bonus road has turned round (or the guard ends).
    void RunUntilForwards() {
        // The guard is 40 seconds of game time; without it a road that never turns would hang the
        // test.
        for (int i = 0; i < 2000 && track->runFront < 1; ++i) world.Step(0.02f);
    }
};

TEST_F(Bonus, BonusSceneIsLaidOutBackwardsFromItsLastCode) {
    track->SetBonusScene();
    EXPECT_EQ(track->indexScenesNow, 2);
    EXPECT_EQ(track->oldIndexScenesNow, 0);
    EXPECT_EQ(track->runFront, -1);
    EXPECT_FLOAT_EQ(Modules::speedGame, 0);
    // The running speed is put aside and comes back when the road turns round; until then
    // UpdateSpeedBack drives the speed up from 0.
    EXPECT_FLOAT_EQ(track->oldSpeedGame, 0.9f);
    EXPECT_EQ(track->maxShowTerrainFront, 5);
    EXPECT_EQ(RowCodes(), (std::vector<std::string>{"K7", "K6", "K5", "K4", "K3"}));
    // With runFront -1 each new segment goes 10 further towards -Z, so K7 is at 0 and K3 at -40.
    EXPECT_EQ(RowZ(), (std::vector<float>{0, -10, -20, -30, -40}));
    EXPECT_TRUE(track->IsInvoking("UpdateSpeedBack"));
    // The row moves towards +Z and no score is made on the way down.
    Frames(10);
    EXPECT_GT(RowZ()[0], 0);
    EXPECT_FLOAT_EQ(Modules::scorePlayer, 0);
}

TEST_F(Bonus, RoadTurnsRoundAfterTheFirstCodeAndRunsForwards) {
    track->SetBonusScene();
    RunUntilForwards();
    ASSERT_EQ(track->runFront, 1);
    EXPECT_FLOAT_EQ(Modules::speedGame, 0.9f);
    EXPECT_TRUE(Modules::startBonusRoad);
    EXPECT_FALSE(track->IsInvoking("UpdateSpeedBack"));
    EXPECT_EQ(RowCodes(), (std::vector<std::string>{"K0", "K1", "K2", "K3", "K4"}));
    const std::vector<float> z = RowZ();
    for (size_t k = 1; k < z.size(); ++k) EXPECT_NEAR(z[k], z[k - 1] + 10, 1e-3f);
    // K0 to K4 stand in the row, so the next code to add is the one at index 5.
    EXPECT_EQ(track->runCodeTerrain, 5);
}

TEST_F(Bonus, EndOfTheBonusSequenceAddsNothingMore) {
    track->SetBonusScene();
    RunUntilForwards();
    Modules::useBonus = true;
    track->numEditSpeed = 10;
    for (int i = 0; i < 400; ++i) world.Step(0.02f);
    ASSERT_FALSE(track->listShowTerrain.empty());
    EXPECT_EQ(track->listShowTerrain.back()->codeTerrain, "K7");
    // Passed segments are removed but not replaced after K7. The sequence does not wrap to K0, so
    // the row falls below its 5.
    EXPECT_LT(track->listShowTerrain.size(), 5u);
}

TEST_F(Bonus, ReturnFromTheBonusGoesBackToTheSceneBefore) {
    track->SetBonusScene();
    // Here -1 leads back to the scene kept in oldIndexScenesNow, which then becomes -1 itself; the
    // row size returns from 5 to 4.
    track->SetNewScene(-1);
    EXPECT_EQ(track->indexScenesNow, 0);
    EXPECT_EQ(track->oldIndexScenesNow, -1);
    EXPECT_EQ(track->runFront, 1);
    EXPECT_EQ(track->maxShowTerrainFront, 4);
}

TEST_F(Bonus, AccelerationReachesTenAndAHalfInFourteenSteps) {
    Modules::speedGame = 0;
    // The direct call is the first step and each frame of 0.25 adds one, 0.75 apiece: 13 steps
    // give 9.75, and the fourteenth gives 10.5 and ends the repetition.
    track->UpdateSpeedBack();
    Frames(12, 0.25f);
    EXPECT_FLOAT_EQ(Modules::speedGame, 9.75f);
    EXPECT_TRUE(track->IsInvoking("UpdateSpeedBack"));
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(Modules::speedGame, 10.5f);
    EXPECT_FALSE(track->IsInvoking("UpdateSpeedBack"));
}

class Targets : public TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        for (const char* c : {"A", "B", "C", "D", "E"}) Template({c, 10});
        BuildPool({{"A", "B", "C", "D", "E"}, {"E", "D", "C", "B", "A"}});
        MakeController();
        track->ResetTerrain();

        panel = world.CreateObject("PanelHighScoreNow");
        avatar = world.CreateObject("Avatar", &panel->transform())->AddComponent<UIImage>();
        name = world.CreateObject("TextName", &panel->transform())->AddComponent<Text>();
        Modules::panelHighScoreNow = panel;
        Modules::textHighScore = world.CreateObject("TextHighScore")->AddComponent<Text>();
        Modules::iconAvatarNull = std::make_shared<Sprite>();

        GameObject* marker = world.CreateTemplate("EffectAvatar");
        world.CreateTemplate("Avatar", &marker->transform())->AddComponent<UIImage>();
        world.CreateTemplate("TextHighScore", &marker->transform())->AddComponent<Text>();
        track->effectAvatar = marker;
        container = world.CreateObject("ContainEffectAvatar");
        track->containEffectAvatar = container;

        Modules::statusGame = StatusGame::play;
        Modules::speedGame = 0;  // the score is set by hand
        // Far out of reach, so the set-up frames overtake nobody.
        Modules::totalScoreNow = 1e9f;
        Frames(2);
    }
    std::vector<std::string> MarkerTexts() const {
        std::vector<std::string> out;
        // A destroyed marker can still be listed as a child, so it is passed over.
        for (Transform* m : container->transform().children())
            if (!m->gameObject()->isDestroyed())
                out.push_back(m->Find("TextHighScore")->gameObject()->GetComponent<Text>()->text);
        return out;
    }
    GameObject* panel = nullptr;
    GameObject* container = nullptr;
    UIImage* avatar = nullptr;
    Text* name = nullptr;
};

TEST_F(Targets, OvertakingWalksDownTheListAndHidesThePanelAtTheEnd) {
    Modules::fbHighScore = {500, 300};
    Modules::fbNameEnemy = {"zoë", "bob"};
    Modules::fbAvatarEnemy = {"Null", "Null"};
    // The three lists run in parallel from the highest score down, and the current target is the
    // last entry, here bob with 300.
    Modules::totalScoreNow = 300;
    name->text = "BOB";

    Modules::scorePlayer = 100;
    Frames(1);
    EXPECT_EQ(Modules::textHighScore->text, "200");

    Modules::scorePlayer = 300;
    Frames(1);
    // Reaching 300 exactly already counts. The last entry is dropped, and the next one up supplies
    // the target 500, the name in capitals and, for the avatar "Null", the default picture.
    EXPECT_EQ(MarkerTexts(), (std::vector<std::string>{"BOB"}));
    EXPECT_FLOAT_EQ(Modules::totalScoreNow, 500);
    EXPECT_EQ(name->text, "ZOË");
    EXPECT_EQ(avatar->sprite, Modules::iconAvatarNull);
    EXPECT_EQ(Modules::fbHighScore.size(), 1u);
    EXPECT_TRUE(panel->activeSelf());

    Frames(2);
    Modules::scorePlayer = 600;
    Frames(1);
    EXPECT_EQ(MarkerTexts(), (std::vector<std::string>{"BOB", "ZOË"}));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(Modules::fbHighScore.empty() && Modules::fbNameEnemy.empty() &&
                Modules::fbAvatarEnemy.empty());
    Frames(8);  // markers live one second
    EXPECT_TRUE(MarkerTexts().empty());
}

TEST_F(Targets, OwnBestBeatenShowsTheHighScoreMarker) {
    // With no rivals listed the target is the player's own best, so nobody follows and the panel
    // goes.
    Modules::totalScoreNow = 50;
    Modules::scorePlayer = 80;
    Frames(1);
    ASSERT_EQ(MarkerTexts().size(), 1u);
    EXPECT_FALSE(MarkerTexts()[0].empty());
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(Targets, AvatarDownloadShowsTheLowerLeftCornerOfThePicture) {
    Image picture(200, 150, Color32(20, 20, 200));
    // One odd pixel in a picture larger than the 128 square cut from it: reading it back at 0, 0
    // proves which corner was cut and that the rows are not upside down.
    picture.Set(0, 0, Color32(250, 10, 10));
    const std::vector<uint8_t> png = picture.EncodePNG();
    test::LoopbackServer server([&](const test::LoopbackServer::Request&) {
        return test::LoopbackServer::Reply(200, std::string(png.begin(), png.end()));
    });
    world.AddSystem<HttpSystem>();
    // The game's addresses have to match this server, since a picture is fetched only from a host
    // the game talks to.
    Modules::SetServerAddresses(server.Url("/"), server.Url("/"));
    track->LoadImage(server.Url("/avatar.png"));
    // The download takes real time, so each step also sleeps 1 ms; the limit of 3000 ends the wait
    // if nothing comes.
    for (int i = 0; i < 3000 && !avatar->sprite; ++i) {
        world.Step(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(avatar->sprite);
    EXPECT_EQ(avatar->sprite->rect, Rect(0, 0, 128, 128));
    EXPECT_EQ(avatar->sprite->pivot, Vector2(0, 0));
    const Color32 corner = avatar->sprite->texture->GetPixel(0, 0);
    EXPECT_EQ(corner.r, 250);
    EXPECT_EQ(corner.b, 10);
}

// A list row names the address; a host the game does not talk to is never fetched.
TEST_F(Targets, AvatarFromAnUntrustedHostIsNotFetched) {
    std::atomic<int> asked{0};
    test::LoopbackServer stranger([&](const test::LoopbackServer::Request&) {
        ++asked;
        return test::LoopbackServer::Reply(200, "");
    });
    world.AddSystem<HttpSystem>();
    Modules::SetServerAddresses("http://127.0.0.2:1/", "http://127.0.0.2:1/");
    track->LoadImage(stranger.Url("/avatar.png"));
    // At least 50 ms of real time lets a request that was sent reach the server before the count
    // is read.
    for (int i = 0; i < 50; ++i) {
        world.Step(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(avatar->sprite);
}

}  // namespace
}  // namespace qv
