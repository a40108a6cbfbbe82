// Which device languages pick a language on the first launch, and what is stored.
#include "game/localization/AllLanguages.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"
#include "game/state/StatePrefsFixture.h"

namespace qv {
namespace {

class LanguageAtLaunchTest : public StatePrefsFixture {};

TEST_F(LanguageAtLaunchTest, EveryDeviceLanguageOfTheTableIsAdoptedAndStored) {
    // Several device languages may share one index: Catalan takes the 4 of Spanish, and the three
    // Chinese names take 9.
    const std::pair<const char*, int> rows[] = {
        {"Russian", 1},
        {"French", 2},
        {"German", 3},
        {"Spanish", 4},
        {"Catalan", 4},
        {"Portuguese", 5},
        {"Arabic", 6},
        {"Japanese", 7},
        {"Korean", 8},
        {"Chinese", 9},
        {"Chinese Simplified", 9},
        {"Chinese Traditional", 9},
        {"Vietnamese", 10},
    };
    for (const auto& [language, index] : rows) {
        SCOPED_TRACE(language);
        // The launch of the previous row left its language and a "0" in the preferences, so each
        // row starts from an empty store.
        PlayerPrefs::DeleteAll();
        SetLanguage(language);
        Launch();
        EXPECT_EQ(Modules::indexLanguage, index);
        EXPECT_EQ(Modules::autoCheckLang, 0);
        EXPECT_EQ(SaveLoadData::LoadData("SaveCheckLanguage", true), "0");
        // What is stored is the short code found at the index, so the order of listLangShort
        // matters to this table.
        EXPECT_EQ(SaveLoadData::LoadData("SaveSetLanguage", true),
                  AllLanguages::listLangShort[index]);
    }
}

TEST_F(LanguageAtLaunchTest, LanguagesOutsideTheTableAdoptNothingAndKeepChecking) {
    for (const char* language : {"English", "Italian"}) {
        SCOPED_TRACE(language);
        PlayerPrefs::DeleteAll();
        SetLanguage(language);
        Launch();
        // Index 0 alone can't tell a choice from none. The flag still at 1 and the absent key show
        // that nothing was adopted.
        EXPECT_EQ(Modules::indexLanguage, 0);
        EXPECT_EQ(Modules::autoCheckLang, 1);
        EXPECT_FALSE(PlayerPrefs::HasKey("SaveCheckLanguage"));
    }
}

}  // namespace
}  // namespace qv
