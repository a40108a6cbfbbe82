// The free keys and free hoverboards: the cooldown on the device clock (set
// and moved by the tests, backwards too), the claim through a rewarded video,
// and what the reward pays.
#include "engine/platform/Clock.h"
#include "game/localization/AllLanguages.h"
#include "game/services/ADSController.h"
#include "game/shop/ShopFixture.h"
#include "game/ui/CooldownKey.h"
#include "game/ui/CooldownSkis.h"

namespace qv {
namespace {

// Drives the two cooldown dialogs and the reward payment without a scene: SetUp saves a start time
// for each reward, adds an ad controller and puts both dialogs together by hand. A test moves the
// device clock, then refreshes the dialog by calling UpdateTime, by opening it again or by
// stepping the world. A press after the cooldown puts the reward's name in
// Modules::itemBonusViewAds, restarts the cooldown and loads a video; RewardKeysSkis pays by that
// name.
class FreeRewardsTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // As the first launch does: both rewards count down from now.
        Modules::SaveNewDateTime("GetKey");
        Modules::SaveNewDateTime("GetSkis");
        // PlayVideo counts on these two times: its search of 200 frames, 4 s, covers the 0.5 s
        // load, and its 3.2 s outlast the 3 s video.
        houseads::HouseAds::settings().loadSeconds = 0.5;
        houseads::HouseAds::settings().videoSeconds = 3;
        ads = world->CreateObject("ADSController")->AddComponent<ADSController>();
        keys = Dialog<CooldownKey>("GetKeysBox");
        skis = Dialog<CooldownSkis>("GetSkisBox");
        Frames(1);
    }
    template <class T>
    T* Dialog(const std::string& name) {
        GameObject* box = world->CreateObject(name);
        auto* dialog = box->AddComponent<T>();
        dialog->messageBox = box;
        dialog->runProgress =
            world->CreateObject("RunProgress", &box->transform())->AddComponent<UIImage>();
        for (Ref<Text>* label : {&dialog->textTitle, &dialog->textInfo, &dialog->textStatus})
            *label = world->CreateObject("Label", &box->transform())->AddComponent<Text>();
        dialog->textNumMenu = world->CreateObject("Menu")->AddComponent<Text>();
        return dialog;
    }
    static void Open(CooldownKeySkis* dialog) {
        dialog->messageBox->SetActive(true);
        dialog->ShowMessageBox();
    }
    static float Progress(CooldownKeySkis* d) { return d->runProgress->fillAmount; }
    static const std::string& Status(CooldownKeySkis* d) { return d->textStatus->text; }
    // The rewarded video from the press to its end, watched or skipped.
    void PlayVideo(bool watch) {
        ASSERT_TRUE(RunUntilShowing());
        if (!watch) {
            houseads::HouseAds::Skip();
        } else {
            RunFor(3.2);
            houseads::HouseAds::Close();
        }
        Frames(2);
    }
    bool RunUntilShowing() {
        for (int i = 0; i < 200; ++i) {
            if (houseads::HouseAds::screen().showing == houseads::Showing::video) return true;
            Frames(1);
        }
        return false;
    }

    ADSController* ads = nullptr;
    CooldownKey* keys = nullptr;
    CooldownSkis* skis = nullptr;
};

TEST_F(FreeRewardsTest, TheFirstOpeningWaitsAndThePressWaitsForTheCooldown) {
    Open(keys);
    EXPECT_EQ(keys->textTitle->text, AllLanguages::menuGetKeys[0]);
    EXPECT_EQ(Status(keys), AllLanguages::menuPleaseWait[0]);
    EXPECT_FLOAT_EQ(Progress(keys), 0);
    keys->ButtonViewAdsClick();
    EXPECT_EQ(houseads::HouseAds::loadsStarted(), 0);

    // Moving the clock does not refresh the dialog by itself. It learns of the 15 s from its own
    // repeating update, so the world has to run for a little over a second.
    Clock::Advance(15);
    RunFor(1.05);  // the next second's refresh
    EXPECT_TRUE(keys->allowClick);
    EXPECT_EQ(Status(keys), AllLanguages::menuClickView[0]);
    keys->ButtonViewAdsClick();
    EXPECT_EQ(houseads::HouseAds::loadsStarted(), 1);
    EXPECT_EQ(Modules::itemBonusViewAds, "Key");
    EXPECT_NEAR(keys->ElapsedSeconds(), 0, 1);  // the cooldown restarts at the press
}

