#pragma once
// At most `limit` posts per device within a sliding window. Kept in memory per process.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qv::score {

class RateLimiter {
public:
    RateLimiter(int limit, std::chrono::seconds window) : limit_(limit), window_(window) {}

    // Counts the attempt when it is allowed.
    bool Allow(std::string_view device, std::chrono::system_clock::time_point now);

private:
    void Sweep(int64_t nowMs);

    int limit_;
    std::chrono::seconds window_;
    std::mutex mutex_;
    // Keyed by a 64-bit hash of the device id and holding post times in milliseconds: a few
    // dozen bytes per active device, since a busy server sees hundreds of thousands of them
    // per window.
    std::unordered_map<uint64_t, std::vector<int64_t>> seen_;
    int64_t sweptMs_ = 0;
};

}  // namespace qv::score
