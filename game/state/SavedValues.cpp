// The table of saved values and the conversions between fields and stored text.
#include "game/state/SavedValues.h"

#include "engine/platform/Device.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Wiring.h"
#include "game/localization/AllLanguages.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"

namespace qv {

namespace {

using M = Modules;
using F = SavedForm;
using L = SavedLoad;

// These names for true only make the table's columns readable. A row without the property spells
// out false.
constexpr bool kGuard = true;
constexpr bool kSetting = true;
constexpr bool kDrop = true;
// LoadSavedText meets the null and turns the current field into text through ToStored, so a first
// launch keeps the best score that is already in memory.
constexpr const char* kCurrent = nullptr;  // load default: the field's value before the load
constexpr const char* kUnread = nullptr;   // load default of a value never read back

// Ties each stored key to a static field of Modules. The initial column is what ResetSavedValues
// puts in memory, and the load default is used when no valid text is stored, so the two may
// differ. Row order is also the order of loading within a stage and of writing the settings. The
// language row holds an index, "0", as its initial value but a code, "EN", as its load default,
// since the two columns are read by different functions.
std::vector<SavedValue> BuildTable() {
    // clang-format off
    return {
        // key                     field                      form             initial  load default  load         guard   setting   new version
        {"SaveScore",              &M::totalScore,            F::RoundedInteger, "100",  kCurrent,    L::Progress, kGuard, false,    false},
        {"SaveCoin",               &M::totalCoin,             F::Integer,      "0",     "0",          L::Progress, kGuard, false,    false},
        // A fresh hub holds 10 keys; a first launch loads none.
        {"SaveKey",                &M::totalKey,              F::Integer,      "10",    "0",          L::Progress, kGuard, false,    false},
        {"SaveSkis",               &M::totalSkis,             F::Integer,      "5",     "5",          L::Progress, kGuard, false,    false},
        // A fresh hub holds no head starts; a first launch loads 3.
        {"SaveHeadStart",          &M::totalHeadStart,        F::Integer,      "0",     "3",          L::Progress, kGuard, false,    false},
        {"SaveScoreBooster",       &M::totalScoreBooster,     F::Integer,      "0",     "0",          L::Progress, kGuard, false,    false},
        {"SaveBodyHero",           &M::codeHeroUse,           F::Text,         "001",   "001",        L::Progress, kGuard, false,    false},
        {"SaveSkisHero",           &M::codeSkisUse,           F::Text,         "001",   "001",        L::Progress, kGuard, false,    false},
        {"SaveLevelRocket",        &M::levelUpgradeRocket,    F::Integer,      "0",     "0",          L::Progress, kGuard, false,    false},
        {"SaveLevelPower",         &M::levelUpgradePower,     F::Integer,      "0",     "0",          L::Progress, kGuard, false,    false},
        {"SaveLevelMagnet",        &M::levelUpgradeMagnet,    F::Integer,      "0",     "0",          L::Progress, kGuard, false,    false},
        {"SaveLevelXPoint",        &M::levelUpgradeXPoint,    F::Integer,      "0",     "0",          L::Progress, kGuard, false,    false},
        {"SaveLevelCable",         &M::levelUpgradeCable,     F::Integer,      "0",     "0",          L::Progress, kGuard, false,    false},
        {"SaveLevelSkis",          &M::levelUpgradeSkis,      F::Integer,      "0",     "0",          L::Progress, kGuard, false,    false},
        {"SaveHeroUnlock",         &M::listHeroUnlock,        F::List,         "001",   "001",        L::Progress, kGuard, false,    false},
        {"SaveSkisUnlock",         &M::listSkisUnlock,        F::List,         "001",   "001",        L::Progress, kGuard, false,    false},
        {"SaveBonusFacebook",      &M::bonusFacebook,         F::Text,         "No",    "No",         L::Progress, kGuard, false,    false},
        // The eight settings, in the order SaveSettingValue writes them.
        {"SaveSetLanguage",        &M::indexLanguage,         F::LanguageCode, "0",     "EN",         L::Own,      kGuard, kSetting, false},
        {"SaveSetVolumeBG",        &M::volumeBackground,      F::Integer,      "1",     "1",          L::Settings, kGuard, kSetting, false},
        {"SaveSetVolumeAT",        &M::volumeAction,          F::Integer,      "1",     "1",          L::Settings, kGuard, kSetting, false},
        {"SaveReducedEffect",      &M::reducedEffect,         F::Integer,      "0",     "0",          L::Settings, kGuard, kSetting, false},
        // Written with the settings but never read back: the sky effect stays 0.
        {"SaveSkyEffect",          &M::skyEffect,             F::Integer,      "0",     kUnread,      L::Never,    kGuard, kSetting, false},
        {"SaveSensitivity",        &M::valueSensitivity,      F::Integer,      "60",    "60",         L::Settings, kGuard, kSetting, false},
        {"SaveCountryEnemy",       &M::countryEnemy,          F::Integer,      "1",     "1",          L::Settings, kGuard, kSetting, false},
        {"SaveCurvedWorld",        &M::curvedWorld,           F::Integer,      "1",     "1",          L::Settings, kGuard, kSetting, false},
        {"SaveRateGame",           &M::clickRate,             F::Integer,      "0",     "0",          L::Settings, kGuard, false,    false},
        {"SaveCheckInviteFB",      &M::coinMaxInvite,         F::Integer,      "5000",  "5000",       L::Settings, kGuard, false,    false},
        {"SaveCheckLanguage",      &M::autoCheckLang,         F::Integer,      "1",     "1",          L::Own,      kGuard, false,    false},
        // Track resume; older versions may name segments that no longer exist.
        {"SaveIndexTypeTerrain",   &M::indexTypeTerrain,      F::Integer,      "0",     "0",          L::Track,    kGuard, false,    kDrop},
        {"SaveIndexRunTerrain",    &M::indexRunTerrain,       F::Integer,      "0",     "0",          L::Track,    kGuard, false,    kDrop},
        {"SavePointRunTerrain",    &M::pointRunTerrain,       F::Thousandths,  "0",     "0",          L::Track,    kGuard, false,    kDrop},
        {"SavePointHeroTerrain",   &M::pointHeroTerrain,      F::Thousandths,  "0",     "0",          L::Track,    kGuard, false,    false},
        {"SaveCodeRunTerrain",     &M::listCodeTerrain,       F::Text,         "",      "",           L::Track,    kGuard, false,    kDrop},
        // Compared with today only; the new-day step writes today's date.
        {"SaveOldDay",             std::monostate{},          F::Marker,       nullptr, "1;1;2000",   L::Own,      kGuard, false,    false},
        {"SaveGameGuide",          &M::gameGuide,             F::Text,         "YES",   "YES",        L::Late,     kGuard, false,    false},
        {"SaveDataMissions",       &M::dataMissionsUse,       F::Text,         "",      "",           L::Late,     kGuard, false,    false},
        {"SaveDataChallenge",      &M::dataChallengeUse,      F::Text,         "",      "",           L::Late,     kGuard, false,    false},
        {"SaveDataMissionsOld",    &M::dataMissionsOld,       F::Text,         "",      "",           L::Late,     kGuard, false,    false},
        {"SaveDataChallengeOld",   &M::dataChallengeOld,      F::Text,         "",      "",           L::Late,     kGuard, false,    false},
        // A fresh name is not written back until the player changes it.
        {"NetworkNamePlay",        &M::namePlayOnline,        F::RaceName,     "",      "Play",       L::Late,     kGuard, false,    false},
        {"NetworkNameRoom",        &M::nameRoomOnline,        F::RaceName,     "",      "Room",       L::Late,     kGuard, false,    false},
        {"SaveBonusWinFirst",      SavedTriple{&M::bonusFirst, &M::bonusWin, &M::totalWin},
                                                              F::Triple,       "0;0;0", "0;0;0",      L::Late,     kGuard, false,    false},
    };
    // clang-format on
}

// Empty parts are kept: "a;;b" gives "a", "" and "b". Empty text gives one empty part, not an
// empty list, which is why the list branches below test for it before they call this.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(sep, start);
        // When no separator is left, end is npos and substr stops at the end of the text, so the
        // last part needs no special case.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

// The inverse of Split for items that do not contain the separator. It goes between items only, so
// a single item is stored just as it is.
std::string Join(const std::vector<std::string>& items, char sep) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out.push_back(sep);
        out += items[i];
    }
    return out;
}

