#pragma once
// A fingerprint of the data files that change play (track tables, catalogue and prices);
// a replay made with other content cannot be expected to run the same.
#include <cstdint>

namespace qv {

uint64_t ContentHash();

}  // namespace qv
