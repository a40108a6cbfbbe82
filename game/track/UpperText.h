#pragma once
// Capitals of a UTF-8 name for the HUD: ASCII, Latin-1, Latin Extended-A,
// Vietnamese, Greek and Cyrillic letters; everything else is kept as it is.
#include <string>
#include <string_view>

namespace qv {

std::string UpperText(std::string_view text);

}  // namespace qv
