#pragma once
// Reads and checks the catalogue file against the table registry of AllLanguages.
// File layout: {"tables": {"menuOn": {"EN": "On", "RU": ...}, "heroInfoHero": [{...}, ...]}};
// keys starting with "_" at the top are notes for translators.
#include <array>
#include <string>
#include <vector>

#include "game/localization/TextTable.h"

namespace qv {

using LanguageTexts = std::array<std::string, kLanguageCount>;

struct CatalogueRead {
    std::string error;  // "" when the catalogue is complete
    // Per entry of AllLanguages::Tables(): one row for a plain table, one per thing when nested.
    // Placeholders are already replaced and built tables filled in.
    std::vector<std::vector<LanguageTexts>> tables;
};

class CatalogueReader {
public:
    static CatalogueRead ReadFile(const std::string& path, int coinBonusInvite);
    static CatalogueRead ReadText(const std::string& json, int coinBonusInvite);
};

}  // namespace qv
