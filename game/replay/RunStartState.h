#pragma once
// The starting state of a run that changes play: every saved value (character, board,
// upgrade levels, items in hand, keys, settings such as the swipe sensitivity, the
// track's resume point) exactly as the run saw it, and whether it was a race.
#include <string>
#include <utility>
#include <vector>

namespace qv {

using RunStartEntries = std::vector<std::pair<std::string, std::string>>;

RunStartEntries CaptureRunStart();
// Sets the hub's fields from a captured state; entries it does not know are ignored.
void ApplyRunStart(const RunStartEntries& entries);

}  // namespace qv
