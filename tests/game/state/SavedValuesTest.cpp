/*
 * Keeps the list of Modules fields, the table of saved values and the save methods in step, so
 * that an addition made in one place and forgotten in another fails here. ForEachHubField hands a
 * visitor each field with its name; Describe turns the fields into text and Scribble overwrites
 * them, and comparing such snapshots shows what a reset misses. The table tests work the same way
 * row by row: ScribbleRow changes the field behind a row, the value is stored, and RowValue or the
 * stored keys show the outcome.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Wiring.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "game/state/HubFields.h"
#include "game/state/SaveLoadData.h"
#include "game/state/SavedValues.h"
#include "game/state/StatePrefsFixture.h"

namespace qv {
namespace {

using M = Modules;

// Tells vectors from other types at compile time: this general form says no, and the
// specialization below matches a vector of any element type.
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// A field's value as text; pointers and references only as set or not.
struct Describe {
    // Refers to the caller's map, so the results survive the temporary visitor that collects them.
    std::map<std::string, std::string>& out;

    template <class T>
    static std::string Text(const T& v) {
        std::ostringstream s;
        if constexpr (std::is_same_v<T, std::string>)
            s << '"' << v << '"';
        else if constexpr (std::is_same_v<T, Vector2>)
            s << v.x << ',' << v.y;
        else if constexpr (std::is_same_v<T, Color>)
            s << v.r << ',' << v.g << ',' << v.b << ',' << v.a;
        else if constexpr (std::is_enum_v<T>)
            s << static_cast<int>(v);
        else if constexpr (std::is_arithmetic_v<T>)
            s << v;
        else if constexpr (IsVector<T>::value) {
            // The size is written for every vector but elements just for strings and floats, so
            // other vectors count as changed only when their length changes.
            s << '[' << v.size() << ']';
            if constexpr (std::is_same_v<T, std::vector<std::string>> ||
                          std::is_same_v<T, std::vector<float>>)
                for (const auto& e : v) s << ' ' << Text(e);
        } else
            s << (static_cast<bool>(v) ? "set" : "null");
        return s.str();
    }

    template <class T>
    void operator()(const char* name, const T& v) {
        out[name] = Text(v);
    }
};

// Gives every field a value no reset would give it.
struct Scribble {
    // Source of the reference values. It needs Text and ParticleSystem components, or the fields
    // of those types would stay null and count as not scribbled.
    GameObject* object;

    template <class T>
    void operator()(const char*, T& v) {
        // A bool is flipped because either constant might be its default. The test must also come
        // before the arithmetic one, since bool is an arithmetic type and -12345 would turn into
        // true.
        if constexpr (std::is_same_v<T, bool>)
            v = !v;
        else if constexpr (std::is_same_v<T, std::string>)
            v = "scribbled";
        else if constexpr (std::is_same_v<T, Vector2>)
            v = {-7.5f, -8.5f};
        else if constexpr (std::is_same_v<T, Color>)
            v = {0.1f, 0.2f, 0.3f, 0.4f};
        else if constexpr (std::is_same_v<T, StatusGame>)
            v = StatusGame::stop;
        else if constexpr (std::is_arithmetic_v<T>)
            v = static_cast<T>(-12345);
        else if constexpr (IsVector<T>::value)
            v.emplace_back();
        else if constexpr (std::is_same_v<T, Ref<GameObject>>)
            v = object;
        else if constexpr (std::is_same_v<T, Ref<Text>>)
            v = object->GetComponent<Text>();
        else if constexpr (std::is_same_v<T, Ref<ParticleSystem>>)
            v = object->GetComponent<ParticleSystem>();
        else if constexpr (std::is_same_v<T, std::shared_ptr<Sprite>>)
            v = std::make_shared<Sprite>();
        else
            v = MakeAudioClip("scribbled", {0.0f});
    }
};

// Takes a snapshot of all walked fields as text, keyed by field name, so two moments can be
// compared after the fields have changed.
std::map<std::string, std::string> DescribeHub() {
    std::map<std::string, std::string> hub;
    ForEachHubField(Describe{hub});
    return hub;
}

// A file that cannot be opened gives an empty string and no error, so the caller has to check for
// that.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

class SavedValuesTest : public StatePrefsFixture {};

// Works in two stages: the walk is compared with the header's own text, then the fields are reset,
// scribbled on and reset again. The first stage matters because a field unknown to the walk would
// escape the second.
TEST_F(SavedValuesTest, ResetCoversEveryField) {
    // The walk must know every field the header declares.
    const std::string header = ReadFile(std::string(QV_SOURCE_DIR) + "/game/state/Modules.h");
    ASSERT_FALSE(header.empty()) << QV_SOURCE_DIR;
    std::set<std::string> declared;
    // Each "inline static <type> <name>;" outside a function declaration.
    for (size_t at = header.find("inline static "); at != std::string::npos;
         at = header.find("inline static ", at + 1)) {
        const std::string decl = header.substr(at, header.find(';', at) - at);
        // A parenthesis before the semicolon marks a function, which holds no state to reset.
        if (decl.find('(') != std::string::npos) continue;
        // Takes the last word before the semicolon, so "inline static int totalKey" yields
        // "totalKey". Fields must be declared in this form, without an initializer, or the word
        // found would not be the name.
        declared.insert(decl.substr(decl.find_last_of(" *&>") + 1));
    }
    std::set<std::string> walked;
    for (const auto& [name, value] : DescribeHub()) walked.insert(name);
    EXPECT_EQ(declared, walked) << "HubFields.h and Modules.h list different fields";

    M::InitDefaults();
    const auto fresh = DescribeHub();

    World world;
    GameObject* object = world.CreateObject("scribble");
    object->AddComponent<Text>();
    object->AddComponent<ParticleSystem>();
    ForEachHubField(Scribble{object});
    const auto scribbled = DescribeHub();
    // Without this check a field that Scribble leaves at its default would pass the reset check
    // below without proving anything.
    for (const auto& [name, value] : fresh)
        EXPECT_NE(scribbled.at(name), value) << name << " was not scribbled";

    M::InitDefaults();
    const auto reset = DescribeHub();
    for (const auto& [name, value] : fresh)
        EXPECT_EQ(reset.at(name), value) << name << " is not reset";
}

// A value of the row's form that no default gives.
void ScribbleRow(const SavedValue& row) {
    // The variant holds a pointer to the field, and get_if returns a pointer to that, hence the
    // double dereference; the row is const but the field behind it is changed. A language is
    // stored as a code, so its index must exist in the list, which is why it gets 2 and not 7. The
    // thousandths value -7.25 is stored as -7250 and loses nothing.
    if (auto* const* v = std::get_if<int*>(&row.field))
        **v = row.form == SavedForm::LanguageCode ? 2 : 7;
    else if (auto* const* v = std::get_if<float*>(&row.field))
        **v = row.form == SavedForm::Thousandths ? -7.25f : 7.0f;
    else if (auto* const* v = std::get_if<std::string*>(&row.field))
        **v = "Abc9";
    else if (auto* const* v = std::get_if<std::vector<std::string>*>(&row.field))
        **v = {"004", "009"};
    else if (const auto* t = std::get_if<SavedTriple>(&row.field))
        *t->a = 4, *t->b = 5, *t->c = 6;
}

// Gives the current value behind a row as text, so one comparison serves all field types. The
// semicolons joining a triple belong to this text alone and need not match the stored form.
std::string RowValue(const SavedValue& row) {
    return std::visit(
        [](auto&& f) -> std::string {
            using T = std::decay_t<decltype(f)>;
            // A row without a field has no value to show.
            if constexpr (std::is_same_v<T, std::monostate>)
                return "";
            else if constexpr (std::is_same_v<T, SavedTriple>)
                return Describe::Text(*f.a) + ";" + Describe::Text(*f.b) + ";" +
                       Describe::Text(*f.c);
            else
                return Describe::Text(*f);
        },
        row.field);
}

TEST_F(SavedValuesTest, EveryReadRowSurvivesARelaunch) {
    std::set<std::string> keys;
    for (const SavedValue& row : SavedValues()) {
        // The second member of insert's result is false when the key is already there, which
        // exposes a duplicate row.
        EXPECT_TRUE(keys.insert(row.key).second) << row.key << " has two rows";
        // Marker rows take part in the duplicate check but not in the round trip.
        if (row.form == SavedForm::Marker) continue;
        // Sets the cipher key before anything is stored, and undoes what scribbling on the
        // previous row left in memory.
        Launch();
        ScribbleRow(row);
        // Recorded before the relaunch, which overwrites the field.
        const std::string written = RowValue(row);
        StoreSavedValue(row.key);
        // The twin shows that the value was written with the guard on.
        EXPECT_TRUE(PlayerPrefs::HasKey(std::string(row.key) + "mh")) << row.key;
        Launch();
        // Such a row is stored, yet a launch must leave its field at the initial value and ignore
        // the entry.
        if (row.load == SavedLoad::Never)
            EXPECT_EQ(RowValue(row), row.initial) << row.key << " is written only";
        else
            EXPECT_EQ(RowValue(row), written) << row.key;
    }
}

// Runs each operation against an empty store and checks three things: the value lands under the
// expected key, it passes the guard, and no other row's key appears.
TEST_F(SavedValuesTest, EachSaveOperationWritesItsOwnKey) {
    struct Case {
        void (*save)();
        const char* key;
    };
    // The key does not always follow the method's name: SaveListHeroUnlock writes
    // "SaveHeroUnlock", and SaveNetworkNamePlay writes "NetworkNamePlay". SaveSettingValue is
    // absent because it writes several keys and is checked at the end.
    const Case cases[] = {
        {M::SaveScore, "SaveScore"},
        {M::SaveCoin, "SaveCoin"},
        {M::SaveKey, "SaveKey"},
        {M::SaveSkis, "SaveSkis"},
        {M::SaveHeadStart, "SaveHeadStart"},
        {M::SaveScoreBooster, "SaveScoreBooster"},
        {M::SaveBodyHero, "SaveBodyHero"},
        {M::SaveSkisHero, "SaveSkisHero"},
        {M::SaveLevelRocket, "SaveLevelRocket"},
        {M::SaveLevelPower, "SaveLevelPower"},
        {M::SaveLevelMagnet, "SaveLevelMagnet"},
        {M::SaveLevelXPoint, "SaveLevelXPoint"},
        {M::SaveLevelCable, "SaveLevelCable"},
        {M::SaveLevelSkis, "SaveLevelSkis"},
        {M::SaveListHeroUnlock, "SaveHeroUnlock"},
        {M::SaveListSkisUnlock, "SaveSkisUnlock"},
        {M::SaveBonusFacebook, "SaveBonusFacebook"},
        {M::SaveCheckLanguage, "SaveCheckLanguage"},
        {M::SaveRateGame, "SaveRateGame"},
        {M::SaveCheckInviteFB, "SaveCheckInviteFB"},
        {M::SaveGameGuide, "SaveGameGuide"},
        {M::SaveDataMissions, "SaveDataMissions"},
        {M::SaveDataChallenge, "SaveDataChallenge"},
        {M::SaveDataMissionsOld, "SaveDataMissionsOld"},
        {M::SaveDataChallengeOld, "SaveDataChallengeOld"},
        {M::SaveIndexTypeTerrain, "SaveIndexTypeTerrain"},
        {M::SaveIndexRunTerrain, "SaveIndexRunTerrain"},
        {M::SavePointRunTerrain, "SavePointRunTerrain"},
        {M::SavePointHeroTerrain, "SavePointHeroTerrain"},
        {M::SaveCodeRunTerrain, "SaveCodeRunTerrain"},
        {M::SaveNetworkNamePlay, "NetworkNamePlay"},
        {M::SaveNetworkNameRoom, "NetworkNameRoom"},
        {M::SaveBonusWinFirst, "SaveBonusWinFirst"},
    };
    // No launch happens in this test, so the key is set by hand; writing and reading merely have
    // to use the same one.
    SaveLoadData::khoaBiMat = "c0ffe";
    for (const Case& c : cases) {
        // Emptied for each case, so that an entry from the previous one cannot be mistaken for a
        // stray write.
        PlayerPrefs::DeleteAll();
        const SavedValue& row = SavedValueOf(c.key);
        ScribbleRow(row);
        c.save();
        // A missing entry reads as empty through the guard but as "?" here, so the two sides
        // differ and the check fails.
        EXPECT_EQ(SaveLoadData::LoadData(c.key, true), PlayerPrefs::GetString(c.key, "?")) << c.key;
        EXPECT_TRUE(PlayerPrefs::HasKey(c.key)) << c.key;
        // The operation writes its own value and nothing else.
        PlayerPrefs::DeleteKey(c.key);
        PlayerPrefs::DeleteKey(std::string(c.key) + "mh");
        for (const SavedValue& other : SavedValues())
            EXPECT_FALSE(PlayerPrefs::HasKey(other.key)) << c.key << " wrote " << other.key;
    }

    // The settings are written together, in the order the table lists them.
    PlayerPrefs::DeleteAll();
    M::SaveSettingValue();
    // Checks both directions: each row marked as a setting must now be stored, and each other row
    // must not be.
    for (const SavedValue& row : SavedValues())
        EXPECT_EQ(PlayerPrefs::HasKey(row.key), row.setting) << row.key;
}

TEST_F(SavedValuesTest, AnUnknownKeyWritesNothingAndLeavesATrace) {
    // The counter keeps running across tests, so only the difference matters.
    const int before = wiring::reports();
    StoreSavedValue("SaveNoSuchValue");
    EXPECT_FALSE(PlayerPrefs::HasKey("SaveNoSuchValue"));
    // The extra report is expected only where tracing is switched on; the check that nothing was
    // stored holds either way.
    if (wiring::kTrace) {
        EXPECT_EQ(wiring::reports(), before + 1);
    }
}

}  // namespace
}  // namespace qv
