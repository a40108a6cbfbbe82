#pragma once
// Desktops name a region in the user's locale ("fr_FR.UTF-8" → "FR"): the
// country for a device language that the country table does not know.
#include <string>
#include <string_view>

namespace qv {

// The region of a locale name, or empty when it has none ("C", "POSIX", "en").
std::string RegionOfLocale(std::string_view locale);
// The region of the first locale variable set (LC_ALL, LC_MESSAGES, LANG), or empty.
std::string LocaleRegion();

}  // namespace qv
