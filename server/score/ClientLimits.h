#pragma once
// Per-client allowances (new accounts per address, friend-code guesses, shares, video
// uploads and their bytes) counted in the database, so every process on it and every
// restart sees the same counts. Windows are fixed: they start at multiples of their length
// since 1970.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "server/score/SqlDatabase.h"

namespace qv::score {

class ClientLimits {
public:
    // Creates the table when missing. Error text, empty on success.
    std::string Open(SqlDatabase& db, bool postgres);

    // Adds `amount` to the count of `key` in the window of `now` when the sum stays within
    // `limit`; `allowed` says whether it did. A limit of 0 or less allows everything.
    std::string Take(const std::string& key, std::chrono::seconds window, int64_t amount,
                     int64_t limit, std::chrono::system_clock::time_point now, bool& allowed);

private:
    SqlDatabase* db_ = nullptr;
    std::atomic<uint64_t> takes_{0};
};

}  // namespace qv::score
