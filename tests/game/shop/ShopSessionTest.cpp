// The shop, the character page, the mystery box, the free keys and the
// interstitials on the real main scene, driven by taps as a player would. Set
// QV_SHOP_SHOTS to a directory (under a display) to keep screenshots.
#include <cstdlib>

#include "content/ui/ShopCatalogue.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "game/effects/ChangeImageClick.h"
#include "game/hero/SkisController.h"
#include "game/localization/AllLanguages.h"
#include "game/run/RunFixture.h"
#include "game/services/HouseAds.h"
#include "game/ui/CooldownKey.h"
#include "game/ui/PageConstructHero.h"
#include "game/ui/PageOpenMysteryBox.h"

namespace qv {
namespace {

// Plays whole visits to the shop pages on the main scene: a test launches the game, sets the
// coins, keys or scores it needs in Modules, then taps buttons found by name and checks the totals
// and what the pages show. TapChild steps one frame after its tap, and the RunFor waits give
// pages, rows and timed states the time to settle before the next check. What one page buys,
// another page shows, so the steps inside a test depend on their order. The advertising state is
// global and is reset around each test.
class ShopSessionTest : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        houseads::HouseAds::Reset();
    }
    void TearDown() override {
        RunFixture::TearDown();
        houseads::HouseAds::Reset();
    }
    void LaunchForShots() {
        const char* dir = std::getenv("QV_SHOP_SHOTS");
        // Needs both a directory and a display. Otherwise shots_ is empty, Launch gets false and
        // Shot does nothing.
        shots_ = dir && *dir && std::getenv("DISPLAY") ? dir : "";
        Launch(!shots_.empty());
        Modules::gameGuide = "NO";
        Modules::bonusFirst = 1;
    }
    void Shot(const std::string& name) {
        if (shots_.empty()) return;
        // This frame makes a session with pictures one frame longer per shot than a plain one, so
        // timings around a Shot need that much slack.
        Frames(1);
        EXPECT_TRUE(host_->SaveScreenshot(shots_ + "/" + name + ".png")) << name;
    }
    void TapChild(GameObject* parent, const char* name) {
        GameObject* target = Child(parent, name);
        ASSERT_NE(target, nullptr) << name;
        TapObject(target);
        Frames(1);
    }
    // The thumbnail of a code in a strip of the character page.
    GameObject* Thumb(const Ref<GameObject>& content, const std::string& code) {
        if (!content) return nullptr;
        // A destroyed thumbnail can still be among the children with the same code, so it is
        // passed over; the tap has to go to the live one.
        for (Transform* t : content->transform().children())
            if (auto* look = t->gameObject()->GetComponent<ChangeImageClick>();
                look && look->codeObject == code && !t->gameObject()->isDestroyed())
                return t->gameObject();
        return nullptr;
    }
    GameObject* AdsCanvas() { return world().Find("CanvasAds"); }
    PageConstructHero* HeroPage() {
        GameObject* cam = Child(Modules::containHeroConstruct, "MainCamera");
        return cam ? cam->GetComponent<PageConstructHero>() : nullptr;
    }
    // A run that ends at once, declined on the save-me dialog.
    void RunAndEnd() {
        StartRun();
        // A score of 10 is a new best unless totalScore is already higher, and a new best would
        // end the run on another page.
        Modules::scorePlayer = 10;
        Crash();
        Tap({240, 90});  // outside the save-me card
        Frames(2);
    }

    std::string shots_;
};

TEST_F(ShopSessionTest, AnUpgradeIsBoughtByTapsAndARowOpensToItsDescription) {
    LaunchForShots();
    Modules::totalCoin = 5000;
    TapChild(Modules::containMainGame, "ButtonShop");
    RunFor(0.5);
    ASSERT_TRUE(Shown(Modules::containShopItem));
    EXPECT_FALSE(Shown(Modules::containMainGame));
    Shot("shop");

    TapChild(Modules::containShopItem, "TabUpgrades");
    RunFor(0.3);
    GameObject* jetpack = Child(Modules::containShopItem, "Upgrade0");
    ASSERT_NE(jetpack, nullptr);
    TapChild(jetpack, "ButtonBuy");
    // The first jetpack level costs 500, so 4500 of the 5000 are left, and the label moves on to
    // the second level's 1000.
    EXPECT_EQ(Modules::levelUpgradeRocket, 1);
    EXPECT_EQ(Modules::totalCoin, 4500);
    EXPECT_EQ(Child(jetpack, "TextCost")->GetComponent<Text>()->text, "1000");

    GameObject* magnet = Child(Modules::containShopItem, "Upgrade2");
    TapChild(magnet, "ButDown");
    RunFor(0.4);
    EXPECT_FLOAT_EQ(magnet->GetComponent<LayoutElement>()->preferredHeight, 164);
    Shot("shop-upgrades");

    TapChild(Modules::containShopItem, "ButtonHome");
    EXPECT_TRUE(Shown(Modules::containMainGame));
    EXPECT_FALSE(Shown(Modules::containShopItem));
}

