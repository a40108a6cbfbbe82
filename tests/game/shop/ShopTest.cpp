// The shop on its real content: single-use items with their caps, the upgrade
// prices and the refusals, rows that open one at a time, the mystery box
// bought and opened at once, and the shop's tables.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "content/ui/MysteryBoxPage.h"
#include "content/ui/ShopCatalogue.h"
#include "content/ui/ShopPage.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/localization/AllLanguages.h"
#include "game/shop/ShopFixture.h"
#include "game/ui/ButtonBuyItem.h"
#include "game/ui/ButtonDownItem.h"
#include "game/ui/ButtonUpgradesItem.h"
#include "game/ui/PageOpenMysteryBox.h"
#include "game/ui/PageShopItems.h"
#include "game/ui/UpgradesController.h"

namespace qv {
namespace {

// Presses the shop's own buttons and checks coins, counts, labels and row heights. SetUp builds
// the page into its hidden container, shows it, steps a frame and calls CallStart; the helpers
// then find a row by its code, as in Item2 or Upgrade4, and the button inside it. Tests write
// coins and levels straight into Modules, and call LoadDataNow to make a row show a level written
// that way. Launch loads the saved data again, which tells a stored purchase from one held only in
// memory. The last test needs no page and loads the shop's tables from files.
class ShopTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        shop = BuildShopPage(*ctx);
        ASSERT_NE(shop, nullptr);
        Modules::containShopItem->SetActive(true);
        Frames(1);
        shop->CallStart();
    }
    GameObject* Row(const std::string& name) {
        return Modules::GetChildObject(Modules::containShopItem, name);
    }
    ButtonBuyItem* Buy(int code) {
        return Modules::GetChildObject(Row("Item" + std::to_string(code)), "ButtonBuy")
            ->GetComponent<ButtonBuyItem>();
    }
    ButtonUpgradesItem* Upgrade(int code) {
        return Modules::GetChildObject(Row("Upgrade" + std::to_string(code)), "ButtonBuy")
            ->GetComponent<ButtonUpgradesItem>();
    }
    // Reads the price off the label, so the tests follow the shop's table; the label has to begin
    // with the number.
    int Price(int code) { return std::stoi(Buy(code)->textCost->text); }
    static std::string Total(int n) { return AllLanguages::shopTotal[0] + " " + std::to_string(n); }

    PageShopItems* shop = nullptr;
};

TEST_F(ShopTest, BuyingWithExactlyThePriceLeavesNoCoinsAndIsStoredAtOnce) {
    const int price = Price(2);
    // Coins equal to the price are enough: only a smaller sum may be refused.
    Modules::totalCoin = price;
    Modules::totalSkis = 8;
    Buy(2)->ButtonClick();
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::totalSkis, 9);
    EXPECT_EQ(shop->textCoin->text, "0");
    EXPECT_EQ(Buy(2)->textNote->text, Total(9));
    Modules::totalCoin = 1234;  // what the next launch reads is what was stored
    Launch();
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::totalSkis, 9);
}

TEST_F(ShopTest, RefusalsShowTheirReasonInRedForASecondAndChangeNothing) {
    struct Case {
        int code;
        // Null for the mystery box, which has no count to compare here and whose note reads
        // shopUseRight in place of a total.
        int* count;
        int owned;
        int coins;
        const TextTable& reason;
    } cases[] = {
        {4, &Modules::totalHeadStart, 10, 100000, AllLanguages::shopMaxNumber},
        {5, &Modules::totalScoreBooster, 7, 100000, AllLanguages::shopMaxNumber},
        {2, &Modules::totalSkis, 3, 10, AllLanguages::shopNotEnough},
        {3, nullptr, 0, 10, AllLanguages::shopNotEnough},
    };
    // The first two cases are rich but stand at their caps, 10 and 7; the last two have only 10
    // coins and no cap in their way, so each refusal has one cause.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        if (c.count) *c.count = c.owned;
        Modules::totalCoin = c.coins;
        ButtonBuyItem* buy = Buy(c.code);
        // Taken before the press, which turns the note red; the same colour has to be back 1.05 s
        // later.
        const Color normal = buy->textNote->color;
        buy->ButtonClick();
        EXPECT_EQ(buy->textNote->text, c.reason[0]);
        EXPECT_EQ(buy->textNote->color, buy->colorNotCoin);
        EXPECT_EQ(Modules::totalCoin, c.coins);
        if (c.count) {
            EXPECT_EQ(*c.count, c.owned);
        }
        EXPECT_TRUE(Modules::containShopItem->activeSelf());
        RunFor(1.05);
        EXPECT_EQ(buy->textNote->text, c.count ? Total(c.owned) : AllLanguages::shopUseRight[0]);
        EXPECT_EQ(buy->textNote->color, normal);
    }
}