// Undoes the scaling that ToStored applies to track positions: "2250" gives 2.25, and "-1500" is
// read as 1500 and negated to -1.5.
float ParseThousandths(const std::string& text) {
    // Every minus sign is dropped before the digits are read.
    if (!text.empty() && text[0] == '-') {
        std::string digits;
        for (char c : text)
            if (c != '-') digits.push_back(c);
        return static_cast<float>(-(M::IntParseFast(digits) / 1000.0));
    }
    return static_cast<float>(M::IntParseFast(text) / 1000.0);
}

// A part that is missing counts as 0, so the text "3;1" sets the three fields to 3, 1 and 0.
void ParseTriple(const std::string& text, const SavedTriple& t) {
    std::vector<std::string> parts = Split(text, ';');
    auto part = [&](size_t i) { return i < parts.size() ? M::IntParseFast(parts[i]) : 0; };
    *t.a = part(0);
    *t.b = part(1);
    *t.c = part(2);
}

// Gives -1 for an unknown code. FromStored relies on that and raises it to 0, the first language
// in the list.
int LanguageIndex(const std::string& code) {
    const auto& codes = AllLanguages::listLangShort;
    auto it = std::find(codes.begin(), codes.end(), code);
    return it == codes.end() ? -1 : static_cast<int>(it - codes.begin());
}

