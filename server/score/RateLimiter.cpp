/*
 * Keeps a sliding window of accepted posts per device. Allow drops expired times, compares what is
 * left with the limit, and now and then calls Sweep, which relies on the mutex already being held.
 */
#include "server/score/RateLimiter.h"

#include <functional>

namespace qv::score {

bool RateLimiter::Allow(std::string_view device, std::chrono::system_clock::time_point now) {
    const int64_t nowMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const int64_t windowMs = std::chrono::milliseconds(window_).count();
    std::lock_guard lock(mutex_);
    // Devices that went quiet are forgotten now and then, so memory follows the active ones.
    if (nowMs - sweptMs_ >= windowMs / 4) Sweep(nowMs);
    std::vector<int64_t>& times = seen_[std::hash<std::string_view>{}(device)];
    size_t expired = 0;
    while (expired < times.size() && nowMs - times[expired] >= windowMs) ++expired;
    times.erase(times.begin(), times.begin() + static_cast<long>(expired));
    // Refused attempts are not recorded, so retrying does not lengthen the wait. With a limit of
    // 3, a fourth post passes once the first is a full window old.
    if (static_cast<int>(times.size()) >= limit_) return false;
    times.push_back(nowMs);
    return true;
}

void RateLimiter::Sweep(int64_t nowMs) {
    sweptMs_ = nowMs;
    const int64_t windowMs = std::chrono::milliseconds(window_).count();
    for (auto it = seen_.begin(); it != seen_.end();) {
        if (it->second.empty() || nowMs - it->second.back() >= windowMs)
            it = seen_.erase(it);
        else
            ++it;
    }
}

}  // namespace qv::score
