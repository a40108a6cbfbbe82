/*
 * Reads the shipped text catalogue, damages parsed copies of it in memory and checks that the
 * reader names what is wrong. Expectations are matched as fragments of one error string, which is
 * empty when a read succeeds. The last test covers the colour tag helpers on their own.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/localization/AllLanguages.h"
#include "game/localization/CatalogueReader.h"
#include "game/localization/ColorMarkup.h"

using namespace qv;
using nlohmann::json;

namespace {

// If the file can't be opened the text stays empty and json::parse throws, so the calling test
// fails here instead of comparing against nothing.
json ShippedCatalogue() {
    std::ifstream in(AllLanguages::CataloguePath(AllLanguages::DefaultAssetDir()));
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

// Parses the file anew on each call, so one case's damage can't reach the next. The change gets a
// reference into the document and its edits are part of the dump.
std::string ErrorAfter(const std::function<void(json& tables)>& change) {
    json doc = ShippedCatalogue();
    change(doc["tables"]);
    return CatalogueReader::ReadText(doc.dump(), 300).error;
}

// Positions in this list are also positions in CatalogueRead::tables. An unknown name gives the
// size of the list, which is past the end, so callers must pass a name that exists.
size_t TableIndex(const std::string& name) {
    const auto& tables = AllLanguages::Tables();
    for (size_t t = 0; t < tables.size(); ++t)
        if (name == tables[t].name) return t;
    return tables.size();
}

}  // namespace

TEST(CatalogueReader, ShippedFileIsComplete) {
    CatalogueRead read = CatalogueReader::ReadFile(
        AllLanguages::CataloguePath(AllLanguages::DefaultAssetDir()), 300);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.tables.size(), AllLanguages::Tables().size());
}

TEST(CatalogueReader, FaultsNameTableAndLanguage) {
    struct Case {
        const char* fault;
        std::function<void(json&)> change;
        std::vector<std::string> named;
    };
    // All fragments of a case must appear in the message. The lost placeholder case writes the
    // reward 300 as plain digits and is still refused, so the check looks for the placeholder
    // itself. The misspelt table is added as a copy beside the intact original, which leaves the
    // unknown name as the only fault.
    const Case cases[] = {
        {"missing language",
         [](json& t) { t["menuOn"].erase("RU"); },
         {"'menuOn'", "RU (Русский)"}},
        {"missing table", [](json& t) { t.erase("shopTotal"); }, {"'shopTotal'", "missing"}},
        {"missing nested language",
         [](json& t) { t["heroInfoHero"][3].erase("JP"); },
         {"'heroInfoHero' entry 3", "JP (日本語)"}},
        {"short nested table",
         [](json& t) { t["heroInfoHoverboard"].erase(9); },
         {"'heroInfoHoverboard'", "10 entries"}},
        {"number for a text", [](json& t) { t["menuOff"]["DE"] = 5; }, {"'menuOff'", "DE"}},
        {"empty text", [](json& t) { t["topLoading"]["VN"] = ""; }, {"'topLoading'", "VN"}},
        {"open colour tag",
         [](json& t) { t["menuNoteRate"]["FR"] = "<color=green>Notez"; },
         {"'menuNoteRate'", "colour tags", "FR"}},
        {"lost placeholder",
         [](json& t) { t["menuNoteInvite"]["KR"] = "<color=green>(300)</color>"; },
         {"'menuNoteInvite'", "{coinBonusInvite}", "KR"}},
        {"unknown language", [](json& t) { t["menuHigh"]["XX"] = "Hi"; }, {"'menuHigh'", "'XX'"}},
        {"misspelt table",
         [](json& t) { t["menuTapToPlya"] = t["menuTapToPlay"]; },
         {"unknown table 'menuTapToPlya'"}},
    };
    for (const Case& c : cases) {
        std::string error = ErrorAfter(c.change);
        for (const std::string& part : c.named)
            EXPECT_NE(error.find(part), std::string::npos) << c.fault << ": " << error;
    }
}

TEST(CatalogueReader, ReportsEveryFaultAtOnce) {
    // The two faults sit in different tables, so a reader that stopped at the first one would fail
    // one of the checks below.
    std::string error = ErrorAfter([](json& t) {
        t["menuOn"].erase("EN");
        t["playCoins"].erase("CN");
    });
    EXPECT_NE(error.find("'menuOn' has no text for language EN"), std::string::npos) << error;
    EXPECT_NE(error.find("'playCoins' has no text for language CN"), std::string::npos) << error;
}

TEST(CatalogueReader, BrokenFilesAreRefused) {
    EXPECT_NE(CatalogueReader::ReadText("{\"tables\": {", 300).error.find("not valid JSON"),
              std::string::npos);
    EXPECT_NE(CatalogueReader::ReadText("[]", 300).error.find("\"tables\""), std::string::npos);
    std::string missing = CatalogueReader::ReadFile("/nonexistent/catalogue.json", 300).error;
    EXPECT_NE(missing.find("/nonexistent/catalogue.json"), std::string::npos) << missing;
    // A refused document leaves no tables behind, so callers must look at the error before they
    // index.
    EXPECT_TRUE(CatalogueReader::ReadText("[]", 300).tables.empty());
}

TEST(CatalogueReader, ComposesWithTheGivenInviteReward) {
    CatalogueRead read = CatalogueReader::ReadText(ShippedCatalogue().dump(), 450);
    // Has to be fatal, because the lines below index into tables that a failed read leaves empty.
    ASSERT_EQ(read.error, "");
    // The indexes are table, entry, language. A table without nested entries is read through entry
    // 0. The reward here is 450, unlike the 300 used elsewhere, so the text must take it from the
    // argument.
    const LanguageTexts& invite = read.tables[TableIndex("menuNoteInvite")][0];
    EXPECT_NE(invite[0].find("(450 coins/ friend)"), std::string::npos) << invite[0];
    EXPECT_EQ(read.tables[TableIndex("notifiTitle")][0][10], "Quorvane");
}

TEST(ColorMarkup, BalanceOfTags) {
    struct Case {
        const char* text;
        bool balanced;
    };
    // Order counts as well as number: a closing tag ahead of its opening one is unbalanced
    // although there is one of each. A lone "<" is plain text, while a tag without its ">" or
    // without a colour is refused.
    const Case cases[] = {
        {"plain text", true},
        {"<color=green>Rate</color> and review.", true},
        {"<color=lime>a <color=#ff0000>b</color></color>", true},
        {"3 < 4", true},
        {"<color=green>open", false},
        {"closed</color>", false},
        {"</color><color=green>", false},
        {"<color=green", false},
        {"<color=>x</color>", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ColorTagsBalanced(c.text), c.balanced) << c.text;
    EXPECT_EQ(ColorTagsOf("a <color=green>b</color> <color=lime>c</color>"),
              (std::vector<std::string>{"<color=green>", "</color>", "<color=lime>", "</color>"}));
}
