/*
 * Checks the game's text catalogue: how its tables are registered, how each one is shaped, and the
 * wording that other code relies on. Several tests walk AllLanguages::Tables() through
 * ForEachText, which flattens plain and nested tables into calls of name, language and table, so a
 * newly registered table is covered at once and only the expected counts need an edit. Index 0 is
 * English and is the reference the other ten languages are compared with. The tables are static
 * and shared by the tests, which only read them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "game/localization/AllLanguages.h"
#include "game/localization/ColorMarkup.h"

using namespace qv;

namespace {

// Calls fn for every text of every table, nested ones included.
void ForEachText(
    const std::function<void(const std::string& where, int language, const TextTable& table)>& fn) {
    for (const TextTableInfo& info : AllLanguages::Tables()) {
        // An entry has either a plain table or a nested one; the else branch uses nested without a
        // check and relies on the registry test to prove that one is set.
        if (info.table) {
            for (int i = 0; i < kLanguageCount; ++i) fn(info.name, i, *info.table);
        } else {
            for (size_t k = 0; k < info.nested->size(); ++k)
                for (int i = 0; i < kLanguageCount; ++i)
                    fn(std::string(info.name) + "[" + std::to_string(k) + "]", i,
                       (*info.nested)[static_cast<int>(k)]);
        }
    }
}

// Resumes one character after each hit, so overlapping matches count too: "aa" is found twice in
// "aaa".
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(AllLanguages, ShippedCatalogueLoadsOnFirstUse) {
    // This read comes before EnsureLoaded on purpose: it shows that touching a table is enough to
    // load the catalogue.
    EXPECT_EQ(AllLanguages::topNoName[0], "No name");
    EXPECT_EQ(AllLanguages::EnsureLoaded(), "");
    EXPECT_TRUE(AllLanguages::IsLoaded());
}

TEST(AllLanguages, LanguageListsHoldElevenLanguagesInTableOrder) {
    // The sizes are asserted, not just expected, because entries 3 and 6 are read below and a
    // shorter list would be indexed past its end.
    ASSERT_EQ(AllLanguages::listLanguage.size(), size_t(kLanguageCount));
    ASSERT_EQ(AllLanguages::listLangShort.size(), size_t(kLanguageCount));
    ASSERT_EQ(AllLanguages::listSupport.size(), size_t(kLanguageCount));
    EXPECT_EQ(AllLanguages::listLangShort,
              (std::vector<std::string>{"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN",
                                        "VN"}));
    EXPECT_EQ(AllLanguages::listLanguage[3], "Deutsch");
    EXPECT_EQ(AllLanguages::listLanguage[6], "عربى");
    EXPECT_TRUE(std::all_of(AllLanguages::listSupport.begin(), AllLanguages::listSupport.end(),
                            [](bool b) { return b; }));
}

TEST(AllLanguages, RegistryHoldsEveryGroupWithItsCount) {
    std::map<TextGroup, int> perGroup;
    std::set<std::string> names;
    std::map<std::string, size_t> nested;
    for (const TextTableInfo& info : AllLanguages::Tables()) {
        ++perGroup[info.group];
        EXPECT_TRUE(names.insert(info.name).second) << info.name;
        // Comparing the two null tests for inequality means exactly one of the pointers is set.
        EXPECT_NE(info.table == nullptr, info.nested == nullptr) << info.name;
        if (info.nested) nested[info.name] = info.nested->size();
    }
    // A nested table counts once here, however many tables it holds. The groups add up to 168
    // entries: 164 plain tables and the 4 nested ones listed below.
    EXPECT_EQ(perGroup[TextGroup::menu], 59);
    EXPECT_EQ(perGroup[TextGroup::play], 26);
    EXPECT_EQ(perGroup[TextGroup::hero], 7);
    EXPECT_EQ(perGroup[TextGroup::top], 11 + 4);  // + the board tabs' empty and failed notes
    EXPECT_EQ(perGroup[TextGroup::shop], 23);
    EXPECT_EQ(perGroup[TextGroup::other], 5);
    EXPECT_EQ(perGroup[TextGroup::notifi], 2);
    EXPECT_EQ(perGroup[TextGroup::services], 1);
    EXPECT_EQ(perGroup[TextGroup::race], 30);
    EXPECT_EQ(nested, (std::map<std::string, size_t>{{"heroInfoHero", 7},
                                                     {"heroInfoHoverboard", 10},
                                                     {"otherNameItemBonus", 5},
                                                     {"otherInfoItemBonus", 5}}));
}

TEST(AllLanguages, EveryTableHasElevenFilledEntries) {
    int tables = 0;
    ForEachText([&](const std::string& where, int language, const TextTable& table) {
        EXPECT_EQ(table.size(), size_t(kLanguageCount)) << where;
        EXPECT_FALSE(table[language].empty()) << where << " " << language;
        // Each table is reported eleven times, so counting only at English counts it once. The
        // expected sum is 191: 164 plain tables plus the 27 inside the nested ones (7 + 10 + 5 +
        // 5).
        if (language == 0) ++tables;
    });
    // + the location permission, the races (and ghost races), the board tabs' notes
    EXPECT_EQ(tables, 129 + 7 + 10 + 5 + 5 + 1 + 30 + 4);
}

TEST(AllLanguages, MarkupAndLineBreaksSitWhereEnglishHasThem) {
    ForEachText([](const std::string& where, int language, const TextTable& table) {
        const std::string& text = table[language];
        std::string label = where + " " + AllLanguages::listLangShort[language];
        EXPECT_TRUE(ColorTagsBalanced(text)) << label;
        // Tags are compared with the English entry, so a translation that drops a highlight or
        // changes its colour fails even when its own tags balance.
        EXPECT_EQ(ColorTagsOf(text), ColorTagsOf(table[0])) << label;
        EXPECT_EQ(Count(text, "\n"), Count(table[0], "\n")) << label;
        EXPECT_EQ(text.find('{'), std::string::npos) << label << ": placeholder left";
    });
}

TEST(AllLanguages, EnglishEntries) {
    struct Case {
        const TextTable& table;
        const char* english;
    };
    // The rows mix colour tags, line breaks, nested tables and inserted values, and are compared
    // in full. A change to one of these English texts has to be repeated here.
    const Case cases[] = {
        {AllLanguages::menuNoteInvite,
         "Send out invitations to your friends <color=green>(300 coins/ friend)</color>. The more "
         "friends you invite, the more coins you will get."},
        {AllLanguages::menuInforDetail, "Quorvane is a fun, addicting, endless running game."},
        {AllLanguages::menuInforEnd, "points, in Quorvane, what about you?"},
        {AllLanguages::menuNoteShare,
         "Share this game with your friends to unlock <color=green>Stela</color> for free."},
        {AllLanguages::menuNoteKeys,
         "Click the button below to get free <color=orange>KEYS</color>."},
        {AllLanguages::menuCompititor, "COMPETITOR\n(Need to reset)"},
        {AllLanguages::playUseHoverboard, "Double tap to\nuse <color=lime>HOVERBOARD</color>"},
        {AllLanguages::playBeginMove, "Gorgeous moves!\n<color=lime>Let's GO!</color>"},
        {AllLanguages::playBonusContent,
         "You get <color=orange>5000</color> coins and unlock the <color=green>Outspace "
         "SL</color> for the first time play."},
        {AllLanguages::heroInfoHero[4],
         "Name: Runubis\nOrigin Egypt\nHeight: 150 cm\nWeight: 48 kg\nHobbies: Mystical "
         "Adventures"},
        {AllLanguages::heroInfoHoverboard[9],
         "Turbo GX Sport\nLength: 80 cm\nWidth: 50 cm\nWeight: 3.8 kg"},
        {AllLanguages::otherNameItemBonus[4], "SCOREBOOSTER"},
        {AllLanguages::otherInfoItemBonus[1], "Helps you revive when you crash."},
        {AllLanguages::notifiContent,
         "You can be the best! Hurry back and put your skills at test!"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.table[0], c.english);
}

TEST(AllLanguages, ComposedEntriesCarryTheirValuesInEveryLanguage) {
    for (int i = 0; i < kLanguageCount; ++i) {
        // The title is the same in all languages, so it is compared whole. The others are only
        // searched, since the words around the value differ; the 300 must stand in these digits in
        // Arabic too.
        EXPECT_EQ(AllLanguages::notifiTitle[i], "Quorvane");
        EXPECT_NE(AllLanguages::menuNoteInvite[i].find("300"), std::string::npos) << i;
        EXPECT_NE(AllLanguages::menuInforDetail[i].find("Quorvane"), std::string::npos) << i;
        EXPECT_NE(AllLanguages::menuInforEnd[i].find("Quorvane"), std::string::npos) << i;
    }
}

TEST(AllLanguages, ExampleRowStoredAsWritten) {
    const std::vector<std::string> row{
        "Tap to play",      "Побежали!",        "Appuyez pour jouer", "Tippen zum Spielen",
        "Toque para jugar", "Toque para jogar", "انقر للعب",          "タップしてスタート",
        "탭하여 시작",      "点击开始游戏",     "Chạm để chơi"};
    // Copied into a vector so that the whole row compares at once, which pins the order of the
    // languages as well as the bytes of the non-Latin scripts.
    std::vector<std::string> got(AllLanguages::menuTapToPlay.begin(),
                                 AllLanguages::menuTapToPlay.end());
    EXPECT_EQ(got, row);
}

// Texts other code depends on by content, not only by position.
TEST(AllLanguages, TextsThatCodeReadsBack) {
    // Holds Cancel in all languages, so each Apply text is checked against every one of them and
    // not just against its own language.
    std::set<std::string> cancels(AllLanguages::menuCancel.begin(), AllLanguages::menuCancel.end());
    for (int i = 0; i < kLanguageCount; ++i) {
        // The mission dialog tells its Cancel state by the text on the button.
        EXPECT_EQ(cancels.count(AllLanguages::menuApply[i]), 0u) << i;
        // The race result puts the number of wins in place of "?".
        EXPECT_EQ(Count(AllLanguages::playWinXTimes[i], "?"), 1) << i;
    }
}

TEST(AllLanguages, OtherLanguagesAreTranslated) {
    // Brand names, the entries kept in English everywhere and shared words stay the same;
    // a language that copies more than a quarter of English was left untranslated.
    std::vector<int> sameAsEnglish(kLanguageCount, 0);
    int total = 0;
    ForEachText([&](const std::string&, int language, const TextTable& table) {
        if (language == 0) ++total;
        if (table[language] == table[0]) ++sameAsEnglish[language];
    });
    // Starts at 1 because English always equals itself. With 191 tables, 47 shared texts pass (188
    // < 191) and 48 fail (192).
    for (int i = 1; i < kLanguageCount; ++i)
        EXPECT_LT(sameAsEnglish[i] * 4, total) << AllLanguages::listLangShort[i];
}

TEST(AllLanguages, LookupsOutsideTheTablesReadEmpty) {
    // kLanguageCount is the first index past the end. The nested lookups below miss on the outer
    // index, and the table they get back must still be readable at 0.
    EXPECT_EQ(AllLanguages::menuOn[kLanguageCount], "");
    EXPECT_EQ(AllLanguages::menuOn[-1], "");
    EXPECT_EQ(AllLanguages::heroInfoHero[7][0], "");
    EXPECT_EQ(AllLanguages::heroInfoHoverboard[-1][0], "");
}

TEST(AllLanguages, CatalogueNeverChangesOnceBuilt) {
    // A copy, so it would keep the old text if the table were rebuilt. Reading it also loads the
    // catalogue first, so the Load below is a late one even when this test runs alone.
    std::string before = AllLanguages::menuNoteInvite[2];
    EXPECT_EQ(AllLanguages::Load("/nonexistent", 999), "");
    EXPECT_EQ(AllLanguages::menuNoteInvite[2], before);
}
