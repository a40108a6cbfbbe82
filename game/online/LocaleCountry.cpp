#include "game/online/LocaleCountry.h"

#include <cctype>
#include <cstdlib>


namespace qv {

std::string RegionOfLocale(std::string_view locale) {
    size_t us = locale.find('_');
    if (us == std::string_view::npos || us + 3 > locale.size()) return {};
    std::string region(locale.substr(us + 1, 2));
    for (char& c : region) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Anything after the two letters must end the region: "en_US.UTF-8", "de_DE@euro".
    if (us + 3 < locale.size()) {
        char next = locale[us + 3];
        if (next != '.' && next != '@') return {};
    }
    return region;
}

std::string LocaleRegion() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // The first locale variable set decides, as for the language.
        if (v && *v) return RegionOfLocale(v);
    }
    return {};
}

}  // namespace qv
