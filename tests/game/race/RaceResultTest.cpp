// The race result: the first result only, the milestone bonuses of wins with
// their saved counts, and the result text effect.
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Preferences.h"
#include "game/localization/AllLanguages.h"
#include "game/race/RaceFixture.h"

namespace qv {
namespace {

class RaceResultTest : public RaceFixture {};

// Milestones lie at 3, 10 and 30 wins and pay 1000, 5000 and 10000; bonusWin saves how many are
// paid. From 9 wins with none paid, the tenth pays 1000 + 5000 = 6000, but with one paid only
// 5000. The total stops rising at 100, and a saved 150 is left as it is.
TEST_F(RaceResultTest, WinMilestonesPayOnceAndLateOnesPayWhatWasSkipped) {
    struct Case {
        int totalWin, bonusWin;                // saved before the win
        int coins, bonusWinAfter, totalAfter;  // after it
        const char* times;                     // in the title, "" for none
    } cases[] = {
        {1, 0, 0, 0, 2, ""},         {2, 0, 1000, 1, 3, "3"},     {3, 1, 0, 1, 4, ""},
        {9, 0, 6000, 2, 10, "10"},   {9, 1, 5000, 2, 10, "10"},   {10, 2, 0, 2, 11, ""},
        {29, 0, 16000, 3, 30, "30"}, {29, 1, 15000, 3, 30, "30"}, {29, 2, 10000, 3, 30, "30"},
        {30, 3, 0, 3, 31, ""},       {99, 3, 0, 3, 100, ""},      {100, 3, 0, 3, 100, ""},
        {150, 0, 0, 0, 150, ""},
    };
    // The expected titles are spelled out in English, so the language is fixed.
    Modules::indexLanguage = 0;
    for (const Case& c : cases) {
        Modules::totalWin = c.totalWin;
        Modules::bonusWin = c.bonusWin;
        Modules::winNow = 0;
        // Without the reset only the first row would count, since a race accepts a single result.
        effect->ResetView();
        effect->StartView(true);
        const std::string where = std::to_string(c.totalWin) + "/" + std::to_string(c.bonusWin);
        EXPECT_EQ(effect->bonusCoins, c.coins) << where;
        EXPECT_EQ(Modules::bonusWin, c.bonusWinAfter) << where;
        EXPECT_EQ(Modules::totalWin, c.totalAfter) << where;
        EXPECT_EQ(Modules::winNow, 1) << where;
        // An empty string's first character is its terminator, which is zero and so selects the
        // empty title.
        const std::string title = *c.times ? "WIN " + std::string(c.times) + " TIMES" : "";
        EXPECT_EQ(effect->stringTitle, title) << where;
    }
}

// A quit at any moment after the win (the panel's animation, the result screen)
// finds the milestone's coins on disk with its "paid" mark, never the mark alone.
TEST_F(RaceResultTest, AMilestoneSavesItsCoinsWithItsPaidMark) {
    char pattern[] = "/tmp/qv-race-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    std::ofstream(dir + "/device-id") << "c0ffe000000000000000000000000002\n";
    std::string error;
    ASSERT_TRUE(::qv::Device::Init(dir, error)) << error;
    Preferences running;
    ASSERT_TRUE(running.Open(dir + "/prefs.txt"));
    PlayerPrefs::SetCurrent(&running);
    Modules::InitDefaults();
    Modules::LoadDataSave();  // a launch on this device: the guard's key follows it
    Modules::totalWin = 2;
    Modules::bonusWin = 0;
    Modules::totalCoin = 40;
    Modules::SaveCoin();
    Modules::SaveBonusWinFirst();

    effect->ResetView();
    effect->StartView(true);
    for (int frame = 0; frame < 3; ++frame, Frame()) {
        // What a killed game leaves: the file as it is now, read by a fresh launch.
        Preferences disk;
        ASSERT_TRUE(disk.Open(dir + "/prefs.txt"));
        PlayerPrefs::SetCurrent(&disk);
        Modules::InitDefaults();
        Modules::LoadDataSave();
        EXPECT_EQ(Modules::totalCoin, 1040) << frame;
        EXPECT_EQ(Modules::bonusWin, 1) << frame;
        EXPECT_EQ(Modules::totalWin, 3) << frame;
        PlayerPrefs::SetCurrent(&running);
    }
    PlayerPrefs::SetCurrent(nullptr);
    std::filesystem::remove_all(dir);
}

TEST_F(RaceResultTest, OnlyTheFirstResultOfARaceCounts) {
    effect->ResetView();
    effect->StartView(false);
    // Arrives after the loss and must change neither the counts, mesWin nor the text.
    effect->StartView(true);
    EXPECT_EQ(Modules::loseNow, 1);
    EXPECT_EQ(Modules::winNow, 0);
    EXPECT_FALSE(effect->mesWin);
    EXPECT_EQ(effect->textMessage->text, "YOU\nLOSE");
    effect->ResetView();  // the next race
    effect->StartView(true);
    EXPECT_EQ(Modules::winNow, 1);
}

class WinLoseTextTest : public RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        GameObject* panel = w.CreateObject("PanelTextEffectWinLose");
        // Takes the place of child 0, so that Texts becomes child 1.
        w.CreateObject("Back", &panel->transform());
        GameObject* texts = w.CreateObject("Texts", &panel->transform());  // child 1
        // The order gives the roles: result, milestone title, then bonus.
        for (const char* n : {"A", "B", "C"})
            labels.push_back(w.CreateObject(n, &texts->transform())->AddComponent<Text>());
        panel->SetActive(false);
        Modules::panelTextEffectWinLose = panel;
    }
    std::vector<Text*> labels;
};

TEST_F(WinLoseTextTest, ALossShowsNoBonusAndAWinWithATitlePaysIt) {
    Modules::indexLanguage = 0;
    Modules::totalCoin = 50;
    Modules::ShowMessageWinLose(1, "", 0);
    EXPECT_TRUE(Modules::panelTextEffectWinLose->activeSelf());
    EXPECT_EQ(labels[0]->text, std::string(AllLanguages::playYouLose[0]));
    EXPECT_FALSE(labels[1]->gameObject()->activeSelf());
    EXPECT_FALSE(labels[2]->gameObject()->activeSelf());
    EXPECT_EQ(Modules::totalCoin, 50);

    Modules::ShowMessageWinLose(0, "WIN 3 TIMES", 1000);
    EXPECT_EQ(labels[0]->text, std::string(AllLanguages::playYouWin[0]));
    EXPECT_TRUE(labels[1]->gameObject()->activeSelf());
    EXPECT_EQ(labels[1]->text, "WIN 3 TIMES");
    EXPECT_EQ(labels[2]->text, "+1000 " + std::string(AllLanguages::playCoins[0]));
    EXPECT_EQ(Modules::totalCoin, 50);  // shown only: the win paid it with its milestone

    Modules::ShowMessageWinLose(0, "", 1000);  // no title: no bonus line
    EXPECT_FALSE(labels[1]->gameObject()->activeSelf());
}

}  // namespace
}  // namespace qv
