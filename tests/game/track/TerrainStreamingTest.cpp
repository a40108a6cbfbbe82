// Streaming the row: placement, motion, recycling, score, variants, tutorial loop.
#include "tests/game/track/TrackFixture.h"

#include "engine/ui/Graphic.h"

namespace qv {
namespace {

// StandardTrack is a helper and not part of SetUp, because several tests need other lengths,
// variants or scenes and build their own pool.
class Streaming : public TrackFixture {
protected:
    // Scene 0: eight segments of length 20; scene 1 a copy so two normal scenes exist.
    void StandardTrack() {
        for (const char* c : {"A", "B", "C", "D", "E", "F", "G", "H"}) Template({c, 20});
        // Scene 1 holds five of the same codes in reverse order, so a row drawn from it can be
        // told from a row of scene 0 by its codes.
        BuildPool({{"A", "B", "C", "D", "E", "F", "G", "H"}, {"H", "G", "F", "E", "D"}});
        MakeController();
    }
};

TEST_F(Streaming, PoolIsBuiltOneInstancePerFixedStepWithItsProgress) {
    for (const char* c : {"A", "B"}) Template({c, 10});
    GameObject* obj = world.CreateObject("PoolTerrains");
    auto* p = obj->AddComponent<CreatePoolTerrains>();
    p->listTypeTerrain = templates;
    p->listSceneTerrain = {ListCodeTerrain({"A", "B", "A"}), ListCodeTerrain({"B", "X"})};
    EXPECT_FLOAT_EQ(p->GetPercent(), 0.0f);
    p->CallStart();
    // The total counts the listed codes, 3 + 2, including X, which has no template. X therefore
    // takes a step of its own and the progress still reaches 1.
    EXPECT_EQ(p->totalObject, 5);
    std::vector<float> progress;
    // Five instances need five steps at 1/5 each; the sixth step checks that the progress stays at
    // 1.0 when nothing is left to build.
    for (int i = 0; i < 6; ++i) {
        world.Step(0.02f);
        progress.push_back(p->GetPercent());
    }
    EXPECT_EQ(progress, (std::vector<float>{0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f}));
    ASSERT_EQ(p->listUseTerrain.size(), 2u);
    const auto& first = p->listUseTerrain[0].listTerrain;
    ASSERT_EQ(first.size(), 3u);
    // A code used twice gets its own instance each time; all wait switched off.
    EXPECT_NE(first[0].get(), first[2].get());
    EXPECT_EQ(first[2]->codeTerrain, "A");
    for (const auto& e : first) EXPECT_FALSE(e->gameObject()->activeSelf());
    // A code without a template leaves an empty entry.
    EXPECT_TRUE(p->listUseTerrain[1].listTerrain[0]);
    EXPECT_FALSE(p->listUseTerrain[1].listTerrain[1]);
}

TEST_F(Streaming, EmptyPoolReportsDoneSoTheLoaderGoesOn) {
    GameObject* obj = world.CreateObject("PoolTerrains");
    auto* p = obj->AddComponent<CreatePoolTerrains>();
    // No scenes are listed, so there is nothing to count. The progress must read 1 straight after
    // CallStart, without a single step, or a wait for it would never end.
    p->CallStart();
    EXPECT_FLOAT_EQ(p->GetPercent(), 1.0f);
}

TEST_F(Streaming, ResetBuildsTheRowEndToEndFromTheResumePoint) {
    StandardTrack();
    // The resume point is a sequence position plus the z of the first centre. Position 2 is C,
    // placed at -4, and each further centre lies half of both lengths on, 10 + 10 = 20.
    Modules::indexRunTerrain = 2;
    Modules::pointRunTerrain = -4;
    track->ResetTerrain();
    EXPECT_EQ(RowCodes(), (std::vector<std::string>{"C", "D", "E", "F"}));
    EXPECT_EQ(RowZ(), (std::vector<float>{-4, 16, 36, 56}));
    // This is the next position to place: start 2 plus the four segments already in the row.
    EXPECT_EQ(track->runCodeTerrain, 6);
    EXPECT_TRUE(track->IsInvoking("UpdateSpeedMap"));
    // Only the first is reset at once; the rest spread their resets.
    EXPECT_FALSE(track->listShowTerrain[0]->startReset);
    EXPECT_TRUE(track->listShowTerrain[1]->startReset);
}

TEST_F(Streaming, RowMovesByGameSpeedAndScoreGrowsWithDistance) {
    StandardTrack();
    track->numEditSpeed = 0.75f;
    track->ResetTerrain();
    GameObject* hud = world.CreateObject("Score");
    Modules::textScorePlay = hud->AddComponent<Text>();
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 1;
    Modules::xPointPlayer = 2;
    Frames(8);  // two seconds
    // The row moves towards negative z by speedGame * numEditSpeed * time, here 1 * 0.75 * 2 = 1.5
    // units.
    EXPECT_NEAR(RowZ()[0], -1.5f, 1e-4f);
    // The distance is multiplied by xPointPlayer, so 1.5 units at a factor of 2 give 3 points.
    EXPECT_NEAR(Modules::scorePlayer, 1.5f * 2, 1e-4f);
    EXPECT_EQ(Modules::textScorePlay->text, "0000003");
    // A stumble pause stops the row.
    Modules::speedAddMoreUse = 0;
    Frames(4);
    EXPECT_NEAR(RowZ()[0], -1.5f, 1e-4f);
}

TEST_F(Streaming, ScoreTextHasSevenDigitsAtLeast) {
    struct Case {
        float score;
        const char* text;
    };
    // Seven digits is a minimum, so an eight-digit score is not cut. Halves round to the even
    // neighbour: 2.5 gives 2 and 3.5 gives 4.
    for (const Case& c : {Case{1234, "0001234"}, Case{12345678, "12345678"}, Case{0.4f, "0000000"},
                          Case{2.5f, "0000002"}, Case{3.5f, "0000004"}})
        EXPECT_EQ(TerrainController::ScoreText(c.score), c.text) << c.score;
}

TEST_F(Streaming, NothingMovesOrScoresOutsideARunOrDuringTheTutorial) {
    StandardTrack();
    track->ResetTerrain();
    Modules::statusGame = StatusGame::menu;
    Frames(4);
    EXPECT_FLOAT_EQ(RowZ()[0], 0);
    Modules::statusGame = StatusGame::play;
    Modules::gameGuide = "YES";
    Frames(4);
    // With gameGuide at YES the row does move during play; it is the score that stays at 0.
    EXPECT_LT(RowZ()[0], 0);
    EXPECT_FLOAT_EQ(Modules::scorePlayer, 0);
}

TEST_F(Streaming, SegmentOfLengthTwentyIsRecycledWithItsCentreAtMinus25) {
    StandardTrack();
    track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 1;
    TerrainInformation* first = track->listShowTerrain[0];
    // At speed 1 each frame moves 0.25 units, so 99 frames leave the centre at -24.75 and the next
    // one brings it to exactly -25. The value 0.25 is exact in binary, so the limit is hit without
    // rounding.
    Frames(99);  // 24.75 units
    EXPECT_EQ(track->listShowTerrain[0].get(), first);
    Frames(1);
    EXPECT_NE(track->listShowTerrain[0].get(), first);
    // The instance goes back to the pool switched off and is not destroyed, which is why the
    // pointer taken above can still be used.
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(RowCodes(), (std::vector<std::string>{"B", "C", "D", "E"}));
    // The new segment is joined to the current position of the last one, one length further on, so
    // the row keeps no gap however far it has moved.
    EXPECT_FLOAT_EQ(RowZ()[3], RowZ()[2] + 20);
}

TEST_F(Streaming, SequenceRestartsAtItsEnd) {
    StandardTrack();
    // Scene 0 has positions 0 to 7. Starting at 6 places G and H, and the sequence then goes on at
    // position 0 with A.
    Modules::indexRunTerrain = 6;
    track->ResetTerrain();
    EXPECT_EQ(RowCodes(), (std::vector<std::string>{"G", "H", "A", "B"}));
}

TEST_F(Streaming, TutorialRepeatsItsFirstFourSegments) {
    StandardTrack();
    Modules::gameGuide = "YES";
    track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Modules::speedGame = 1;
    std::vector<std::string> placed;
    // The reset already placed A to D, so the next code would be E in a normal run. In the
    // tutorial it is A again.
    Frames(100);  // the first segment passes
    placed.push_back(track->listShowTerrain.back()->codeTerrain);
    for (int k = 0; k < 5; ++k) {
        // 80 frames of 0.25 units make 20 units, so exactly one segment is recycled per round and
        // back() is the one just added.
        Frames(80);  // one segment length
        placed.push_back(track->listShowTerrain.back()->codeTerrain);
    }
    EXPECT_EQ(placed, (std::vector<std::string>{"A", "B", "C", "D", "A", "B"}));
}

TEST_F(Streaming, VariantComesOnlyFromSwitchedOffEntriesOutsideTheRow) {
    Template({"A", 10});
    Template({"B", 10, {"V"}, 100});
    for (const char* c : {"C", "D", "E", "F", "G", "V"}) Template({c, 10});
    // V at 3 lies inside positions 1..4 and must not be taken; V at 8 may.
    BuildPool({{"A", "B", "C", "V", "D", "E", "F", "G", "V"}, {"A", "C"}});
    MakeController();
    track->ResetTerrain();
    // B has a chance of 100, so its place must go to a V, and the only one allowed is the entry at
    // position 8.
    EXPECT_EQ(track->listShowTerrain[1].get(), Entry(0, 8));
    // The V at position 3 still appears in its own turn as the fourth code, which would fail if B
    // had taken it.
    EXPECT_EQ(track->listShowTerrain[3].get(), Entry(0, 3));
    EXPECT_EQ(track->runCodeTerrain, 4);  // a variant keeps the sequence position

    // With the outside V on show (it is in the row now), B itself is placed.
    track->runCodeTerrain = 1;
    // B at position 1 was never placed by the reset, since a variant stood in for it, so its own
    // entry is still free here.
    track->AddNewTerrain(false);
    EXPECT_EQ(track->listShowTerrain.back().get(), Entry(0, 1));
}

TEST_F(Streaming, NoVariantWithoutAChance) {
    Template({"A", 10});
    Template({"B", 10, {"V"}, 0});
    for (const char* c : {"C", "D", "E", "V"}) Template({c, 10});
    // V at position 5 lies outside the first four and is switched off, so it could be taken. Only
    // the chance of 0 keeps it out.
    BuildPool({{"A", "B", "C", "D", "E", "V"}, {"A"}});
    MakeController();
    for (int run = 0; run < 30; ++run) {
        track->ResetTerrain();
        ASSERT_EQ(track->listShowTerrain[1].get(), Entry(0, 1));
    }
}

TEST_F(Streaming, GameOverSlideMovesBackThreeUnitsAndStops) {
    StandardTrack();
    track->ResetTerrain();
    Modules::statusGame = StatusGame::over;
    // Each 0.02 s step slides the row 0.25 units towards positive z, so 12 steps give 3.0. The end
    // flags are still false there and turn true in the step that reaches 3.25.
    Frames(12, 0.02f);
    EXPECT_FLOAT_EQ(RowZ()[0], 3.0f);
    EXPECT_FALSE(Modules::runGameOverEffect);
    Frames(1, 0.02f);
    EXPECT_FLOAT_EQ(RowZ()[0], 3.25f);
    EXPECT_TRUE(Modules::runGameOverEffect);
    EXPECT_TRUE(Modules::getPointFirst);
    Frames(5, 0.02f);
    EXPECT_FLOAT_EQ(RowZ()[0], 3.25f);
}

TEST_F(Streaming, SpeedRampEndsAtTheCeiling) {
    StandardTrack();
    // ResetTerrain starts the repeating speed change, so the interval, step and ceiling are set
    // before it.
    track->timeChangeSpeed = 0.5f;
    track->stepSpeedMove = 0.25f;
    Modules::maxSpeedGame = 1.5f;
    track->ResetTerrain();
    Modules::statusGame = StatusGame::pause;
    Frames(4);  // re-armed but not raised outside a run
    EXPECT_FLOAT_EQ(Modules::speedGame, 0.78f);
    Modules::statusGame = StatusGame::play;
    std::vector<float> speeds;
    for (int i = 0; i < 6; ++i) {
        // Two frames of 0.25 s cover one interval of 0.5 s, so each sample is taken after one more
        // speed change.
        Frames(2);
        speeds.push_back(Modules::speedGame);
    }
    // 0.78 → 1.03 → 1.28 → 1.53 (over the ceiling) → clamped, and the ramp ends.
    EXPECT_NEAR(speeds[0], 1.03f, 1e-5f);
    EXPECT_NEAR(speeds[2], 1.53f, 1e-5f);
    EXPECT_FLOAT_EQ(speeds[3], 1.5f);
    EXPECT_FLOAT_EQ(speeds[5], 1.5f);
    EXPECT_FALSE(track->IsInvoking("UpdateSpeedMap"));
}

TEST_F(Streaming, NewSceneDrawsAnotherNormalScene) {
    for (const char* c : {"A", "B", "C", "D", "E"}) Template({c, 10});
    BuildPool({{"A", "B", "C", "D", "E"}, {"E", "D", "C", "B", "A"}, {"C", "D", "E", "A", "B"}});
    MakeController({0, 1, 2});
    track->ResetTerrain();
    // The draw is random, so one try proves little. An even draw among three scenes that could
    // repeat would get through 20 tries only about 3 times in 10000.
    for (int i = 0; i < 20; ++i) {
        const int before = track->indexScenesNow;
        track->SetNewScene(-1);
        EXPECT_NE(track->indexScenesNow, before);
        EXPECT_EQ(track->listShowTerrain.size(), 4u);
        EXPECT_FLOAT_EQ(RowZ()[0], 0);
    }
    // A negative index asks for a draw, while an index from 0 up selects that scene directly.
    track->SetNewScene(2);
    EXPECT_EQ(track->indexScenesNow, 2);
}

}  // namespace
}  // namespace qv
