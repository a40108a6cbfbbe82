// Saved data: the launch-time load and the save operations, all driven by the
// table in SavedValues.cpp.
#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/localization/AllLanguages.h"
#include "game/online/GetCountryPlayer.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"
#include "game/state/SavedValues.h"

namespace qv {

namespace {

// The range tests come first and guard the lookup, so a negative index or one past the end gives
// false without reading the list.
bool LanguageSupported(int i) {
    return i >= 0 && i < static_cast<int>(AllLanguages::listSupport.size()) &&
           AllLanguages::listSupport[i];
}

// The first match wins, and -1 means the code is not in the list.
int IndexOfLanguage(const std::string& code) {
    const auto& codes = AllLanguages::listLangShort;
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code) return static_cast<int>(i);
    return -1;
}

// Chooses the language in two steps. While autoCheckLang is 1 the device language is tried, and if
// it is supported it is stored and the check is switched off for later launches. Otherwise the
// saved code decides, and the flag stays 1, so the next launch tries the device again.
void LoadLanguage() {
    LoadSavedValue(SavedValueOf("SaveCheckLanguage"));
    if (Modules::autoCheckLang == 1) {
        std::string code = GetCountryPlayer::ToCountryCode(Device::SystemLanguage());
        int i = IndexOfLanguage(code);
        if (i >= 0 && LanguageSupported(i)) {
            Modules::indexLanguage = i;
            // Cleared before the save, so that the stored flag is 0 and later launches go straight
            // to the saved language.
            Modules::autoCheckLang = 0;
            Modules::SaveCheckLanguage();
            // The language row is one of the settings, so this call is what stores the newly
            // adopted index, written as its language code.
            Modules::SaveSettingValue();
            return;
        }
    }
    // With nothing valid stored the text is the row's default, "EN". A code missing from the list
    // falls back to index 0.
    int i = IndexOfLanguage(LoadSavedText(SavedValueOf("SaveSetLanguage")));
    if (i < 0) i = 0;
    // An unsupported language leaves the current index as it was. The line after it turns a
    // negative index into 0, so later lookups need to check only the upper bound.
    if (LanguageSupported(i)) Modules::indexLanguage = i;
    if (Modules::indexLanguage < 0) Modules::indexLanguage = 0;
}

// Drops the saved track rows when the version code changes. The new code must not be stored while
// keepGuarded is false: DeleteVar would do nothing then, and the next launch would see a matching
// version and keep the old rows.
void CheckVersion() {
    if (!SaveLoadData::keepGuarded) return;  // the next launch with the real key does it
    if (PlayerPrefs::GetInt("SaveVersionCode", 0) == Modules::versionCode) return;
    PlayerPrefs::SetInt("SaveVersionCode", Modules::versionCode);
    PlayerPrefs::Save();
    for (const SavedValue& row : SavedValues())
        if (row.newVersionDrops) SaveLoadData::DeleteVar(row.key);
}

// Compares the stored date with today. On a first launch the text is the default "1;1;2000", which
// splits into 1, 1 and 2000, so the launch counts as a new day. The test is for difference, not
// for later, so a clock set back also starts a new day.
void CheckNewDay() {
    const SavedValue& oldDay = SavedValueOf("SaveOldDay");
    std::string text = LoadSavedText(oldDay);
    std::vector<int> old;
    for (size_t start = 0;;) {
        size_t end = text.find(';', start);
        // For the last part end is npos. The length is then larger than what remains, and substr
        // cuts it at the end of the text.
        old.push_back(Modules::IntParseFast(text.substr(start, end - start)));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    DateTime today = Clock::Now();
    // The size is tested first, so a text with fewer than three parts is taken as another day and
    // no missing part is read. The order is day, month, year.
    bool sameDay =
        old.size() >= 3 && old[0] == today.day && old[1] == today.month && old[2] == today.year;
    Modules::newMissions = Modules::newChallenge = !sameDay;
    if (sameDay) return;
    // Written directly through SaveData, because StoreSavedValue ignores rows of the Marker form.
    SaveLoadData::SaveData(oldDay.key,
                           std::to_string(today.day) + ";" + std::to_string(today.month) + ";" +
                               std::to_string(today.year),
                           oldDay.guarded);
    // A new day gives the invite allowance of a first launch.
    Modules::coinMaxInvite = Modules::IntParseFast(SavedValueOf("SaveCheckInviteFB").loadDefault);
    Modules::SaveCheckInviteFB();
}

}  // namespace

// The order of the steps matters. The key and keepGuarded come first because guarded reads and
// writes depend on them. CheckVersion must run before the track rows load, so that dropped rows
// come up with their defaults.
void Modules::LoadDataSave() {
    // Changing how the key is formed would make the guarded values already stored fail their check
    // and read as empty.
    SaveLoadData::khoaBiMat = Device::UniqueIdentifier().substr(0, 5);
    SaveLoadData::keepGuarded = !Device::SessionOnly();

    LoadSavedValues(SavedLoad::Progress);
    // The settings are read before the language step: adopting the device
    // language stores all settings, and must store the saved ones.
    LoadSavedValues(SavedLoad::Settings);
    LoadLanguage();

    // "Null" marks a player without a name, who gets the placeholder of the chosen language. This
    // has to follow LoadLanguage, which also ensures that the index is not negative.
    if (fbName == "Null" && indexLanguage < static_cast<int>(AllLanguages::topNoName.size()))
        fbName = AllLanguages::topNoName[indexLanguage];

    CheckVersion();
    LoadSavedValues(SavedLoad::Track);
    CheckNewDay();
    LoadSavedValues(SavedLoad::Late);
}

// The save methods from here on pass a table key, and the row supplies field, form and guard. The
// key must match the table exactly, since an unknown one yields a marker row and nothing is
// stored.
void Modules::SaveScore() {
    StoreSavedValue("SaveScore");
}
void Modules::SaveCoin() {
    StoreSavedValue("SaveCoin");
}
void Modules::SaveKey() {
    StoreSavedValue("SaveKey");
}
void Modules::SaveSkis() {
    StoreSavedValue("SaveSkis");
}
void Modules::SaveHeadStart() {
    StoreSavedValue("SaveHeadStart");
}
void Modules::SaveScoreBooster() {
    StoreSavedValue("SaveScoreBooster");
}
void Modules::SaveBodyHero() {
    StoreSavedValue("SaveBodyHero");
}
void Modules::SaveSkisHero() {
    StoreSavedValue("SaveSkisHero");
}
void Modules::SaveLevelRocket() {
    StoreSavedValue("SaveLevelRocket");
}
void Modules::SaveLevelPower() {
    StoreSavedValue("SaveLevelPower");
}
void Modules::SaveLevelMagnet() {
    StoreSavedValue("SaveLevelMagnet");
}
void Modules::SaveLevelXPoint() {
    StoreSavedValue("SaveLevelXPoint");
}
void Modules::SaveLevelCable() {
    StoreSavedValue("SaveLevelCable");
}
void Modules::SaveLevelSkis() {
    StoreSavedValue("SaveLevelSkis");
}
// The key lacks the "List" of the method name. The codes are joined with semicolons into one text.
void Modules::SaveListHeroUnlock() {
    StoreSavedValue("SaveHeroUnlock");
}
void Modules::SaveListSkisUnlock() {
    StoreSavedValue("SaveSkisUnlock");
}
void Modules::SaveBonusFacebook() {
    StoreSavedValue("SaveBonusFacebook");
}
void Modules::SaveCheckLanguage() {
    StoreSavedValue("SaveCheckLanguage");
}
void Modules::SaveRateGame() {
    StoreSavedValue("SaveRateGame");
}
void Modules::SaveCheckInviteFB() {
    StoreSavedValue("SaveCheckInviteFB");
}
void Modules::SaveGameGuide() {
    StoreSavedValue("SaveGameGuide");
}
void Modules::SaveDataMissions() {
    StoreSavedValue("SaveDataMissions");
}
void Modules::SaveDataChallenge() {
    StoreSavedValue("SaveDataChallenge");
}
void Modules::SaveDataMissionsOld() {
    StoreSavedValue("SaveDataMissionsOld");
}
void Modules::SaveDataChallengeOld() {
    StoreSavedValue("SaveDataChallengeOld");
}
void Modules::SaveIndexTypeTerrain() {
    StoreSavedValue("SaveIndexTypeTerrain");
}
void Modules::SaveIndexRunTerrain() {
    StoreSavedValue("SaveIndexRunTerrain");
}
// The position is stored in rounded thousandths: 12.3456 becomes "12346" and loads as 12.346.
void Modules::SavePointRunTerrain() {
    StoreSavedValue("SavePointRunTerrain");
}
void Modules::SavePointHeroTerrain() {
    StoreSavedValue("SavePointHeroTerrain");
}
void Modules::SaveCodeRunTerrain() {
    StoreSavedValue("SaveCodeRunTerrain");
}
// The two race name keys have no "Save" prefix. Renaming them would lose the names already stored.
void Modules::SaveNetworkNamePlay() {
    StoreSavedValue("NetworkNamePlay");
}
void Modules::SaveNetworkNameRoom() {
    StoreSavedValue("NetworkNameRoom");
}
// One row carries three fields, bonusFirst, bonusWin and totalWin, as a text such as "1;0;7".
void Modules::SaveBonusWinFirst() {
    StoreSavedValue("SaveBonusWinFirst");
}

// Follows the table's setting mark, so a new setting needs only its row. Outside a Together each
// row ends in its own disk write.
void Modules::SaveSettingValue() {
    for (const SavedValue& row : SavedValues())
        if (row.setting) StoreSavedValue(row.key);
}

// Stores the time as six plain numbers under the prefix, without the enciphered twin, so
// keepGuarded has no effect here. One Save at the end covers all six.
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

// A part that was not stored takes its value from the present moment. A prefix that was never
// saved therefore reads as now, and a caller measuring the time since then gets about zero.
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
