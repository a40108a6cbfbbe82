/*
 * Takes the Modules hub through simulated launches and checks which values come back and which
 * keys get written. The hub is static, so a typical test sets fields, calls the matching save
 * methods and then Launch, which loads the fields again from the preferences. SetDevice, SetToday
 * and SetLanguage change the conditions that the next Launch meets. Guarded values are stored
 * twice, in clear under the key and enciphered under the key plus "mh"; if the two disagree, the
 * value reads as empty and loading falls back to a default.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/PlayerPrefs.h"
#include "game/localization/AllLanguages.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"
#include "game/state/StatePrefsFixture.h"

namespace qv {
namespace {

using M = Modules;

// Accepts the prefix followed by one to three digits: "Play7" and "Play042" pass, "Play" and
// "Play1234" do not.
bool IsRaceName(const std::string& name, const std::string& prefix) {
    if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) return false;
    std::string digits = name.substr(prefix.size());
    // Checking length and digits first means that stoi below can neither throw nor overflow.
    if (digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    return std::stoi(digits) <= 999;
}

// Gives an empty string when the key is missing or its enciphered twin does not match, so
// comparing the result with a value checks both copies.
std::string Guarded(const std::string& key) {
    return SaveLoadData::LoadData(key, true);
}

class ModulesSaveTest : public StatePrefsFixture {};

TEST_F(ModulesSaveTest, InitDefaultsGivesACleanHub) {
    // The fields start from other values, so the checks below show a real reset and not just
    // untouched statics.
    M::totalKey = 77;
    M::listHeroUnlock.push_back("003");
    M::statusGame = StatusGame::over;
    M::pitchCoin = 0.8f;
    M::InitDefaults();
    EXPECT_EQ(M::versionCode, 2);
    // These are the values before loading. A first launch replaces some of them: keys go from 10
    // to 0, head starts from 0 to 3.
    EXPECT_EQ(M::totalKey, 10);
    EXPECT_EQ(M::totalHeadStart, 0);
    EXPECT_EQ(M::statusGame, StatusGame::menu);
    // Pins the number behind the enumerator, which changes if a state is inserted before it.
    EXPECT_EQ(static_cast<int>(StatusGame::bonusEffect), 6);
    EXPECT_EQ(M::listHeroUnlock, std::vector<std::string>{"001"});
    EXPECT_FLOAT_EQ(M::pitchCoin, 0.95f);
    EXPECT_FLOAT_EQ(M::speedGame, 0.78f);
    EXPECT_EQ(M::nextPageOpenBox, "ShowAchievement");
    EXPECT_EQ(M::fbName, "Null");
    EXPECT_EQ(M::KTCScenes.x, 480);
    EXPECT_EQ(M::KTCScenes.y, 800);
    EXPECT_EQ(M::linkPost, "http://127.0.0.1:8470/PostScoreQV.php");
    // One address ends in a slash and the other does not; both have to give a single slash before
    // the path.
    M::SetServerAddresses("https://scores.example:9000", "https://links.example/");
    EXPECT_EQ(M::linkGetChallenge, "https://scores.example:9000/GetChallenge.php");
    EXPECT_EQ(M::linkChange, "https://links.example/Others/ChangeLink.php");
    EXPECT_EQ(M::linkIconGame, "https://links.example/Others/Icons/IconVelmora.png");
}

TEST_F(ModulesSaveTest, FirstLaunchTakesTheSavedDefaults) {
    Launch();
    EXPECT_FLOAT_EQ(M::totalScore, 100);
    EXPECT_EQ(M::totalCoin, 0);
    EXPECT_EQ(M::totalKey, 0);
    EXPECT_EQ(M::totalSkis, 5);
    EXPECT_EQ(M::totalHeadStart, 3);
    EXPECT_EQ(M::totalScoreBooster, 0);
    EXPECT_EQ(M::codeHeroUse, "001");
    EXPECT_EQ(M::codeSkisUse, "001");
    for (int level : {M::levelUpgradePower, M::levelUpgradeMagnet, M::levelUpgradeRocket,
                      M::levelUpgradeXPoint, M::levelUpgradeCable, M::levelUpgradeSkis})
        EXPECT_EQ(level, 0);
    EXPECT_EQ(M::listHeroUnlock, std::vector<std::string>{"001"});
    EXPECT_EQ(M::listSkisUnlock, std::vector<std::string>{"001"});
    EXPECT_EQ(M::bonusFacebook, "No");
    EXPECT_EQ(M::gameGuide, "YES");
    EXPECT_EQ(M::volumeBackground, 1);
    EXPECT_EQ(M::volumeAction, 1);
    EXPECT_EQ(M::valueSensitivity, 60);
    EXPECT_EQ(M::countryEnemy, 1);
    EXPECT_EQ(M::curvedWorld, 1);
    EXPECT_EQ(M::coinMaxInvite, 5000);
    EXPECT_EQ(M::indexLanguage, 0);
    // The placeholder name follows the language index, here 0.
    EXPECT_EQ(M::fbName, AllLanguages::topNoName[0]);
    // No day is stored yet, and that counts as a new day.
    EXPECT_TRUE(M::newMissions);
    EXPECT_TRUE(M::newChallenge);
    EXPECT_EQ(M::listCodeTerrain, "");
    EXPECT_FLOAT_EQ(M::pointRunTerrain, 0);
    EXPECT_EQ(M::bonusFirst + M::bonusWin + M::totalWin, 0);
    EXPECT_TRUE(IsRaceName(M::namePlayOnline, "Play")) << M::namePlayOnline;
    EXPECT_TRUE(IsRaceName(M::nameRoomOnline, "Room")) << M::nameRoomOnline;

    // Only the version, the day and the invite allowance are written at load.
    EXPECT_EQ(PlayerPrefs::GetInt("SaveVersionCode", 0), 2);
    // Day, month and year, without leading zeros.
    EXPECT_EQ(Guarded("SaveOldDay"), "7;3;2024");
    EXPECT_EQ(Guarded("SaveCheckInviteFB"), "5000");
    // Loading gives the same defaults whether or not these keys exist, so only HasKey can show
    // that nothing was written.
    for (const char* key : {"SaveCoin", "SaveKey", "SaveScore", "NetworkNamePlay",
                            "NetworkNameRoom", "SaveCheckLanguage", "SaveSetLanguage"})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}

// The default race names are drawn per install: two devices differ, and one device
// keeps its names from launch to launch (they are not saved until the player edits them).
TEST_F(ModulesSaveTest, DefaultRaceNamesDifferBetweenInstallsAndStayOnOne) {
    // The third launch returns to the first id after another device has been in between, so equal
    // names have to come from the id and not from the previous launch.
    std::vector<std::string> players, rooms;
    for (const char* id : {"c0ffe000000000000000000000000001", "9d41b07c2e5f48a1b3c6d7e8f9a0b1c2",
                           "c0ffe000000000000000000000000001"}) {
        SetDevice(id);
        Launch();
        players.push_back(M::namePlayOnline);
        rooms.push_back(M::nameRoomOnline);
    }
    EXPECT_NE(players[0], players[1]);
    EXPECT_NE(rooms[0], rooms[1]);
    EXPECT_EQ(players[0], players[2]);
    EXPECT_EQ(rooms[0], rooms[2]);
}

TEST_F(ModulesSaveTest, SecondLaunchOnTheSameDayIsNotANewDay) {
    Launch();
    M::coinMaxInvite = 1200;
    M::SaveCheckInviteFB();
    // The last second of the same date: what counts is the calendar day, not the hours since the
    // last launch.
    SetToday(2024, 3, 7, 23, 59, 59);
    Launch();
    EXPECT_FALSE(M::newMissions);
    EXPECT_FALSE(M::newChallenge);
    EXPECT_EQ(M::coinMaxInvite, 1200);
    EXPECT_EQ(PlayerPrefs::GetInt("SaveVersionCode", 0), 2);
    EXPECT_EQ(Guarded("SaveOldDay"), "7;3;2024");
    EXPECT_TRUE(IsRaceName(M::namePlayOnline, "Play"));
    // Even a second launch leaves the drawn name unsaved.
    EXPECT_FALSE(PlayerPrefs::HasKey("NetworkNamePlay"));
}

TEST_F(ModulesSaveTest, NewDayResetsTheInviteAllowance) {
    Launch();
    M::coinMaxInvite = 1200;
    M::SaveCheckInviteFB();
    // Same day and month of another year is another day.
    SetToday(2025, 3, 7);
    Launch();
    EXPECT_TRUE(M::newMissions);
    EXPECT_TRUE(M::newChallenge);
    EXPECT_EQ(M::coinMaxInvite, 5000);
    // The reset is also written back, so a later launch on the same day starts from 5000 and not
    // from the old 1200.
    EXPECT_EQ(Guarded("SaveCheckInviteFB"), "5000");
    EXPECT_EQ(Guarded("SaveOldDay"), "7;3;2025");
}

TEST_F(ModulesSaveTest, DeviceLanguageIsAdoptedOnce) {
    SetLanguage("Russian");
    Launch();
    EXPECT_EQ(M::indexLanguage, 1);
    // Adopting a language switches the check off and stores that, which is why the French device
    // below changes nothing.
    EXPECT_EQ(M::autoCheckLang, 0);
    EXPECT_EQ(Guarded("SaveCheckLanguage"), "0");
    EXPECT_EQ(Guarded("SaveSetLanguage"), "RU");
    EXPECT_EQ(M::fbName, AllLanguages::topNoName[1]);

    SetLanguage("French");
    Launch();
    EXPECT_EQ(M::indexLanguage, 1);

    // The player's own choice replaces the adopted language, although the device still reports
    // French.
    M::indexLanguage = 3;
    M::SaveSettingValue();
    Launch();
    EXPECT_EQ(M::indexLanguage, 3);
}

TEST_F(ModulesSaveTest, EnglishDeviceKeepsCheckingAndUsesTheStoredChoice) {
    Launch();
    EXPECT_EQ(M::indexLanguage, 0);
    // English adopts nothing, so the check stays on and the stored choice decides the language at
    // each launch.
    EXPECT_EQ(M::autoCheckLang, 1);
    M::indexLanguage = 2;
    M::SaveSettingValue();
    Launch();
    EXPECT_EQ(M::indexLanguage, 2);
    EXPECT_EQ(M::autoCheckLang, 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("SaveCheckLanguage"));

    // A stored code that is not in the list selects the first language.
    SaveLoadData::SaveData("SaveSetLanguage", "XX", true);
    Launch();
    EXPECT_EQ(M::indexLanguage, 0);
}

TEST_F(ModulesSaveTest, UnsupportedLanguageIsNeitherAdoptedNorRestored) {
    // With its entry switched off, Russian has to be refused both as the device language and,
    // further down, as a stored code.
    AllLanguages::listSupport[1] = false;
    SetLanguage("Russian");
    Launch();
    EXPECT_EQ(M::indexLanguage, 0);
    EXPECT_EQ(M::autoCheckLang, 1);
    SaveLoadData::SaveData("SaveSetLanguage", "RU", true);
    Launch();
    EXPECT_EQ(M::indexLanguage, 0);
    // The list is shared with the other tests, so the entry is put back. Failed EXPECT checks do
    // not leave the test early, so this line is still reached.
    AllLanguages::listSupport[1] = true;
}

TEST_F(ModulesSaveTest, AdoptingTheDeviceLanguageKeepsTheSavedSettings) {
    Launch();
    M::volumeBackground = 0;
    M::valueSensitivity = 85;
    M::curvedWorld = 0;
    M::SaveSettingValue();
    // Adoption writes to the preferences during loading. If it stored the settings before they
    // were read, defaults would replace the three values saved above.
    SetLanguage("Russian");
    Launch();
    EXPECT_EQ(M::indexLanguage, 1);
    EXPECT_EQ(M::volumeBackground, 0);
    EXPECT_EQ(M::valueSensitivity, 85);
    EXPECT_EQ(M::curvedWorld, 0);
    // Checks the stored copy as well, since the fields alone could be right while the file was
    // overwritten.
    EXPECT_EQ(Guarded("SaveSetVolumeBG"), "0");
}

TEST_F(ModulesSaveTest, TrackPointsAreStoredInThousandths) {
    Launch();
    struct Case {
        float value;
        const char* text;
    };
    // Values are multiplied by 1000 and rounded: 123.4567 gives 123456.7, stored as 123457.
    for (Case c : {Case{-2.5f, "-2500"}, Case{2.5f, "2500"}, Case{0.0f, "0"}, Case{-0.001f, "-1"},
                   Case{123.4567f, "123457"}}) {
        M::pointRunTerrain = c.value;
        M::pointHeroTerrain = c.value;
        M::SavePointRunTerrain();
        M::SavePointHeroTerrain();
        EXPECT_EQ(PlayerPrefs::GetString("SavePointRunTerrain", ""), c.text);
        Launch();
        // The expected value comes from the stored text, because anything finer than a thousandth
        // is lost: 123.4567 returns as 123.457.
        EXPECT_NEAR(M::pointRunTerrain, std::stof(c.text) / 1000.0f, 1e-6) << c.text;
        EXPECT_NEAR(M::pointHeroTerrain, std::stof(c.text) / 1000.0f, 1e-6) << c.text;
    }
    // Every minus sign is dropped before parsing.
    SaveLoadData::SaveData("SavePointRunTerrain", "--2500", true);
    Launch();
    // Two signs do not cancel out; the result is still negative.
    EXPECT_FLOAT_EQ(M::pointRunTerrain, -2.5f);
}

TEST_F(ModulesSaveTest, BestScoreIsRoundedHalfToEven) {
    Launch();  // the cipher key comes from the device at launch
    // A tie goes to the even neighbour: 100.5 gives 100 and 101.5 gives 102, while 2500.49 is no
    // tie and simply rounds down.
    for (auto [score, text] :
         {std::pair{100.5f, "100"}, std::pair{101.5f, "102"}, std::pair{2500.49f, "2500"}}) {
        M::totalScore = score;
        M::SaveScore();
        EXPECT_EQ(PlayerPrefs::GetString("SaveScore", ""), text);
    }
    Launch();
    EXPECT_FLOAT_EQ(M::totalScore, 2500);
}

TEST_F(ModulesSaveTest, RaceNamesLoseTheirSpaces) {
    Launch();
    SaveLoadData::SaveData("NetworkNamePlay", " Ann Lee ", true);
    SaveLoadData::SaveData("NetworkNameRoom", "   ", true);
    Launch();
    // Inner spaces go as well as outer ones. The room name consisted only of spaces, so nothing is
    // left and the default is used.
    EXPECT_EQ(M::namePlayOnline, "AnnLee");
    EXPECT_TRUE(IsRaceName(M::nameRoomOnline, "Room")) << M::nameRoomOnline;

    // A name with a character outside the cipher table fails the guard.
    M::namePlayOnline = "Zoë";
    // The enciphered copy leaves out the bytes of the accented letter, so it deciphers to "Zo" and
    // no longer matches the clear name.
    M::SaveNetworkNamePlay();
    Launch();
    EXPECT_TRUE(IsRaceName(M::namePlayOnline, "Play")) << M::namePlayOnline;
}

TEST_F(ModulesSaveTest, HandEditedOrForeignValuesReadAsDefaults) {
    Launch();
    M::totalCoin = 700;
    M::totalKey = 4;
    M::totalSkis = 9;
    M::SaveCoin();
    M::SaveKey();
    M::SaveSkis();
    // Two ways to break a pair: the coin's clear copy is changed, and the key's enciphered twin is
    // removed. The skis stay intact to show that each value is judged on its own.
    PlayerPrefs::SetString("SaveCoin", "99999");
    PlayerPrefs::DeleteKey("SaveKeymh");
    PlayerPrefs::Save();
    Launch();
    EXPECT_EQ(M::totalCoin, 0);
    EXPECT_EQ(M::totalKey, 0);
    EXPECT_EQ(M::totalSkis, 9);

    // The preference file moved to another device: every guarded value resets.
    SetDevice("fffff000000000000000000000000001");
    Launch();
    // The 9 skis were enciphered under the first device's key, so here they read as empty and the
    // default of 5 returns.
    EXPECT_EQ(M::totalSkis, 5);
}

TEST_F(ModulesSaveTest, CoinsEditedInThePreferenceFileReadAsZero) {
    Launch();
    M::totalCoin = 250;
    M::SaveCoin();
    OpenPrefs();
    std::string text;
    {
        std::ifstream in(prefsPath());
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string line = "s SaveCoin = 250\n";
    // Stops the test if the line is not there, because replace would throw on a position of npos.
    ASSERT_NE(text.find(line), std::string::npos) << text;
    text.replace(text.find(line), line.size(), "s SaveCoin = 99999\n");
    // The temporary stream closes at the end of the statement, so the edit is on disk before the
    // next launch.
    std::ofstream(prefsPath()) << text;
    Launch();
    // Only the clear copy was edited; the twin still holds 250.
    EXPECT_EQ(M::totalCoin, 0);
}

TEST_F(ModulesSaveTest, GarbagePreferenceFileStartsFromDefaults) {
    // The last line breaks off after a key name, so the file also ends in an incomplete entry.
    std::ofstream(prefsPath(), std::ios::binary) << "\x01\xff garbage = = \\\n s SaveCoin";
    Launch();
    EXPECT_EQ(M::totalCoin, 0);
    EXPECT_EQ(M::totalSkis, 5);
    EXPECT_EQ(M::totalHeadStart, 3);
    EXPECT_EQ(PlayerPrefs::GetInt("SaveVersionCode", 0), 2);

    // Values of the wrong kind read as missing.
    PlayerPrefs::SetInt("SaveSkis", 40);
    PlayerPrefs::SetInt("SaveSkismh", 40);
    PlayerPrefs::SetString("SaveVersionCode", "2");
    PlayerPrefs::Save();
    Launch();
    // Both copies hold 40, but as integers where text is expected, so the default of 5 is used.
    EXPECT_EQ(M::totalSkis, 5);
}

TEST_F(ModulesSaveTest, OtherVersionDropsOnlyTheTrackResume) {
    M::indexTypeTerrain = 2;
    M::indexRunTerrain = 14;
    M::pointRunTerrain = -30;
    M::pointHeroTerrain = 1.5f;
    M::listCodeTerrain = "A00;B01";
    M::totalCoin = 321;
    // No launch has set the cipher key yet, so it is given by hand. It has to equal the one the
    // launch below uses, or the coins would read as 0.
    SaveLoadData::khoaBiMat = "c0ffe";
    M::SaveIndexTypeTerrain();
    M::SaveIndexRunTerrain();
    M::SavePointRunTerrain();
    M::SavePointHeroTerrain();
    M::SaveCodeRunTerrain();
    M::SaveCoin();
    // Marks the saved data as coming from version 1, while the hub is at 2.
    PlayerPrefs::SetInt("SaveVersionCode", 1);
    Launch();
    EXPECT_EQ(M::indexTypeTerrain, 0);
    EXPECT_EQ(M::indexRunTerrain, 0);
    EXPECT_FLOAT_EQ(M::pointRunTerrain, 0);
    EXPECT_EQ(M::listCodeTerrain, "");
    // The stored resume data is removed, not just skipped for this launch.
    EXPECT_FALSE(PlayerPrefs::HasKey("SaveCodeRunTerrainmh"));
    // The hero's point is not part of what is dropped, although it is saved along with the track
    // values.
    EXPECT_FLOAT_EQ(M::pointHeroTerrain, 1.5f);
    EXPECT_EQ(M::totalCoin, 321);
    EXPECT_EQ(PlayerPrefs::GetInt("SaveVersionCode", 0), 2);
}

TEST_F(ModulesSaveTest, EveryFormRoundTrips) {
    Launch();
    M::listHeroUnlock = {"001", "004", "007"};
    M::listSkisUnlock = {"001", "002"};
    M::codeHeroUse = "004";
    M::gameGuide = "NO";
    // Semicolons, dashes and commas inside a value have to survive both the storing and the
    // cipher.
    M::dataMissionsUse = "12;2024-03-07;2;40;0;500";
    M::dataChallengeOld = "3;x;RUNNER;1;2,5";
    M::bonusFirst = 1;
    M::bonusWin = 3;
    M::totalWin = 12;
    M::levelUpgradeMagnet = 10;
    M::clickRate = 1;
    M::reducedEffect = 2;
    M::SaveListHeroUnlock();
    M::SaveListSkisUnlock();
    M::SaveBodyHero();
    M::SaveGameGuide();
    M::SaveDataMissions();
    M::SaveDataChallengeOld();
    // Stores bonusFirst, bonusWin and totalWin together under one key, here 1, 3 and 12.
    M::SaveBonusWinFirst();
    M::SaveLevelMagnet();
    M::SaveRateGame();
    M::SaveSettingValue();
    Launch();
    EXPECT_EQ(M::listHeroUnlock, (std::vector<std::string>{"001", "004", "007"}));
    EXPECT_EQ(M::listSkisUnlock, (std::vector<std::string>{"001", "002"}));
    EXPECT_EQ(M::codeHeroUse, "004");
    EXPECT_EQ(M::gameGuide, "NO");
    EXPECT_EQ(M::dataMissionsUse, "12;2024-03-07;2;40;0;500");
    EXPECT_EQ(M::dataChallengeOld, "3;x;RUNNER;1;2,5");
    EXPECT_EQ(M::bonusFirst, 1);
    EXPECT_EQ(M::bonusWin, 3);
    EXPECT_EQ(M::totalWin, 12);
    EXPECT_EQ(M::levelUpgradeMagnet, 10);
    EXPECT_EQ(M::clickRate, 1);
    EXPECT_EQ(M::reducedEffect, 2);
    // Saved by nobody here, so it keeps its default; a mix-up with reducedEffect would show as 2.
    EXPECT_EQ(M::skyEffect, 0);

    // A short triple reads its missing parts as 0.
    SaveLoadData::SaveData("SaveBonusWinFirst", "5", true);
    Launch();
    EXPECT_EQ(M::bonusFirst, 5);
    EXPECT_EQ(M::bonusWin, 0);
    EXPECT_EQ(M::totalWin, 0);
}

TEST_F(ModulesSaveTest, StoredMomentsReadBackAndUnsavedOnesReadAsNow) {
    SetToday(2024, 3, 7, 8, 30, 15);
    // Nothing is stored under this name yet, so the current time comes back.
    DateTime now = M::LoadOldDateTime("GetKey");
    EXPECT_EQ(now.year, 2024);
    EXPECT_EQ(now.hour, 8);
    EXPECT_EQ(now.second, 15);

    M::SaveNewDateTime("GetKey");
    SetToday(2024, 3, 9, 21, 5, 0);
    // The clock has moved on two days, but the saved moment is returned.
    DateTime old = M::LoadOldDateTime("GetKey");
    EXPECT_EQ(old.day, 7);
    EXPECT_EQ(old.hour, 8);
    EXPECT_EQ(old.minute, 30);
    // Each part of a moment has its own key, made of the name and the part.
    EXPECT_EQ(PlayerPrefs::GetInt("GetKeyMonth", 0), 3);
    // This name was never saved, so it gives the new current day and is not affected by the moment
    // stored under GetKey.
    EXPECT_EQ(M::LoadOldDateTime("GetSkis").day, 9);
}

}  // namespace
}  // namespace qv
