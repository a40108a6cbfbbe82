#pragma once
// Made-up players for load tests: plausible names, scores, countries and race counters.
#include <cstdint>
#include <string>

#include "server/score/ScoreStore.h"

namespace qv::score {

// Adds `count` players with ids "fill-N" in large transactions. Error text, empty on success.
std::string FillPlayers(ScoreStore& store, int64_t count, uint64_t seed = 1);

}  // namespace qv::score