TEST_F(ShopTest, UpgradePricesDoubleFromFiveHundredAndStopAtTheCap) {
    // 500 x 2^level up to level 9, which gives 256000. Level 10 has no next level to sell, so its
    // price repeats the last one.
    const int expected[] = {500,   1000,  2000,   4000,   8000,  16000,
                            32000, 64000, 128000, 256000, 256000};
    UpgradesController* row = Row("Upgrade2")->GetComponent<UpgradesController>();
    for (int level = 0; level <= 10; ++level) {
        Modules::levelUpgradeMagnet = level;
        row->LoadDataNow();
        EXPECT_EQ(row->textCost->text, std::to_string(expected[level])) << level;
        EXPECT_FLOAT_EQ(row->progressBox->fillAmount, level / 10.0f);
    }
}

TEST_F(ShopTest, BuyingTheTenthLevelFillsTheBarKeepsTheCapPriceAndIsStored) {
    Modules::levelUpgradeCable = 9;
    UpgradesController* row = Row("Upgrade4")->GetComponent<UpgradesController>();
    row->LoadDataNow();
    // Exactly the price of the step from 9 to 10, so the coins end at 0 while the label keeps
    // 256000.
    Modules::totalCoin = 256000;
    Upgrade(4)->ButtonClick();
    EXPECT_EQ(Modules::levelUpgradeCable, 10);
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_FLOAT_EQ(row->progressBox->fillAmount, 1);
    EXPECT_EQ(row->textCost->text, "256000");
    Launch();
    EXPECT_EQ(Modules::levelUpgradeCable, 10);
    EXPECT_EQ(Modules::totalCoin, 0);
}

TEST_F(ShopTest, AtTheTopLevelTooFewCoinsIsToldBeforeTheLevel) {
    Modules::levelUpgradeRocket = 10;
    Row("Upgrade0")->GetComponent<UpgradesController>()->LoadDataNow();
    ButtonUpgradesItem* buy = Upgrade(0);
    // The price shown at level 10 is still 256000. With 255999, one coin short, both reasons hold
    // and the coins are named; with 300000 only the level is left to refuse.
    for (const auto& [coins, reason] : {std::pair{255999, &AllLanguages::shopNotEnough},
                                        std::pair{300000, &AllLanguages::shopMaxLevel}}) {
        Modules::totalCoin = coins;
        buy->ButtonClick();
        EXPECT_EQ(buy->textNote->text, (*reason)[0]);
        EXPECT_TRUE(buy->textNote->gameObject()->activeSelf());
        EXPECT_FALSE(buy->progressBox->activeSelf());  // the reason stands in the bar's place
        EXPECT_EQ(Modules::totalCoin, coins);
        EXPECT_EQ(Modules::levelUpgradeRocket, 10);
        RunFor(1.05);
        EXPECT_TRUE(buy->progressBox->activeSelf());
        EXPECT_FALSE(buy->textNote->gameObject()->activeSelf());
    }
}

