// Missions and challenges: the daily download and its acceptance in the dialog,
// the run progress read from a record, and rewards.
#include "content/ui/MissionsDialogs.h"
#include "game/localization/AllLanguages.h"
#include "game/online/OnlineFixture.h"
#include "game/ui/ChallengeController.h"
#include "game/ui/MissionsController.h"
#include "server/protocol/Records.h"

namespace qv {
namespace {

using Reply = test::LoopbackServer::Reply;

// Both controllers sit on the camera object of a page built for the test. The raw pointers belong
// to the world, so they are good only until the fixture's TearDown destroys it.
class MissionsTest : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        MainSceneContext ctx = Context();
        // The page has to be in the context before EnsureMissionsContent runs, because both
        // controllers are then looked up on this page's camera.
        ctx.mainGame = Page("ContainMainGame");
        EnsureMissionsContent(ctx);
        missions = ctx.mainGame.camera->GetComponent<MissionsController>();
        challenge = ctx.mainGame.camera->GetComponent<ChallengeController>();
        ASSERT_TRUE(missions && challenge);
        missions->messageBox->SetActive(true);
    }

    // Opens the dialog the way the main page's reset does and waits for the download.
    void ShowAndWait() {
        // ASSERT_TRUE needs a void function and leaves only this helper, so a timeout is recorded
        // as a failure while the calling test goes on to its own checks.
        missions->StartShowMessage(true);
        ASSERT_TRUE(RunUntil([&] { return !missions->downloading(); }));
    }
    bool RecordShown() const { return missions->parentContent->activeSelf(); }
    // Both halves matter: a hidden record alone would also fit a dialog that is still blank, while
    // the active text shows that the download ended without a usable record.
    bool NothingShown() const {
        return !missions->parentContent->activeSelf() &&
               missions->textNoContent->gameObject()->activeSelf();
    }

    MissionsController* missions = nullptr;
    ChallengeController* challenge = nullptr;
};

// Walks one mission through its states: taken without a click, cancelled, offered again by a
// second download, then applied by hand. The same button cancels or applies, depending on
// IsCancelState.
TEST_F(MissionsTest, TheFirstMissionIsTakenAtOnceLaterOnesNeedApply) {
    StartScoreServer();
    Modules::newMissions = true;
    ShowAndWait();
    // Parse yields nothing for malformed text, so the record is tested before its fields are read,
    // and the raw text is printed on failure.
    const auto record = protocol::MissionRecord::Parse(Modules::dataMissionsUse);
    ASSERT_TRUE(record) << Modules::dataMissionsUse;
    EXPECT_TRUE(missions->IsCancelState());
    EXPECT_TRUE(RecordShown());
    EXPECT_EQ(missions->numRequire->text, "x" + std::to_string(record->count));
    EXPECT_EQ(Modules::totalItemMissions, record->count);
    // The flag is down once the first mission has been taken, and the download that follows the
    // cancel then only offers its record.
    EXPECT_FALSE(Modules::autoGetMissions);

    missions->ButtonApplyCancelClick();  // cancel the held mission
    // The held text is gone as soon as the click returns, before the download that the next line
    // waits for has ended.
    EXPECT_TRUE(Modules::dataMissionsUse.empty());
    ASSERT_TRUE(RunUntil([&] { return !missions->downloading(); }));
    EXPECT_TRUE(RecordShown());
    EXPECT_FALSE(missions->IsCancelState());
    EXPECT_TRUE(Modules::dataMissionsUse.empty()) << "offered, not taken";

    missions->ButtonApplyCancelClick();  // apply
    // Comparing with the record parsed at the start shows that the same mission came back after
    // the cancel, and that ToText restores the downloaded text exactly.
    EXPECT_EQ(Modules::dataMissionsUse, record->ToText());
    EXPECT_TRUE(missions->IsCancelState());
}

TEST_F(MissionsTest, TheMissionJustCompletedComesBackOnlyOnANewDay) {
    StartScoreServer();
    ShowAndWait();
    const std::string today = Modules::dataMissionsNew;
    ASSERT_FALSE(today.empty());

    // The state after a completed mission: the server still answers with the same text, the day is
    // unchanged and automatic taking is on. Only the match with the completed text is left to keep
    // the mission away.
    Modules::dataMissionsOld = today;  // completed in a run
    Modules::dataMissionsUse.clear();
    Modules::newMissions = false;
    Modules::autoGetMissions = true;
    ShowAndWait();
    EXPECT_TRUE(NothingShown());
    EXPECT_TRUE(Modules::dataMissionsUse.empty());

    Modules::newMissions = true;  // the next day's first start
    ShowAndWait();
    EXPECT_EQ(Modules::dataMissionsUse, today);
}

TEST_F(MissionsTest, AnAnswerThatIsNoRecordLeavesNothingAvailable) {
    // None of these parses as a mission. The third looks like one but has five fields, while a
    // full record such as M1;2024-03-07;1;5;2;3 has six.
    for (const std::string answer : {"null", "", "M1;2024-03-07;1;5;0", "<html>busy</html>"}) {
        SCOPED_TRACE(answer);
        // Each pass has its own server on its own address, so the addresses are set again every
        // time. The handler refers to answer, which outlives the server because it was declared
        // first.
        ScriptedServer fake(
            [&](const test::LoopbackServer::Request&) { return Reply(200, answer); });
        Modules::SetServerAddresses(fake.base(), fake.base());
        Modules::newMissions = true;
        ShowAndWait();
        EXPECT_TRUE(NothingShown());
        EXPECT_TRUE(Modules::dataMissionsUse.empty());
        // With nothing held the button stays on its apply label, here compared in the first
        // language of the table.
        EXPECT_EQ(missions->textApplyCancel->text, AllLanguages::menuApply[0]);
    }
}

