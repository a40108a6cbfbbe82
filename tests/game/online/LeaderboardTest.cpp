// The leaderboard page on its real content: boards from list answers, the
// result shown after a run or from a menu, the lists from a real server, and
// the score-to-beat lists of a run.
#include <atomic>
#include "content/ui/LeaderboardLook.h"
#include "content/ui/LeaderboardPage.h"
#include "engine/ui/Widgets.h"

#include "game/localization/AllLanguages.h"
#include "game/online/BoardNotice.h"
#include "game/online/LoadListEnemy.h"
#include "game/online/OnlineFixture.h"
#include "game/online/PageAchievement.h"
#include "game/ui/EffectUpScore.h"

namespace qv {
namespace {

using Reply = test::LoopbackServer::Reply;
using Board = PageAchievement::Board;

// Builds the leaderboard page on the online fixture and drives it in two ways: list text goes
// straight to ShowBoard, or CallStart fetches the lists from a scripted or real server. What the
// page then shows is read back from its objects through Rows, HasRow and ShownScore. The player's
// name, scores and coins are static fields of Modules, so a test sets them before the call that
// uses them. Server answers come in while frames run, which is why those tests poll with RunUntil.
// The score-to-beat tests at the end need no page and check the target lists in Modules.
class LeaderboardTest : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        MainSceneContext ctx = Context();
        ctx.icons = art::BuildGameIcons();
        ctx.achievement = Page("ContainAchievement");
        Modules::containAchievement = ctx.achievement.container;
        page = BuildLeaderboardPage(ctx);
        ASSERT_TRUE(page);
    }

    // A copy of what one row shows, so a whole board can be compared in a single EXPECT_EQ. The
    // rank is kept as the text on screen, not as a number.
    struct Row {
        std::string name, score, index;
        Color background;
        bool operator==(const Row&) const = default;
    };
    // Reads the rows in child order, which is the order on screen. A null board gives an empty
    // list, so callers may ask before a board exists.
    static std::vector<Row> Rows(GameObject* board) {
        std::vector<Row> rows;
        if (!board) return rows;
        for (Transform* t : board->transform().Find("Content")->children()) {
            // Hidden rows and rows already marked destroyed can still hang under Content, and
            // counting them would report rows the player does not see.
            if (!t->gameObject()->activeSelf() || t->gameObject()->isDestroyed()) continue;
            auto text = [t](const char* n) {
                return t->Find(n)->gameObject()->GetComponent<Text>()->text;
            };
            rows.push_back({text("Name"), text("Score"), text("Index"),
                            t->gameObject()->GetComponent<UIImage>()->color});
        }
        return rows;
    }
    // Name and score must match in the same row; a name from one row and a score from another do
    // not count.
    static bool HasRow(GameObject* board, const std::string& name, const std::string& score) {
        for (const Row& r : Rows(board))
            if (r.name == name && r.score == score) return true;
        return false;
    }
    // Takes the value held by the score effect instead of the label's text, so a test can check it
    // right after CallStart without running frames.
    float ShownScore() const {
        return page->textHighScore->gameObject()->GetComponent<EffectUpScore>()->scoreNew;
    }

    PageAchievement* page = nullptr;
};

TEST_F(LeaderboardTest, ABoardKeepsTheOrderAndRanksAndStripesItsRows) {
    // The blank third line makes no row but uses up a rank, so Dee on the fourth line is ranked 4.
    // The line break at the end adds nothing.
    ASSERT_TRUE(page->ShowBoard(Board::Country, "Ann;Null;300\nBo;Null;200\n\nDee;Null;100\n"));
    GameObject* board = page->panelTopCountry;
    ASSERT_TRUE(board);
    EXPECT_EQ(board->transform().parent(), &page->parentListCountry->transform());
    const Color plain = Color::white(), stripe = Modules::colorListLine;
    // The stripe follows the rank, not the position: Dee is the third row but has the even rank 4,
    // so two striped rows stand next to each other.
    EXPECT_EQ(Rows(board), (std::vector<Row>{{"Ann", "300", "1", plain},
                                             {"Bo", "200", "2", stripe},
                                             {"Dee", "100", "4", stripe}}));
    // One avatar entry for each row made, so the blank line must not leave an entry that shifts
    // the later pictures.
    EXPECT_EQ(page->listAvatarCountry.size(), 3u);
    EXPECT_FALSE(page->panelLoadingC->activeSelf());
}

