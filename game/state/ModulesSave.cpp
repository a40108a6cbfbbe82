// Saved data: every key, its value form and default, and the launch-time load.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/localization/AllLanguages.h"
#include "game/online/GetCountryPlayer.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"

namespace qv {

namespace {

std::string IntegerText(double v) {
    return std::to_string(Mathf::RoundToInt(v));
}

std::string ThousandthsText(float v) {
    return std::to_string(Mathf::RoundToInt(static_cast<double>(v) * 1000.0));
}

float ParseThousandths(const std::string& text) {
    if (!text.empty() && text[0] == '-') {
        std::string digits;
        for (char c : text)
            if (c != '-') digits.push_back(c);
        return static_cast<float>(-(Modules::IntParseFast(digits) / 1000.0));
    }
    return static_cast<float>(Modules::IntParseFast(text) / 1000.0);
}

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(sep, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

std::string Join(const std::vector<std::string>& items, char sep) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out.push_back(sep);
        out += items[i];
    }
    return out;
}

// Three integers joined by ";"; missing parts read as 0.
void ParseTriple(const std::string& text, int& a, int& b, int& c) {
    std::vector<std::string> parts = Split(text, ';');
    auto part = [&](size_t i) { return i < parts.size() ? Modules::IntParseFast(parts[i]) : 0; };
    a = part(0);
    b = part(1);
    c = part(2);
}

void Save(const std::string& key, const std::string& value) {
    SaveLoadData::SaveData(key, value, true);
}

std::string Load(const std::string& key) {
    return SaveLoadData::LoadData(key, true);
}

std::string LoadOr(const std::string& key, const std::string& fallback) {
    std::string v = Load(key);
    return v.empty() ? fallback : v;
}

int LoadInt(const std::string& key, const std::string& fallback) {
    return Modules::IntParseFast(LoadOr(key, fallback));
}

template <class List>
int IndexOf(const List& list, const std::string& value) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == value) return static_cast<int>(i);
    return -1;
}

bool LanguageSupported(int i) {
    return i >= 0 && i < static_cast<int>(AllLanguages::listSupport.size()) &&
           AllLanguages::listSupport[i];
}

std::string RaceName(const std::string& key, const char* prefix) {
    std::string name = Load(key);
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    if (name.empty()) name = prefix + std::to_string(Random::Range(0, 1000));
    return name;
}

void LoadLanguage() {
    Modules::autoCheckLang = LoadInt("SaveCheckLanguage", "1");
    if (Modules::autoCheckLang == 1) {
        std::string code = GetCountryPlayer::ToCountryCode(Device::SystemLanguage());
        int i = IndexOf(AllLanguages::listLangShort, code);
        if (i >= 0 && LanguageSupported(i)) {
            Modules::indexLanguage = i;
            Modules::autoCheckLang = 0;
            Modules::SaveCheckLanguage();
            Modules::SaveSettingValue();
            return;
        }
    }
    int i = IndexOf(AllLanguages::listLangShort, LoadOr("SaveSetLanguage", "EN"));
    if (i < 0) i = 0;
    if (LanguageSupported(i)) Modules::indexLanguage = i;
    if (Modules::indexLanguage < 0) Modules::indexLanguage = 0;
}

void LoadSettings() {
    Modules::volumeBackground = LoadInt("SaveSetVolumeBG", "1");
    Modules::volumeAction = LoadInt("SaveSetVolumeAT", "1");
    Modules::reducedEffect = LoadInt("SaveReducedEffect", "0");
    Modules::valueSensitivity = LoadInt("SaveSensitivity", "60");
    Modules::countryEnemy = LoadInt("SaveCountryEnemy", "1");
    Modules::curvedWorld = LoadInt("SaveCurvedWorld", "1");
    Modules::clickRate = LoadInt("SaveRateGame", "0");
    Modules::coinMaxInvite = LoadInt("SaveCheckInviteFB", "5000");
}

void CheckVersion() {
    if (PlayerPrefs::GetInt("SaveVersionCode", 0) == Modules::versionCode) return;
    PlayerPrefs::SetInt("SaveVersionCode", Modules::versionCode);
    PlayerPrefs::Save();
    // Older track codes may name segments that no longer exist.
    for (const char* key : {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain",
                            "SaveCodeRunTerrain"})
        SaveLoadData::DeleteVar(key);
}