// Gives the row's field pointer if it points to a T, and null otherwise, so callers try one type
// after another. The row is const, but the field it points to belongs to Modules and can still be
// written through the result.
template <class T>
T* FieldAs(const SavedValue& row) {
    // The variant holds a pointer, so get_if returns a pointer to that pointer, and one level is
    // removed below.
    T* const* p = std::get_if<T*>(&row.field);
    return p ? *p : nullptr;
}

// Turns a field into its stored text, chosen first by the field's type and then, for numbers, by
// the row's form. FromStored must be able to read what is written here, so a change to one needs
// the same change in the other.
std::string ToStored(const SavedValue& row) {
    if (const int* v = FieldAs<int>(row)) {
        if (row.form == F::LanguageCode) {
            const auto& codes = AllLanguages::listLangShort;
            // An index outside the list cannot be turned into a code, so the row's load default is
            // written in its place.
            bool known = *v >= 0 && *v < static_cast<int>(codes.size());
            return known ? std::string(codes[*v]) : std::string(row.loadDefault);
        }
        return std::to_string(*v);
    }
    if (const float* v = FieldAs<float>(row)) {
        // A score of 249.6 is stored as "250" at scale 1, and a track position of 12.3456 as
        // "12346" at scale 1000. Finer detail is lost, which is why ExactFieldText exists beside
        // this function.
        double scale = row.form == F::Thousandths ? 1000.0 : 1.0;
        return std::to_string(Mathf::RoundToInt(static_cast<double>(*v) * scale));
    }
    if (const std::string* v = FieldAs<std::string>(row)) return *v;
    if (const auto* v = FieldAs<std::vector<std::string>>(row)) return Join(*v, ';');
    if (const auto* t = std::get_if<SavedTriple>(&row.field))
        return std::to_string(*t->a) + ";" + std::to_string(*t->b) + ";" + std::to_string(*t->c);
    // Reached by rows without a field, such as the old day marker.
    return {};
}

// A number from 0 to 999 of this install for a default race name: drawn from the
// device's random identifier, so installs differ and a launch keeps its number
// (the default is not saved, and the scene's seeded random numbers repeat).
static int InstallNumber(std::string_view key) {
    // The row's key is hashed after the identifier, so the play name and the room name of one
    // install draw their numbers separately.
    const std::string id = Device::UniqueIdentifier();
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    // The cast to an unsigned byte keeps characters above 127 from being sign-extended, which
    // would give different numbers on platforms where char is signed. The product wraps at 64
    // bits, as FNV-1a intends.
    for (char c : id + std::string(key)) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    return static_cast<int>(h % 1000);
}

// Puts stored text into the field, with the type tested in the same order as in ToStored. A row
// without a field matches no branch and changes nothing.
void FromStored(const SavedValue& row, const std::string& text) {
    if (int* v = FieldAs<int>(row)) {
        // The text is a code such as "EN" and not a number, so it is looked up in the language
        // list. An unknown code becomes index 0.
        if (row.form == F::LanguageCode)
            *v = std::max(LanguageIndex(text), 0);
        else
            *v = M::IntParseFast(text);
    } else if (float* v = FieldAs<float>(row)) {
        *v = row.form == F::Thousandths ? ParseThousandths(text)
                                        : static_cast<float>(M::IntParseFast(text));
    } else if (std::string* v = FieldAs<std::string>(row)) {
        *v = text;
        // Spaces are removed from a race name on loading. If nothing remains, the default gets
        // this install's number, so "Play" with the number 412 becomes "Play412".
        if (row.form == F::RaceName) {
            v->erase(std::remove(v->begin(), v->end(), ' '), v->end());
            if (v->empty()) *v = row.loadDefault + std::to_string(InstallNumber(row.key));
        }
    } else if (auto* v = FieldAs<std::vector<std::string>>(row)) {
        *v = text.empty() ? std::vector<std::string>{} : Split(text, ';');
    } else if (const auto* t = std::get_if<SavedTriple>(&row.field)) {
        ParseTriple(text, *t);
    }
}