TEST_F(MissionsTest, AChallengeIsDownloadedAndHeldLikeAMission) {
    StartScoreServer();
    Modules::newChallenge = true;
    challenge->messageBox->SetActive(true);
    challenge->StartShowMessage(true);
    ASSERT_TRUE(RunUntil([&] { return !challenge->downloading(); }));
    const auto record = protocol::ChallengeRecord::Parse(Modules::dataChallengeUse);
    ASSERT_TRUE(record) << Modules::dataChallengeUse;
    EXPECT_EQ(challenge->textValueText->text, record->word);
    // One list entry is needed per letter of the word, so a three-letter word gives three entries.
    EXPECT_EQ(Modules::listTextRequire.size(), record->word.size());
    EXPECT_GE(Modules::totalBonusChallenge, record->rewardMin);
    // The upper end is exclusive. A range of 2 to 3 can only give 2, and when rewardMax is not
    // above rewardMin the second argument of max still leaves rewardMin itself as the one valid
    // value.
    EXPECT_LT(Modules::totalBonusChallenge, std::max(record->rewardMax, record->rewardMin + 1));
}

TEST_F(MissionsTest, EveryRunStartsTheHeldMissionFromZero) {
    // The last four fields all differ, so a swapped pair would show: kind 1, target 5, reward kind
    // 2, reward amount 3.
    Modules::dataMissionsUse = "M1;2024-03-07;1;5;2;3";
    Modules::ResetMissions();
    // Progress left over from an earlier run, which the second reset has to bring back to zero.
    Modules::runItemMissions = 4;
    Modules::ResetMissions();
    EXPECT_EQ(Modules::runItemMissions, 0);
    EXPECT_EQ(Modules::indexItemMissions, 1);
    EXPECT_EQ(Modules::totalItemMissions, 5);
    EXPECT_EQ(Modules::indexBonusMissions, 2);
    EXPECT_EQ(Modules::totalBonusMissions, 3);
}

TEST_F(MissionsTest, TheChallengePanelLightsTheLettersCollected) {
    // The reward range 2,3 excludes its upper end, so the bonus is 2 on every run and can be
    // compared exactly.
    Modules::dataChallengeUse = "C1;2024-03-07;RUN;1;2,3";
    Modules::ResetChallenge();
    EXPECT_EQ(Modules::listTextRequire, (std::vector<std::string>{"R", "U", "N"}));
    EXPECT_EQ(Modules::totalBonusChallenge, 2);
    Modules::listTextColect = {"R"};
    Modules::UpdateValueChallenge();
    Frames(1);  // the tiles of an earlier word go at the end of the frame
    // A second update over existing tiles must replace them. If it appended instead, the list
    // below would hold six tiles rather than three.
    Modules::UpdateValueChallenge();
    Frames(1);
    Transform* content = Modules::panelChallenge->transform().Find("Content");
    std::vector<std::pair<std::string, bool>> tiles;
    for (Transform* t : content->children()) {
        auto* text = t->gameObject()->GetComponent<Text>();
        tiles.push_back({text->text, text->color == Color::yellow()});
    }
    // Tiles follow the order of the word, and only the collected R is yellow.
    EXPECT_EQ(tiles,
              (std::vector<std::pair<std::string, bool>>{{"R", true}, {"U", false}, {"N", false}}));
    EXPECT_EQ(content->GetChild(1)->gameObject()->GetComponent<Text>()->color,
              Color::FromBytes(0, 40, 70));
}

TEST_F(MissionsTest, RewardsArePaidRoundedOrCappedAndShown) {
    // The total is a pointer so that one loop can check different counters. The shown text is kept
    // apart from the total because a capped reward still displays its full value.
    struct Case {
        int kind, value;
        int* total;
        int start, after;
        std::string shown;
    };
    // Coins go to the nearest hundred with exact halves to the even one, so 250 pays 200 and 350
    // pays 400, but 40 still pays 100. Head starts stop at 10 (8 + 5 would be 13) and score
    // boosters at 7 (6 + 5 would be 11).
    for (const Case& c : {Case{0, 40, &Modules::totalCoin, 0, 100, "x100"},
                          Case{0, 250, &Modules::totalCoin, 0, 200, "x200"},
                          Case{0, 350, &Modules::totalCoin, 0, 400, "x400"},
                          Case{1, 3, &Modules::totalKey, 2, 5, "x3"},
                          Case{3, 5, &Modules::totalHeadStart, 8, 10, "x5"},
                          Case{4, 5, &Modules::totalScoreBooster, 6, 7, "x5"}}) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.value));
        *c.total = c.start;
        // Hidden before each case, so the active check below proves that this very call opened the
        // panel.
        Modules::panelBonus->SetActive(false);
        Modules::BonusMissionsChallenge(c.kind, "", c.value, Vector3::zero());
        EXPECT_EQ(*c.total, c.after);
        EXPECT_TRUE(Modules::panelBonus->activeSelf());
        Transform* holder = Modules::panelBonus->transform().GetChild(1);
        EXPECT_EQ(holder->GetChild(1)->gameObject()->GetComponent<Text>()->text, c.shown);
        EXPECT_FALSE(holder->GetChild(2)->gameObject()->activeSelf());
    }
    // Kind 2 carries a text instead of an amount, and it is the case that turns on the third
    // child, which stayed hidden for the others.
    Modules::BonusMissionsChallenge(2, "BONUS", 1, Vector3::zero());
    EXPECT_TRUE(
        Modules::panelBonus->transform().GetChild(1)->GetChild(2)->gameObject()->activeSelf());
}

}  // namespace
}  // namespace qv