TEST_F(ShopSessionTest, ACharacterAndABoardBoughtOnTheirPageRunFromTheMainPage) {
    LaunchForShots();
    Modules::totalCoin = 40000;
    TapChild(Modules::containMainGame, "ButtonHero");
    RunFor(0.5);
    PageConstructHero* page = HeroPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Shown(Modules::containHeroConstruct));
    Shot("characters");

    GameObject* fourth = Thumb(page->contentHero, "004");
    ASSERT_NE(fourth, nullptr);
    TapObject(fourth);
    EXPECT_EQ(page->codeHeroChoose, "004");
    ASSERT_TRUE(page->heroChooseShow);
    // Read from the character itself, so the checks on the label and the coins follow a change of
    // its price.
    const float cost = page->heroChooseShow->GetComponent<HeroController>()->costHero;
    EXPECT_EQ(page->textValueHero->text, std::to_string(static_cast<int>(cost)));
    RunFor(0.3);
    Shot("characters-004");
    TapChild(page->panelBuyHero, "ButtonPrice");
    EXPECT_EQ(Modules::codeHeroUse, "004");
    EXPECT_EQ(Modules::totalCoin, 40000 - static_cast<int>(cost));
    EXPECT_EQ(page->textValueHero->text, AllLanguages::heroSelected[0]);

    TapChild(Modules::containHeroConstruct, "TabHoverboard");
    RunFor(0.5);
    GameObject* third = Thumb(page->contentSkis, "003");
    ASSERT_NE(third, nullptr);
    TapObject(third);
    RunFor(0.3);
    Shot("boards");
    // The board is shown under the character viewed last.
    EXPECT_EQ(page->heroChooseShow->GetComponent<HeroController>()->idHero, "004");
    EXPECT_NE(Child(page->heroChooseShow, "Skis"), nullptr);
    TapChild(page->panelBuySkis, "ButtonPrice");
    EXPECT_EQ(Modules::codeSkisUse, "003");

    TapChild(Modules::containHeroConstruct, "ButtonHome");
    RunFor(0.3);
    ASSERT_TRUE(Shown(Modules::containMainGame));
    ASSERT_TRUE(Modules::mainCharacter);
    // Here the choices are seen at work: the main page must carry a character and a board that
    // match the codes bought on the other page.
    HeroController* hero = Modules::mainCharacter->GetComponent<HeroController>();
    EXPECT_EQ(hero->idHero, "004");
    ASSERT_TRUE(hero->mySkis);
    EXPECT_EQ(hero->mySkis->GetComponent<SkisController>()->idSkis, "003");
    Shot("menu-new-hero");

    // A character on sale shows the badge and the lowered price of the shop's tables.
    TapChild(Modules::containMainGame, "ButtonHero");
    RunFor(0.5);
    GameObject* sale = Thumb(page->contentHero, "005");
    ASSERT_NE(sale, nullptr);
    // Entry 4 is the fifth, the scroll position that belongs to 005. The strip is moved there
    // directly, and two frames run before the tap so that the thumbnail has taken its new place.
    page->contentHero->GetComponent<RectTransform>()->anchoredPosition = {page->valueScrollHero[4],
                                                                          0};
    Frames(2);
    TapObject(sale);
    EXPECT_EQ(page->textValueHero->text, "24000");
    EXPECT_EQ(page->iconHeroSale->color.a, 1);
    RunFor(0.3);
    Shot("characters-sale");
}