// Sets a field from the initial column, which is written in the field's own unit and not in the
// stored form. A Thousandths row would need "2.5" here for what is stored as "2500", and the
// language row gives an index. A null initial leaves the field alone.
void ApplyInitial(const SavedValue& row) {
    if (!row.initial) return;
    const std::string text = row.initial;
    if (int* v = FieldAs<int>(row))
        *v = std::atoi(row.initial);
    else if (float* v = FieldAs<float>(row))
        *v = std::strtof(row.initial, nullptr);
    else if (std::string* v = FieldAs<std::string>(row))
        *v = text;
    else if (auto* v = FieldAs<std::vector<std::string>>(row))
        *v = text.empty() ? std::vector<std::string>{} : Split(text, ';');
    else if (const auto* t = std::get_if<SavedTriple>(&row.field))
        ParseTriple(text, *t);
}

}  // namespace

// The table lives until the program ends and is not changed after it is built, so callers may keep
// references to its rows.
const std::vector<SavedValue>& SavedValues() {
    // Built on first use: the hub's reset runs during static initialisation.
    static const std::vector<SavedValue> table = BuildTable();
    return table;
}

// Gives text from which SetExactFieldText restores the field without loss. A float is written in
// hexadecimal form, so 0.0004 survives, where the thousandths of ToStored would round it to 0.
// This text is not interchangeable with the one in storage.
std::string ExactFieldText(const SavedValue& row) {
    if (const float* v = FieldAs<float>(row)) {
        char text[32];
        // The widening to double is exact, and the longest "%a" text of a double fits well within
        // 32 characters.
        std::snprintf(text, sizeof text, "%a", static_cast<double>(*v));
        return text;
    }
    // Returns the plain number for the language row too, where ToStored would give the language
    // code.
    if (const int* v = FieldAs<int>(row)) return std::to_string(*v);
    return ToStored(row);
}

// Reads what ExactFieldText wrote, and strtof accepts the hexadecimal form. Strings are assigned
// directly, so a race name keeps its spaces and an empty one does not get a default. Lists and
// triples have the same text in both forms and go through FromStored.
void SetExactFieldText(const SavedValue& row, const std::string& text) {
    if (float* v = FieldAs<float>(row))
        *v = std::strtof(text.c_str(), nullptr);
    else if (int* v = FieldAs<int>(row))
        *v = std::atoi(text.c_str());
    else if (std::string* v = FieldAs<std::string>(row))
        *v = text;
    else
        FromStored(row, text);
}

const SavedValue& SavedValueOf(std::string_view key) {
    for (const SavedValue& row : SavedValues())
        if (key == row.key) return row;
    if (wiring::kTrace)
        wiring::Report(__func__, nullptr, "no saved value \"" + std::string(key) + "\"");
    // The Marker form makes StoreSavedValue return without writing, and the empty field makes
    // FromStored change nothing.
    static const SavedValue none{
        "", std::monostate{}, F::Marker, nullptr, "", L::Never, false, false, false};
    return none;
}

// Changes memory only. Stored values stay as they are until a save operation writes the fields.
void ResetSavedValues() {
    for (const SavedValue& row : SavedValues()) ApplyInitial(row);
}

// Empty text from LoadData can mean a missing value or a guarded one that failed its check, and
// both lead to the default. A race name is returned empty on purpose: the bare default "Play"
// would count as a name in FromStored, and the install number would not be added.
std::string LoadSavedText(const SavedValue& row) {
    std::string text = SaveLoadData::LoadData(row.key, row.guarded);
    if (!text.empty() || row.form == F::RaceName) return text;
    // A null default takes the field's present value, so loading it again leaves it unchanged
    // apart from the rounding of its stored form.
    return row.loadDefault ? std::string(row.loadDefault) : ToStored(row);
}

void LoadSavedValue(const SavedValue& row) {
    FromStored(row, LoadSavedText(row));
}

// Loads the rows of one stage in table order. LoadDataSave does not request the stages Own and
// Never: the language and old day steps read the Own rows themselves.
void LoadSavedValues(SavedLoad stage) {
    for (const SavedValue& row : SavedValues())
        if (row.load == stage) LoadSavedValue(row);
}

// Writes the field's current value, so callers set the field first and save afterwards. Marker
// rows are left out because they have no field, and writing their empty text would erase the
// stored date. A guarded row is not written while keepGuarded is false.
void StoreSavedValue(std::string_view key) {
    const SavedValue& row = SavedValueOf(key);
    if (row.form == F::Marker) return;
    SaveLoadData::SaveData(row.key, ToStored(row), row.guarded);
}

}  // namespace qv
