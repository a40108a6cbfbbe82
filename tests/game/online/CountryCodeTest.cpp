/*
 * Checks the plain lookups behind the country and language choice, without a world or a server. A
 * device language name gives a country code, that code is searched in the game's language list,
 * and a locale name gives a region.
 */
#include <gtest/gtest.h>

#include "game/online/LocaleCountry.h"

#include <algorithm>

#include "game/localization/AllLanguages.h"
#include "game/online/GetCountryPlayer.h"

using namespace qv;

TEST(GetCountryPlayer, ToCountryCode) {
    struct Case {
        const char* language;
        const char* code;
    };
    // Names are matched exactly, so "english" in lower case ends at the text "Null" just like an
    // unknown or an empty name.
    const Case cases[] = {
        {"English", "US"},
        {"Czech", "HK"},
        {"Bulgarian", "BJ"},
        {"Greek", "JR"},
        {"Faroese", "FU"},
        {"Basque", "US"},
        {"Serbo-Croatian", "SP"},
        {"Chinese Traditional", "CN"},
        {"Unknown", "Null"},
        {"Klingon", "Null"},
        {"", "Null"},
        {"english", "Null"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetCountryPlayer::ToCountryCode(c.language), c.code) << c.language;
    EXPECT_EQ(GetCountryPlayer::COUTRY_CODES.size(), 43u);
}

// The first-launch language step looks the code up in the language list.
TEST(GetCountryPlayer, DeviceLanguagesThatPickAGameLanguage) {
    const std::pair<const char*, int> picks[] = {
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
        {"Vietnamese", 10},
        {"English", -1},
        {"Italian", -1},
        {"Unknown", -1},
    };
    const auto& codes = AllLanguages::listLangShort;
    for (const auto& [language, index] : picks) {
        auto it = std::find(codes.begin(), codes.end(), GetCountryPlayer::ToCountryCode(language));
        // A code that is not in the list becomes -1. English gives "US", which no entry has, so it
        // picks nothing.
        int found = it == codes.end() ? -1 : static_cast<int>(it - codes.begin());
        EXPECT_EQ(found, index) << language;
    }
}

TEST(LocaleCountryTest, RegionOfLocale) {
    // The encoding after "." and the modifier after "@" are dropped, and "br" is raised to "BR". A
    // name with a script in the middle, or a region with a digit in it, gives an empty region.
    const std::pair<const char*, const char*> cases[] = {
        {"fr_FR.UTF-8", "FR"}, {"de_DE@euro", "DE"}, {"pt_br", "BR"}, {"en_US", "US"},
        {"C", ""},             {"POSIX", ""},        {"en", ""},      {"en_", ""},
        {"zh_Hans_CN", ""},    {"xx_1Y", ""},        {"", ""},
    };
    for (auto [locale, region] : cases) EXPECT_EQ(qv::RegionOfLocale(locale), region) << locale;
}