TEST_F(LeaderboardTest, TheDefaultFaceCoversARowUntilItsPictureArrives) {
    ASSERT_TRUE(page->ShowBoard(Board::World, "Ann;Null;300\nBo;Null;200\n"));
    std::vector<Transform*> rows = page->panelTopWorld->transform().Find("Content")->children();
    ASSERT_EQ(rows.size(), 2u);
    auto avatar = [&](int i) {
        return rows[i]->Find("Avatar")->gameObject()->GetComponent<UIImage>();
    };
    auto waiting = [&](int i) { return rows[i]->Find("Avatar/AvatarWait")->gameObject(); };
    // The world tab on screen.
    for (Transform* t = rows[0]; t; t = t->parent()) t->gameObject()->SetActive(true);
    // The cover is switched while frames run, so the rows must be active and stepped before it is
    // checked.
    Frames(2);
    for (int i : {0, 1}) {
        EXPECT_FALSE(avatar(i)->sprite);
        EXPECT_TRUE(waiting(i)->activeSelf()) << i;
    }
    // A sprite set by hand stands for the finished download. Only the second row gets one, which
    // shows that each row watches its own picture.
    avatar(1)->sprite = Sprite::Create(Texture::FromImage(Image(4, 4), false));
    Frames(2);
    EXPECT_TRUE(waiting(0)->activeSelf());
    EXPECT_FALSE(waiting(1)->activeSelf());
}

TEST_F(LeaderboardTest, TheOwnRowsPictureCornersTakeTheHighlightedColour) {
    // Name and score match the second row, which makes it the player's own; Ann's row stays
    // ordinary for comparison.
    Modules::fbName = "Bo";
    Modules::totalScore = 200;
    ASSERT_TRUE(page->ShowBoard(Board::World, "Ann;Null;300\nBo;Null;200\n"));
    std::vector<Transform*> rows = page->panelTopWorld->transform().Find("Content")->children();
    // Goes from the first row up to the root, so the parents that both rows share become active as
    // well.
    for (Transform* t = rows[0]; t; t = t->parent()) t->gameObject()->SetActive(true);
    Frames(1);
    auto* own = rows[1]->gameObject()->GetComponent<LeaderboardRowLook>();
    auto* other = rows[0]->gameObject()->GetComponent<LeaderboardRowLook>();
    ASSERT_TRUE(own && other);
    EXPECT_TRUE(own->mine->gameObject()->activeSelf());
    // On an ordinary row the corners take the row's background, so the square picture looks round.
    EXPECT_EQ(other->cutout->color, other->background->color);
    const Color tint = own->mine->color;
    const Color seen = own->cutout->color;
    EXPECT_NE(seen, own->background->color);
    // The corners must equal the background with the highlight laid over it. With a background of
    // 1.0, a tint of 0.2 and an alpha of 0.5 the result would be 0.6.
    EXPECT_NEAR(seen.r, Mathf::Lerp(own->background->color.r, tint.r, tint.a), 1e-4f);
    EXPECT_NEAR(seen.b, Mathf::Lerp(own->background->color.b, tint.b, tint.a), 1e-4f);
}

TEST_F(LeaderboardTest, AnEmptyListShowsItsNoteButARaceBoardStays) {
    ASSERT_TRUE(page->ShowBoard(Board::Race, "Ann;Null;7"));
    GameObject* race = page->panelTopMultiplayer;
    EXPECT_FALSE(page->ShowBoard(Board::Race, "null"));
    // Compares the object itself, so a board rebuilt with equal rows would fail here too.
    EXPECT_EQ(page->panelTopMultiplayer.get(), race);

    // Hidden first, so the check below proves that ShowBoard turned the panel on.
    page->panelLoadingC->SetActive(false);
    EXPECT_FALSE(page->ShowBoard(Board::Country, ""));
    EXPECT_TRUE(page->panelLoadingC->activeSelf());
    EXPECT_EQ(page->panelLoadingC->GetComponent<BoardNotice>()->state(), BoardNotice::State::empty);
    EXPECT_FALSE(page->panelTopCountry);
}

