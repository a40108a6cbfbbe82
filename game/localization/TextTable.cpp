/*
 * Looks up catalogue texts by index and answers an index out of range with a shared empty object.
 * Asking a TextTable for a language loads the catalogue first, whereas picking a table from a
 * NestedTextTable does not.
 */
#include "game/localization/TextTable.h"

#include "game/localization/AllLanguages.h"

namespace qv {

const std::string& TextTable::operator[](int language) const {
    static const std::string empty;
    AllLanguages::EnsureLoaded();
    if (language < 0 || language >= kLanguageCount) return empty;
    return texts_[language];
}

std::array<std::string, kLanguageCount>::const_iterator TextTable::begin() const {
    AllLanguages::EnsureLoaded();
    return texts_.begin();
}

// Needs no load: texts_ is a fixed array, so its end does not move when the catalogue fills it.
std::array<std::string, kLanguageCount>::const_iterator TextTable::end() const {
    return texts_.end();
}

const TextTable& NestedTextTable::operator[](int thing) const {
    static const TextTable empty;
    if (thing < 0 || thing >= static_cast<int>(things_.size())) return empty;
    return things_[thing];
}

}  // namespace qv