void CheckNewDay() {
    std::vector<std::string> old = Split(LoadOr("SaveOldDay", "1;1;2000"), ';');
    DateTime today = Clock::Now();
    bool sameDay = old.size() >= 3 && Modules::IntParseFast(old[0]) == today.day &&
                   Modules::IntParseFast(old[1]) == today.month &&
                   Modules::IntParseFast(old[2]) == today.year;
    Modules::newMissions = Modules::newChallenge = !sameDay;
    if (sameDay) return;
    Save("SaveOldDay", std::to_string(today.day) + ";" + std::to_string(today.month) + ";" +
                           std::to_string(today.year));
    Modules::coinMaxInvite = 5000;
    Modules::SaveCheckInviteFB();
}

}  // namespace

void Modules::LoadDataSave() {
    SaveLoadData::khoaBiMat = Device::UniqueIdentifier().substr(0, 5);

    totalScore = static_cast<float>(IntParseFast(LoadOr("SaveScore", IntegerText(totalScore))));
    totalCoin = LoadInt("SaveCoin", "0");
    totalKey = LoadInt("SaveKey", "0");
    totalSkis = LoadInt("SaveSkis", "5");
    totalHeadStart = LoadInt("SaveHeadStart", "3");
    totalScoreBooster = LoadInt("SaveScoreBooster", "0");
    codeHeroUse = LoadOr("SaveBodyHero", "001");
    codeSkisUse = LoadOr("SaveSkisHero", "001");
    levelUpgradeRocket = LoadInt("SaveLevelRocket", "0");
    levelUpgradePower = LoadInt("SaveLevelPower", "0");
    levelUpgradeMagnet = LoadInt("SaveLevelMagnet", "0");
    levelUpgradeXPoint = LoadInt("SaveLevelXPoint", "0");
    levelUpgradeCable = LoadInt("SaveLevelCable", "0");
    levelUpgradeSkis = LoadInt("SaveLevelSkis", "0");

    listHeroUnlock = Split(LoadOr("SaveHeroUnlock", "001"), ';');
    listSkisUnlock = Split(LoadOr("SaveSkisUnlock", "001"), ';');

    bonusFacebook = LoadOr("SaveBonusFacebook", "No");

    // The settings are read before the language step: adopting the device
    // language stores all settings, and must store the saved ones.
    LoadSettings();
    LoadLanguage();

    if (fbName == "Null" && indexLanguage < static_cast<int>(AllLanguages::topNoName.size()))
        fbName = AllLanguages::topNoName[indexLanguage];

    CheckVersion();

    indexTypeTerrain = LoadInt("SaveIndexTypeTerrain", "0");
    indexRunTerrain = LoadInt("SaveIndexRunTerrain", "0");
    pointRunTerrain = ParseThousandths(LoadOr("SavePointRunTerrain", "0"));
    pointHeroTerrain = ParseThousandths(LoadOr("SavePointHeroTerrain", "0"));
    listCodeTerrain = Load("SaveCodeRunTerrain");

    gameGuide = LoadOr("SaveGameGuide", "YES");

    CheckNewDay();

    dataMissionsUse = Load("SaveDataMissions");
    dataChallengeUse = Load("SaveDataChallenge");
    dataMissionsOld = Load("SaveDataMissionsOld");
    dataChallengeOld = Load("SaveDataChallengeOld");

    namePlayOnline = RaceName("NetworkNamePlay", "Play");
    nameRoomOnline = RaceName("NetworkNameRoom", "Room");

    ParseTriple(LoadOr("SaveBonusWinFirst", "0;0;0"), bonusFirst, bonusWin, totalWin);
}