// No tab waits for ever: a server that refuses shows the failure with a retry on every
// tab, one with no rows shows the empty notes, and the retry brings the boards.
TEST_F(LeaderboardTest, EveryTabEndsEmptyOrFailedAndTheRetryBringsTheBoards) {
    enum Mode { refusing, empty, rows };
    // Atomic because the server's handler reads it on another thread while the test changes it.
    std::atomic<int> mode{refusing};
    ScriptedServer fake([&](const test::LoopbackServer::Request& r) {
        if (mode == refusing) return Reply(503, "down");
        // The post needs its own answer, because a list text or an empty body does not count as a
        // delivered score.
        if (r.path.find("PostScoreQV.php") != std::string::npos) return Reply(200, "Done");
        return Reply(200, mode == empty ? "" : "Ann;Null;7");
    });
    Modules::SetServerAddresses(fake.base(), fake.base());
    auto notice = [](GameObject* panel) { return panel->GetComponent<BoardNotice>(); };
    auto retryShown = [&](GameObject* panel) {
        return panel->activeSelf() && notice(panel)->retry->gameObject()->activeSelf();
    };
    page->CallStart();
    ASSERT_TRUE(RunUntil(
        [&] { return notice(page->panelLoadingC)->state() == BoardNotice::State::failed; }));
    for (GameObject* panel :
         {page->panelLoadingB.get(), page->panelLoadingC.get(), page->panelLoadingD.get()})
        EXPECT_TRUE(retryShown(panel)) << panel->transform().parent()->gameObject()->name();
    EXPECT_EQ(page->textLoadingC->text, AllLanguages::topNoServer[0]);

    mode = empty;
    // One press on the country panel must reload the other list as well, since the wait below
    // needs both panels to turn empty.
    notice(page->panelLoadingC)->retry->Press();
    ASSERT_TRUE(RunUntil([&] {
        return notice(page->panelLoadingC)->state() == BoardNotice::State::empty &&
               notice(page->panelLoadingD)->state() == BoardNotice::State::empty;
    }));
    EXPECT_EQ(page->textLoadingC->text, AllLanguages::topNoCountry[0]);  // no country saved
    EXPECT_EQ(page->textLoadingD->text, AllLanguages::topNoScores[0]);
    // An empty list is a valid answer, not a failure, so no retry is offered.
    EXPECT_FALSE(notice(page->panelLoadingD)->retry->gameObject()->activeSelf());

    mode = rows;
    page->CallStart();
    // The world list is fetched when its tab opens; without this click the wait below would run
    // out.
    page->ButtonTopWorldClick();
    ASSERT_TRUE(RunUntil(
        [&] { return page->panelTopCountry && page->panelTopWorld && page->panelTopMultiplayer; }));
    EXPECT_FALSE(page->panelLoadingC->activeSelf());
    EXPECT_TRUE(HasRow(page->panelTopMultiplayer, "Ann", "7"));
}

TEST_F(LeaderboardTest, OnlyTheFirstOpeningAfterARunShowsItsResultAndOffer) {
    ScriptedServer fake([](const test::LoopbackServer::Request&) { return Reply(200, "null"); });
    Modules::SetServerAddresses(fake.base(), fake.base());
    Modules::totalScore = 500;
    Modules::scorePlayer = 120;
    Modules::coinPlayer = 30;
    // Marks the next opening as the one after a run. The first CallStart uses the mark up, so the
    // second shows the best score of 500 and offers no coins.
    Modules::showScorePlay = true;
    page->CallStart();
    EXPECT_EQ(ShownScore(), 120);
    EXPECT_TRUE(page->doubleCoin->interactable);
    EXPECT_TRUE(page->IsInvoking("BlinkDoubleCoin"));

    page->CallStart();
    EXPECT_EQ(ShownScore(), 500);
    EXPECT_FALSE(page->doubleCoin->interactable);
    EXPECT_FALSE(page->IsInvoking("BlinkDoubleCoin"));
}