TEST_F(ShopSessionTest, AFreeKeyIsPaidForAWatchedVideoOnceTheCooldownHasPassed) {
    LaunchForShots();
    const int before = Modules::totalKey;
    // Taken from the shop's table plus a second, so the cooldown is over whatever length the table
    // gives.
    Clock::Advance(CurrentShopCatalogue().keysCooldownSeconds + 1.0);
    GameObject* keys = Child(Modules::containMainGame, "TotalKeys");
    TapChild(keys, "GetFree");
    // Over a second, so the open dialog gets a refresh and can offer the video.
    RunFor(1.2);
    GameObject* box = Page()->getKeysBox;
    ASSERT_TRUE(Shown(box));
    EXPECT_EQ(Child(box, "ButtonViewAds")->GetComponentInChildren<Text>()->text,
              AllLanguages::menuClickView[0]);
    Shot("free-keys");

    TapChild(box, "ButtonViewAds");
    ASSERT_TRUE(RunUntil(
        [] { return houseads::HouseAds::screen().showing == houseads::Showing::video; }, 5));
    RunFor(2);
    Shot("video");
    ASSERT_TRUE(RunUntil([] { return houseads::HouseAds::screen().watched; }, 10));
    RunFor(0.2);
    Shot("video-watched");
    // The key is paid once the video has been watched to its end, before the close button is
    // pressed.
    EXPECT_EQ(Modules::totalKey, before + 1);
    TapChild(Child(AdsCanvas(), "RewardedVideo"), "ButtonClose");
    RunFor(0.2);
    EXPECT_EQ(houseads::HouseAds::screen().showing, houseads::Showing::none);
    // The cooldown restarted at the press: the dialog waits again.
    EXPECT_FALSE(box->GetComponent<CooldownKey>()->allowClick);
}

TEST_F(ShopSessionTest, TheSecondEndOfARunShowsAnInterstitialAndTheBoxesOpenAfterIt) {
    LaunchForShots();
    Modules::totalScore = 1e9f;  // no new best: the run ends on the box or the leaderboard page
    // The first end only brings the counter to 1 and shows no advertisement; the second shows one
    // and puts the counter back to 0.
    RunAndEnd();
    EXPECT_EQ(Modules::runTimeShowInterstitial, 1);
    EXPECT_EQ(houseads::HouseAds::screen().showing, houseads::Showing::none);
    ASSERT_TRUE(Shown(Modules::containAchievement));
    // Back on the main page, whose reset prepares the next interstitial.
    Modules::containAchievement->SetActive(false);
    Page()->ResetGame();
    RunFor(0.5);

    StartRun();
    // With boxes in hand the run ends on the box page instead of the achievements, and that page
    // is already active while the interstitial shows.
    Modules::totalMysteryBox = 2;
    Modules::scorePlayer = 10;
    Crash();
    Tap({240, 90});
    Frames(2);
    EXPECT_EQ(Modules::runTimeShowInterstitial, 0);
    ASSERT_EQ(houseads::HouseAds::screen().showing, houseads::Showing::interstitial);
    ASSERT_TRUE(Shown(Modules::containOpenBox));
    RunFor(0.5);
    Shot("interstitial");
    ASSERT_TRUE(RunUntil([] { return houseads::HouseAds::screen().canClose; }, 5));
    Frames(1);
    TapChild(Child(AdsCanvas(), "Interstitial"), "ButtonClose");
    EXPECT_EQ(houseads::HouseAds::screen().showing, houseads::Showing::none);

    RunFor(0.3);
    Shot("box");
    Tap({240, 420});
    RunFor(0.6);
    EXPECT_EQ(Modules::totalMysteryBox, 1);
    Shot("box-reward");
    Tap({240, 420});  // still inside the opening second: ignored
    RunFor(0.6);
    EXPECT_EQ(Modules::totalMysteryBox, 1);
    // The first box's opening second is over by now, 0.6 + 0.6 s after its tap. This tap sets out
    // the second box and the next one opens it, so the count falls to 0 only after both.
    Tap({240, 420});  // the next box
    Tap({240, 420});
    RunFor(1.1);
    EXPECT_EQ(Modules::totalMysteryBox, 0);
    Tap({240, 420});
    EXPECT_TRUE(Shown(Modules::containAchievement));
    EXPECT_FALSE(Shown(Modules::containOpenBox));
}

}  // namespace
}  // namespace qv