TEST_F(ShopTest, RowsOpenOverTenStepsOneAtATimeAndALowPressPullsTheListUp) {
    auto opener = [this](const char* row) {
        return Modules::GetChildObject(Row(row), "ButDown")->GetComponent<ButtonDownItem>();
    };
    auto height = [this](const char* row) {
        return Row(row)->GetComponent<LayoutElement>()->preferredHeight;
    };
    ButtonDownItem* first = opener("Item2");
    ButtonDownItem* second = opener("Item4");
    const float closed = first->minHeightItem, open = first->maxHeightItem;

    // The height of the pointer decides whether opening a row also scrolls the list, so it is
    // placed before the press, with a frame to take it in.
    input->QueuePointer(PointerEvent::Move, {240, 700});  // high on the screen: no pull
    Frames(1);
    first->ButtonClick();
    // Five of the ten steps, one a frame: the row stands halfway between closed and open.
    Frames(5);
    EXPECT_FLOAT_EQ(height("Item2"), closed + (open - closed) * 0.5f);
    Frames(5);
    EXPECT_FLOAT_EQ(height("Item2"), open);
    EXPECT_TRUE(first->statusOpen);

    auto* content = first->objParent.get();
    // Kept after the first row has opened, so the difference below belongs to the second press
    // alone: the list moves by the height a row gains, open - closed.
    const float before = content->anchoredPosition.y;
    input->QueuePointer(PointerEvent::Move, {240, 40});
    Frames(1);
    second->ButtonClick();
    RunFor(0.3);
    EXPECT_TRUE(second->statusOpen);
    EXPECT_FALSE(first->statusOpen);
    EXPECT_FLOAT_EQ(height("Item2"), closed);
    EXPECT_FLOAT_EQ(height("Item4"), open);
    EXPECT_NEAR(content->anchoredPosition.y - before, open - closed, 0.01f);

    second->ButtonClick();
    RunFor(0.3);
    EXPECT_FLOAT_EQ(height("Item4"), closed);
}

TEST_F(ShopTest, ABoughtBoxIsOpenedAtOnceAndItsPageComesBackToTheShop) {
    // The fixture makes only a container with a camera and a canvas for this page, and the
    // purchase goes straight to it, so its content has to be built first.
    ASSERT_NE(BuildMysteryBoxPage(*ctx), nullptr);
    const int price = Price(3);
    Modules::totalCoin = price + 50;
    Buy(3)->ButtonClick();
    EXPECT_EQ(Modules::totalCoin, 50);
    EXPECT_EQ(Modules::nextPageOpenBox, "ShopItems");
    EXPECT_FALSE(Modules::containShopItem->activeSelf());
    ASSERT_TRUE(Modules::containOpenBox->activeSelf());
    Frames(1);
    auto* box = Modules::GetChildObject(Modules::containOpenBox, "MainCamera")
                    ->GetComponent<PageOpenMysteryBox>();
    box->TapScene();
    RunFor(1.1);
    EXPECT_TRUE(box->openDone);
    EXPECT_EQ(Modules::totalMysteryBox, 0);  // a bought box is not counted
    box->TapScene();
    EXPECT_TRUE(Modules::containShopItem->activeSelf());
    EXPECT_FALSE(Modules::containOpenBox->activeSelf());
    // Compared with the present total rather than 50, as the box may have paid coins.
    EXPECT_EQ(shop->textCoin->text, std::to_string(Modules::totalCoin));
}

TEST(ShopCatalogueTest, TheShippedTablesLoadAndABadFileNamesItsEntry) {
    ShopCatalogue shipped;
    std::string error;
    ASSERT_TRUE(LoadShopCatalogue(ShopCataloguePath(), shipped, error)) << error;
    EXPECT_GT(shipped.priceMysteryBox, 0);

    const std::string path = std::filesystem::temp_directory_path() / "qv-shop-bad.json";
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the load. One load has to name three mistakes: the negative price in the second entry, index
    // 1, the absence of item code 3, and the empty reward list, which lacks kind 0.
    std::ofstream(path) << R"({"singleUse": [{"code": 2, "price": 1000}, {"code": 4, "price": -5}],
        "mysteryBox": [], "freeRewards": {"keysCooldownSeconds": 60, "hoverboardsCooldownSeconds": 60}})";
    ShopCatalogue bad;
    EXPECT_FALSE(LoadShopCatalogue(path, bad, error));
    EXPECT_NE(error.find(path), std::string::npos);
    EXPECT_NE(error.find("singleUse[1]"), std::string::npos) << error;
    EXPECT_NE(error.find("item code 3"), std::string::npos) << error;
    EXPECT_NE(error.find("reward kind 0"), std::string::npos) << error;
    // Opening the stream again empties the file, so only the broken text is left.
    std::ofstream(path) << "{ not json";
    EXPECT_FALSE(LoadShopCatalogue(path, bad, error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace qv
