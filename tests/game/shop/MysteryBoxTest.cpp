// The mystery-box page on its real content: the draw of the reward kind, the
// coin rounding and the caps, the opening second, and where the last box leads.
#include "content/ui/MysteryBoxPage.h"
#include "game/localization/AllLanguages.h"
#include "game/shop/ShopFixture.h"
#include "game/ui/ItemBonusInformation.h"
#include "game/ui/PageOpenMysteryBox.h"

namespace qv {
namespace {

// Opens mystery boxes on the page built from the real content and checks what the draws pay. The
// tests of amounts call CreateItemBonus directly, again and again, until the random draw gives the
// kind they want, and read the result off the Modules totals or the title. The tests of the flow
// go through CallStart, then TapScene or the Escape key, and step the world through the opening
// second, during which further taps are dropped.
class MysteryBoxTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        ProvideCatalogue();
        page = BuildMysteryBoxPage(*ctx);
        ASSERT_NE(page, nullptr);
        Modules::containOpenBox->SetActive(true);
        Frames(1);
    }
    // Every display pays exactly amount, whatever kind is drawn.
    void PayExactly(int amount) {
        for (const Ref<GameObject>& display : page->listItemBonus)
            display->GetComponent<ItemBonusInformation>()->valueItem = {float(amount),
                                                                        float(amount)};
    }
    // Draws rewards until one of kind comes up; false when none came in many draws.
    bool DrawUntil(int kind, const std::function<void()>& before = {}) {
        // The kind cannot be chosen, so it is told after the draw by the total that changed. The
        // rarest kind has 10 chances in 100, so 200 draws all miss it with odds of 0.9^200, under
        // one in a billion. The before callback runs ahead of every draw, which lets a caller keep
        // a total as it stood just before the matching one.
        for (int tries = 0; tries < 200; ++tries) {
            if (before) before();
            const int coins = Modules::totalCoin, keys = Modules::totalKey,
                      skis = Modules::totalSkis;
            const int head = Modules::totalHeadStart, boost = Modules::totalScoreBooster;
            page->CreateItemBonus();
            const int drawn = Modules::totalCoin != coins           ? 0
                              : Modules::totalKey != keys           ? 1
                              : Modules::totalSkis != skis          ? 2
                              : Modules::totalHeadStart != head     ? 3
                              : Modules::totalScoreBooster != boost ? 4
                                                                    : TitleKind();
            if (drawn == kind) return true;
        }
        return false;
    }
    // A draw that changed no total (a cap) is told by its title.
    int TitleKind() const {
        const std::string& title = page->textTitleItem->text;
        for (int k = 0; k < 5; ++k)
            if (title.find(AllLanguages::otherNameItemBonus[k][0]) != std::string::npos) return k;
        return -1;
    }

    PageOpenMysteryBox* page = nullptr;
};

TEST_F(MysteryBoxTest, TheDrawGivesFortyTwentyFifteenFifteenTenPerCent) {
    // Both ends of each band: 0-39, 40-59, 60-74, 75-89 and 90-99, which hold 40, 20, 15, 15 and
    // 10 of the hundred numbers.
    const std::pair<int, int> cases[] = {{0, 0},  {39, 0}, {40, 1}, {59, 1}, {60, 2},
                                         {74, 2}, {75, 3}, {89, 3}, {90, 4}, {99, 4}};
    for (auto [r, kind] : cases) EXPECT_EQ(PageOpenMysteryBox::KindOfDraw(r), kind) << r;
}

TEST_F(MysteryBoxTest, CoinRewardsAreAtLeastAHundredAndRoundToTheEvenHundred) {
    // Halves go to the even hundred: 250 is 2.5 hundreds and pays 200, 350 is 3.5 and pays 400. 50
    // would round to 0 and is lifted to the least reward, 100.
    const std::pair<int, int> cases[] = {
        {50, 100}, {150, 200}, {250, 200}, {350, 400}, {1449, 1400}};
    for (auto [drawn, paid] : cases) {
        SCOPED_TRACE(drawn);
        PayExactly(drawn);
        int before = 0;
        ASSERT_TRUE(DrawUntil(0, [&before] { before = Modules::totalCoin; }));
        EXPECT_EQ(Modules::totalCoin - before, paid);
        EXPECT_EQ(page->textTitleItem->text,
                  std::to_string(paid) + " " + AllLanguages::otherNameItemBonus[0][0]);
        EXPECT_EQ(page->textCoin->text, std::to_string(Modules::totalCoin));
    }
    Launch();
    EXPECT_GT(Modules::totalCoin, 0);
}

TEST_F(MysteryBoxTest, ARewardPastItsCapLeavesTheCapAndStillShowsTheDrawnAmount) {
    PayExactly(2);
    // At the cap a draw of this kind changes no total, so DrawUntil has to know it by its title.
    Modules::totalHeadStart = 10;
    ASSERT_TRUE(DrawUntil(3));
    EXPECT_EQ(Modules::totalHeadStart, 10);
    EXPECT_EQ(page->textTitleItem->text, "2x " + AllLanguages::otherNameItemBonus[3][0]);
    // Set only now, as the search above may have paid boosters too. 6 + 2 would be 8, and the cap
    // leaves 7.
    Modules::totalScoreBooster = 6;
    ASSERT_TRUE(DrawUntil(4));
    EXPECT_EQ(Modules::totalScoreBooster, 7);
}

TEST_F(MysteryBoxTest, TwoBoxesOpenOneTapEachWithTapsIgnoredInTheOpeningSecondThenTheBoardsShow) {
    Modules::totalMysteryBox = 2;
    Modules::nextPageOpenBox = "ShowAchievement";
    page->CallStart();
    EXPECT_EQ(page->textBox->text, "2");
    EXPECT_EQ(page->textStatus->text, AllLanguages::otherTapOpen[0]);
    EXPECT_FALSE(page->textTitleItem->gameObject()->activeSelf());
    for (int box = 0; box < 2; ++box) {
        SCOPED_TRACE(box);
        page->TapScene();
        EXPECT_FALSE(page->allowTap);
        RunFor(0.6);
        EXPECT_TRUE(page->openDone);
        EXPECT_EQ(Modules::totalMysteryBox, 1 - box);
        EXPECT_EQ(page->textStatus->text, AllLanguages::otherTapContinue[0]);
        // The reward is already shown at 0.6 s, yet this tap must do nothing. The further 0.45 s
        // bring the time to about 1.05 s, when a tap counts again.
        page->TapScene();  // inside the opening second
        EXPECT_TRUE(page->openDone);
        RunFor(0.45);
        if (box == 0) {
            // With a box left the tap only sets out the next one; the TapScene at the top of the
            // loop opens it.
            page->TapScene();
            EXPECT_FALSE(page->openDone);  // the next box stands closed
            EXPECT_TRUE(page->mysteryBoxUse);
        }
    }
    page->TapScene();
    EXPECT_TRUE(Modules::containAchievement->activeSelf());
    EXPECT_FALSE(Modules::containOpenBox->activeSelf());
}

TEST_F(MysteryBoxTest, TheBackKeyActsAsATap) {
    Modules::totalMysteryBox = 1;
    page->CallStart();
    input->QueueKey(Key::Escape, true);
    Frames(1);
    input->QueueKey(Key::Escape, false);
    Frames(1);
    EXPECT_FALSE(page->allowTap);
    RunFor(1.1);
    EXPECT_TRUE(page->openDone);
}

}  // namespace
}  // namespace qv
