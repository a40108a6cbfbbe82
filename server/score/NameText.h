#pragma once
// Player names as other players see them in the lists.
#include <string>
#include <string_view>

namespace qv::score {

// Drops the characters that change how the text around them reads without showing
// themselves: direction overrides and isolates, zero-width and joiner marks, fillers and
// other invisible format characters, and C1 controls. `utf8` must be valid UTF-8.
std::string RemoveInvisible(std::string_view utf8);

}  // namespace qv::score