TEST_F(LeaderboardTest, TheDoubleCoinRewardIsPaidOnce) {
    Modules::showScorePlay = true;
    Modules::coinPlayer = 30;
    Modules::totalCoin = 100;
    page->CallStart();
    page->CallReward(false);  // the advertisement only loaded
    EXPECT_EQ(Modules::totalCoin, 100);
    page->CallReward(true);
    page->CallReward(true);
    // 100 coins plus the 30 of the run. A second payment would give 160.
    EXPECT_EQ(Modules::totalCoin, 130);
    EXPECT_FALSE(page->doubleCoin->interactable);
}

TEST_F(LeaderboardTest, ThePlayerAppearsInTheCountryAndWorldBoardsOfARealServer) {
    StartScoreServer();
    SaveCountry("FR");
    Modules::totalScore = 777;
    page->CallStart();
    ASSERT_TRUE(RunUntil([&] { return page->panelTopCountry; }));
    EXPECT_TRUE(HasRow(page->panelTopCountry, "Runner", "777"));
    EXPECT_FALSE(page->panelTopWorld) << "the world list waits for its tab";

    page->ButtonTopWorldClick();
    EXPECT_TRUE(page->parentListWorld->activeSelf());
    EXPECT_FALSE(page->parentListCountry->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return page->panelTopWorld; }));
    EXPECT_TRUE(HasRow(page->panelTopWorld, "Runner", "777"));
}

class ScoreToBeatTest : public OnlineFixture {};

TEST_F(ScoreToBeatTest, TargetsAreTheScoresNotYetPassedIncludingAnEqualOne) {
    Modules::totalScore = 500;
    // With a best of 500, Ann's 900 and Bo's 500 stay. Cy's 300 is already passed, "x" is no
    // number and the last line lacks its fields, so these three are dropped.
    LoadListEnemy::AddTargets(
        "Ann;http://a/1.png;900\nBo;Null;500\nCy;Null;300\nOdd;Null;x\nShort");
    // The three lists run in parallel: one index means one target in all of them, so a missing
    // picture keeps its place as "Null".
    EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"Ann", "Bo"}));
    EXPECT_EQ(Modules::fbHighScore, (std::vector<float>{900, 500}));
    EXPECT_EQ(Modules::fbAvatarEnemy, (std::vector<std::string>{"http://a/1.png", "Null"}));
}

TEST_F(ScoreToBeatTest, ANewRunDropsTheRetriesOfTheLastOne) {
    std::string postAnswer = "Error: busy";
    // The handler reads the string on the server's thread while the test replaces it, so both
    // sides take this lock.
    std::mutex m;
    ScriptedServer fake([&](const test::LoopbackServer::Request& r) {
        std::lock_guard<std::mutex> lock(m);
        return Reply(200, r.path == "/PostScoreQV.php" ? postAnswer : "Ann;Null;900");
    });
    Modules::SetServerAddresses(fake.base(), fake.base());
    auto* lists = world->CreateObject("ListResources")->AddComponent<LoadListEnemy>();
    lists->CallStart();
    ASSERT_TRUE(RunUntil([&] { return !fake.requests().empty(); }));
    Frames(60);  // the first run's chain keeps retrying
    {
        std::lock_guard<std::mutex> lock(m);
        postAnswer = "Done";
    }
    // Started while the first chain is still retrying, and from now on either chain would get its
    // post accepted.
    lists->CallStart();
    ASSERT_TRUE(RunUntil([&] { return !Modules::fbNameEnemy.empty(); }));
    // Frames and a little real time give a leftover chain the chance to finish. If it had
    // survived, Ann would be listed twice.
    Frames(200);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Frames(10);
    EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"Ann"}));
}

}  // namespace
}  // namespace qv
