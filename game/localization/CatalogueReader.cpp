/*
 * Turns the JSON text catalogue into rows of strings, one string per language, lined up by index
 * with AllLanguages::Tables(). ReadFile loads the bytes and hands them to ReadText, which parses
 * them and checks the entries against that registry. Faults found after parsing are gathered in a
 * Problems list, so one run can report many of them. When there is a fault the caller gets an
 * error text and no tables; otherwise Compose puts in the game name and the coin bonus as the last
 * step.
 */
#include "game/localization/CatalogueReader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "game/localization/AllLanguages.h"
#include "game/localization/ColorMarkup.h"

namespace qv {

namespace {

using nlohmann::json;

constexpr size_t kMaxReported = 20;

class Problems {
public:
    void Add(std::string text) {
        // Past the cap a problem is still counted but its text is dropped, so 23 problems give 20
        // lines and then "... and 3 more".
        if (list_.size() < kMaxReported) list_.push_back(std::move(text));
        ++count_;
    }
    bool Empty() const { return count_ == 0; }
    // One problem a line.
    std::string Text() const {
        std::string out;
        for (const std::string& p : list_) out += (out.empty() ? "" : "\n") + p;
        if (count_ > list_.size())
            out += "\n... and " + std::to_string(count_ - list_.size()) + " more";
        return out;
    }

private:
    std::vector<std::string> list_;
    size_t count_ = 0;
};

std::string LanguageLabel(int i) {
    return AllLanguages::listLangShort[i] + " (" + AllLanguages::listLanguage[i] + ")";
}

void ReplaceAll(std::string& text, std::string_view mark, const std::string& value) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
        text.replace(at, mark.size(), value);
        // The search resumes behind the inserted value. ReadFile replaces "\n" by "\n  ", and
        // without this step the new "\n" would be found again and the loop would not end.
        at += value.size();
    }
}

// One {"EN": ..., "RU": ...} object into row; `where` names it in messages.
void ReadLanguages(const json& node, const std::string& where, const TextTableInfo& info,
                   LanguageTexts& row, Problems& problems) {
    if (!node.is_object()) {
        problems.Add(where + " must be an object of texts by language code");
        return;
    }
    // A mistyped code shows up twice: "RUS" in place of "RU" is reported here as unknown, and the
    // loop below reports that RU has no text.
    for (const auto& [code, value] : node.items()) {
        bool known = false;
        for (const std::string& c : AllLanguages::listLangShort) known = known || c == code;
        if (!known) problems.Add(where + " has an unknown language '" + code + "'");
    }
    for (int i = 0; i < kLanguageCount; ++i) {
        auto it = node.find(AllLanguages::listLangShort[i]);
        std::string lang = " for language " + LanguageLabel(i);
        if (it == node.end()) {
            problems.Add(where + " has no text" + lang);
        } else if (!it->is_string()) {
            problems.Add(where + " has a text that is not a string" + lang);
        } else if (it->get_ref<const std::string&>().empty()) {
            problems.Add(where + " has an empty text" + lang);
        } else {
            // The text is stored before its tags and mark are checked. A failed check still adds a
            // problem, and ReadText then drops the tables.
            row[i] = it->get<std::string>();
            if (!ColorTagsBalanced(row[i]))
                problems.Add(where + " has unbalanced colour tags" + lang);
            // The first character is tested, so a table that needs no mark has an empty string
            // here, not a null pointer.
            if (*info.requiredMark && row[i].find(info.requiredMark) == std::string::npos)
                problems.Add(where + " lacks " + info.requiredMark + lang);
        }
    }
}

// Visits the tables that do not come from the file too: their rows are still empty strings here,
// and those of source gameName get their text before the marks are replaced.
void Compose(CatalogueRead& read, int coinBonusInvite) {
    const auto& tables = AllLanguages::Tables();
    std::string coins = std::to_string(coinBonusInvite);
    for (size_t t = 0; t < tables.size(); ++t) {
        for (LanguageTexts& row : read.tables[t]) {
            for (std::string& text : row) {
                if (tables[t].source == TextSource::gameName) text = AllLanguages::gameName;
                ReplaceAll(text, AllLanguages::kGameNameMark, AllLanguages::gameName);
                ReplaceAll(text, AllLanguages::kCoinBonusMark, coins);
            }
        }
    }
}

}  // namespace

CatalogueRead CatalogueReader::ReadFile(const std::string& path, int coinBonusInvite) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        CatalogueRead read;
        read.error = "text catalogue " + path + ": cannot open (" + std::strerror(errno) + ")";
        return read;
    }
    std::ostringstream text;
    text << in.rdbuf();
    CatalogueRead read = ReadText(text.str(), coinBonusInvite);
    if (!read.error.empty()) {
        // The first line is indented here and the following ones by ReplaceAll, so "a\nb" becomes
        // "  a\n  b" under the path.
        std::string indented = "  " + read.error;
        ReplaceAll(indented, "\n", "\n  ");
        read.error = "text catalogue " + path + ":\n" + indented;
    }
    return read;
}

CatalogueRead CatalogueReader::ReadText(const std::string& text, int coinBonusInvite) {
    CatalogueRead read;
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        read.error = std::string("not valid JSON: ") + e.what();
        return read;
    }
    auto tablesNode = doc.is_object() ? doc.find("tables") : doc.end();
    if (!doc.is_object() || tablesNode == doc.end() || !tablesNode->is_object()) {
        read.error = "the file must be an object with a \"tables\" object";
        return read;
    }

    Problems problems;
    for (const auto& [key, value] : doc.items())
        if (key != "tables" && !key.starts_with("_")) problems.Add("unknown entry '" + key + "'");

    const auto& tables = AllLanguages::Tables();
    std::set<std::string> expected;
    read.tables.resize(tables.size());
    for (size_t t = 0; t < tables.size(); ++t) {
        const TextTableInfo& info = tables[t];
        size_t things = info.nested ? info.nested->size() : 1;
        // Rows are sized before the source test, so a table that is not read from the file keeps
        // its place and has rows for Compose to fill.
        read.tables[t].resize(things);
        if (info.source != TextSource::file) continue;
        expected.insert(info.name);

        std::string where = std::string("table '") + info.name + "'";
        auto node = tablesNode->find(info.name);
        if (node == tablesNode->end()) {
            problems.Add(where + " is missing");
        } else if (!info.nested) {
            ReadLanguages(*node, where, info, read.tables[t][0], problems);
        } else if (!node->is_array() || node->size() != things) {
            problems.Add(where + " must be a list of " + std::to_string(things) + " entries");
        } else {
            for (size_t k = 0; k < things; ++k)
                ReadLanguages((*node)[k], where + " entry " + std::to_string(k), info,
                              read.tables[t][k], problems);
        }
    }
    // Notes starting with "_" are not exempt inside "tables". A registered table whose source is
    // not the file is not in expected either, so giving a text for it counts as an error.
    for (const auto& [key, value] : tablesNode->items())
        if (!expected.count(key)) problems.Add("unknown table '" + key + "'");

    if (!problems.Empty()) {
        read.error = problems.Text();
        read.tables.clear();
        return read;
    }
    Compose(read, coinBonusInvite);
    return read;
}

}  // namespace qv