void Modules::SaveScore() {
    Save("SaveScore", IntegerText(totalScore));
}
void Modules::SaveCoin() {
    Save("SaveCoin", std::to_string(totalCoin));
}
void Modules::SaveKey() {
    Save("SaveKey", std::to_string(totalKey));
}
void Modules::SaveSkis() {
    Save("SaveSkis", std::to_string(totalSkis));
}
void Modules::SaveHeadStart() {
    Save("SaveHeadStart", std::to_string(totalHeadStart));
}
void Modules::SaveScoreBooster() {
    Save("SaveScoreBooster", std::to_string(totalScoreBooster));
}
void Modules::SaveBodyHero() {
    Save("SaveBodyHero", codeHeroUse);
}
void Modules::SaveSkisHero() {
    Save("SaveSkisHero", codeSkisUse);
}
void Modules::SaveLevelRocket() {
    Save("SaveLevelRocket", std::to_string(levelUpgradeRocket));
}
void Modules::SaveLevelPower() {
    Save("SaveLevelPower", std::to_string(levelUpgradePower));
}
void Modules::SaveLevelMagnet() {
    Save("SaveLevelMagnet", std::to_string(levelUpgradeMagnet));
}
void Modules::SaveLevelXPoint() {
    Save("SaveLevelXPoint", std::to_string(levelUpgradeXPoint));
}
void Modules::SaveLevelCable() {
    Save("SaveLevelCable", std::to_string(levelUpgradeCable));
}
void Modules::SaveLevelSkis() {
    Save("SaveLevelSkis", std::to_string(levelUpgradeSkis));
}
void Modules::SaveListHeroUnlock() {
    Save("SaveHeroUnlock", Join(listHeroUnlock, ';'));
}
void Modules::SaveListSkisUnlock() {
    Save("SaveSkisUnlock", Join(listSkisUnlock, ';'));
}
void Modules::SaveBonusFacebook() {
    Save("SaveBonusFacebook", bonusFacebook);
}
void Modules::SaveCheckLanguage() {
    Save("SaveCheckLanguage", std::to_string(autoCheckLang));
}
void Modules::SaveRateGame() {
    Save("SaveRateGame", std::to_string(clickRate));
}
void Modules::SaveCheckInviteFB() {
    Save("SaveCheckInviteFB", std::to_string(coinMaxInvite));
}
void Modules::SaveGameGuide() {
    Save("SaveGameGuide", gameGuide);
}
void Modules::SaveDataMissions() {
    Save("SaveDataMissions", dataMissionsUse);
}
void Modules::SaveDataChallenge() {
    Save("SaveDataChallenge", dataChallengeUse);
}
void Modules::SaveDataMissionsOld() {
    Save("SaveDataMissionsOld", dataMissionsOld);
}
void Modules::SaveDataChallengeOld() {
    Save("SaveDataChallengeOld", dataChallengeOld);
}
void Modules::SaveIndexTypeTerrain() {
    Save("SaveIndexTypeTerrain", std::to_string(indexTypeTerrain));
}
void Modules::SaveIndexRunTerrain() {
    Save("SaveIndexRunTerrain", std::to_string(indexRunTerrain));
}
void Modules::SavePointRunTerrain() {
    Save("SavePointRunTerrain", ThousandthsText(pointRunTerrain));
}
void Modules::SavePointHeroTerrain() {
    Save("SavePointHeroTerrain", ThousandthsText(pointHeroTerrain));
}
void Modules::SaveCodeRunTerrain() {
    Save("SaveCodeRunTerrain", listCodeTerrain);
}
void Modules::SaveNetworkNamePlay() {
    Save("NetworkNamePlay", namePlayOnline);
}
void Modules::SaveNetworkNameRoom() {
    Save("NetworkNameRoom", nameRoomOnline);
}
void Modules::SaveBonusWinFirst() {
    Save("SaveBonusWinFirst", std::to_string(bonusFirst) + ";" + std::to_string(bonusWin) + ";" +
                                  std::to_string(totalWin));
}

void Modules::SaveSettingValue() {
    const auto& codes = AllLanguages::listLangShort;
    bool known = indexLanguage >= 0 && indexLanguage < static_cast<int>(codes.size());
    Save("SaveSetLanguage", known ? std::string(codes[indexLanguage]) : std::string("EN"));
    Save("SaveSetVolumeBG", std::to_string(volumeBackground));
    Save("SaveSetVolumeAT", std::to_string(volumeAction));
    Save("SaveReducedEffect", std::to_string(reducedEffect));
    Save("SaveSkyEffect", std::to_string(skyEffect));
    Save("SaveSensitivity", std::to_string(valueSensitivity));
    Save("SaveCountryEnemy", std::to_string(countryEnemy));
    Save("SaveCurvedWorld", std::to_string(curvedWorld));
}

void Modules::SaveNewDateTime(const std::string& prefix) {
    DateTime now = Clock::Now();
    PlayerPrefs::SetInt(prefix + "Year", now.year);
    PlayerPrefs::SetInt(prefix + "Month", now.month);
    PlayerPrefs::SetInt(prefix + "Day", now.day);
    PlayerPrefs::SetInt(prefix + "Hour", now.hour);
    PlayerPrefs::SetInt(prefix + "Minute", now.minute);
    PlayerPrefs::SetInt(prefix + "Second", now.second);
    PlayerPrefs::Save();
}

DateTime Modules::LoadOldDateTime(const std::string& prefix) {
    DateTime now = Clock::Now();
    DateTime old;
    old.year = PlayerPrefs::GetInt(prefix + "Year", now.year);
    old.month = PlayerPrefs::GetInt(prefix + "Month", now.month);
    old.day = PlayerPrefs::GetInt(prefix + "Day", now.day);
    old.hour = PlayerPrefs::GetInt(prefix + "Hour", now.hour);
    old.minute = PlayerPrefs::GetInt(prefix + "Minute", now.minute);
    old.second = PlayerPrefs::GetInt(prefix + "Second", now.second);
    return old;
}

}  // namespace qv
