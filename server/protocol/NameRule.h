#pragma once
// The one rule for every name the servers store and show to other players (score rows,
// videos, rooms, players, social accounts), so a name reads the same everywhere.
#include <cstddef>
#include <string>
#include <string_view>

namespace qv::protocol {

// Combining marks kept after one base character: enough for any language's stacked
// accents, too few to pile marks over the rows around it.
inline constexpr size_t kCombiningMarksMax = 3;

// False when `in` is longer than `maxBytes` or not valid UTF-8. Otherwise `out` is the name
// as shown: control characters, direction overrides and isolates, zero-width and other
// invisible format characters removed; combining marks past kCombiningMarksMax on one
// character dropped; spaces at either end trimmed. `out` is empty when nothing visible
// remains: callers refuse the name or put their default in its place.
bool CleanName(std::string_view in, size_t maxBytes, std::string& out);

// The same removals on text already known to be valid UTF-8 of a bounded size.
std::string VisibleText(std::string_view utf8);

}  // namespace qv::protocol
