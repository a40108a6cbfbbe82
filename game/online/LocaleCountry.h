#pragma once
// Desktops have no location service: until a country has been detected, the
// region of the user's locale ("fr_FR.UTF-8" → "FR") stands in for it, so the
// country board works from the first run.
#include <string>
#include <string_view>

namespace qv {

// The region of a locale name, or empty when it has none ("C", "POSIX", "en").
std::string RegionOfLocale(std::string_view locale);
// Saves the locale's region under "CodeCountry" when nothing is stored there yet.
void AdoptLocaleCountry();

}  // namespace qv