TEST_F(FreeRewardsTest, AClaimAtSecondTwentyShowsAThirdFiveSecondsLater) {
    Open(skis);
    Clock::Advance(20);
    skis->UpdateTime();
    skis->ButtonViewAdsClick();
    skis->ButtonCloseClick();
    // These 5 s pass while the dialog is closed, so the bar must come from the saved time of the
    // press: 5 / 15 is a third. Counted from the first start it would be 25 s, a full bar.
    Clock::Advance(5);
    Open(skis);
    EXPECT_NEAR(Progress(skis), 1.0f / 3.0f, 1e-4f);
    EXPECT_FALSE(skis->allowClick);
}

TEST_F(FreeRewardsTest, AClockSetBackAnHourEmptiesTheKeysAndClosesTheDialog) {
    Modules::totalKey = 7;
    // Stores the 7 first, so that the zero read after Launch shows the emptied count was saved
    // too.
    Modules::SaveKey();
    Open(keys);
    Clock::Advance(20);
    keys->UpdateTime();
    keys->ButtonViewAdsClick();
    // The press has just saved the present time, so an hour back makes the elapsed time about
    // -3600 s, and the next opening takes the keys away.
    Clock::Advance(-3600);
    Open(keys);
    EXPECT_EQ(Modules::totalKey, 0);
    EXPECT_EQ(keys->textNumMenu->text, "0");
    EXPECT_FALSE(keys->messageBox->activeSelf());
    EXPECT_FALSE(keys->IsInvoking("UpdateTime"));
    EXPECT_NEAR(keys->ElapsedSeconds(), 0, 1);  // counted again from now
    Launch();
    EXPECT_EQ(Modules::totalKey, 0);
}

TEST_F(FreeRewardsTest, TheRewardPaysOneKeyOrOneOrTwoBoardsUpToTheCap) {
    bool paid[3] = {};
    // The boards must not meet their cap inside the loop: 60 rounds pay up to 120 of them, and
    // each round still has to gain one or two. The gain is also the index into paid.
    for (int i = 0; i < 60; ++i) {
        Modules::itemBonusViewAds = "Key";
        const int key = Modules::totalKey;
        Modules::RewardKeysSkis();
        EXPECT_EQ(Modules::totalKey - key, 1);
        Modules::itemBonusViewAds = "Skis";
        const int board = Modules::totalSkis;
        Modules::RewardKeysSkis();
        const int gained = Modules::totalSkis - board;
        ASSERT_TRUE(gained == 1 || gained == 2) << gained;
        paid[gained] = true;
    }
    EXPECT_TRUE(paid[1] && paid[2]);
    // itemBonusViewAds still names the boards from the last round, so this is a board payment that
    // finds no room.
    Modules::totalSkis = Modules::maxHoverboard;
    Modules::RewardKeysSkis();
    EXPECT_EQ(Modules::totalSkis, Modules::maxHoverboard);
    Modules::itemBonusViewAds = "DoubleCoins";
    const int before = Modules::totalKey + Modules::totalSkis;
    Modules::RewardKeysSkis();
    EXPECT_EQ(Modules::totalKey + Modules::totalSkis, before);
}

TEST_F(FreeRewardsTest, AWatchedVideoPaysAndASkippedOneDoesNotButBothRestartTheCooldown) {
    Modules::totalKey = 0;
    Open(keys);
    Clock::Advance(16);
    keys->UpdateTime();
    keys->ButtonViewAdsClick();
    PlayVideo(false);
    EXPECT_EQ(Modules::totalKey, 0);
    // The skip paid nothing, but the press had already saved a new start, so the 16 s moved before
    // it no longer count.
    keys->UpdateTime();
    EXPECT_FALSE(keys->allowClick);

    Clock::Advance(16);
    keys->UpdateTime();
    keys->ButtonViewAdsClick();
    PlayVideo(true);
    EXPECT_EQ(Modules::totalKey, 1);
}

}  // namespace
}  // namespace qv
