#pragma once
// The score server's counters for GET /metrics, in Prometheus text: requests by script and
// status, their time as histograms, commits and their sizes, board-cache hits and refusals
// for rate. Counting is lock-free: scripts and statuses fall into fixed slots, and each
// thread counts into a shard of its own, so I/O threads never fight over a cache line.
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace qv::score {

class ScoreMetrics {
public:
    static constexpr std::array<const char*, 12> kScripts{"PostScoreQV.php",
                                                          "GetScoreQV.php",
                                                          "GetScoreCountryQV.php",
                                                          "GetDataMultiplayerQV.php",
                                                          "GetMissions.php",
                                                          "GetChallenge.php",
                                                          "boards",
                                                          "players",
                                                          "videos",
                                                          "metrics",
                                                          "healthz",
                                                          "other"};
    static constexpr std::array<int, 14> kStatuses{200, 302, 400, 403, 404, 405, 411,
                                                   413, 415, 429, 431, 500, 503, 0};  // 0: other
    static constexpr std::array<double, 10> kBounds{0.0005, 0.001, 0.0025, 0.005, 0.01,
                                                    0.025,  0.05,  0.1,    0.25,  1.0};

    // The script slot of a request path.
    static size_t ScriptOf(std::string_view path);
    void CountRequest(std::string_view path, int status, double seconds);
    void CountCache(bool hit);
    void CountRateLimited() { ++rateLimited_; }
    // Every refusal and failure, the listener's own included, by status and reason. Reasons
    // are the servers' own fixed texts; past kReasonsMax kinds the rest count as "other".
    void CountRefusal(int status, std::string_view reason);
    static constexpr size_t kReasonsMax = 200;

    // `commits` and `posts` come from the group-commit writer.
    std::string Text(uint64_t commits, uint64_t posts) const;

private:
    struct Script {
        std::array<std::atomic<uint64_t>, kStatuses.size()> byStatus{};
        std::array<std::atomic<uint64_t>, kBounds.size() + 1> buckets{};
        std::atomic<uint64_t> micros{0};
    };
    struct alignas(64) Shard {
        std::array<Script, kScripts.size()> scripts{};
        std::atomic<uint64_t> cacheHits{0}, cacheMisses{0};
    };
    static constexpr size_t kShards = 8;
    static size_t ShardOfThread();
    // Sums one counter over the shards.
    template <class Get>
    uint64_t Sum(Get get) const {
        uint64_t n = 0;
        for (const Shard& shard : shards_) n += get(shard).load(std::memory_order_relaxed);
        return n;
    }
    std::array<Shard, kShards> shards_{};
    std::atomic<uint64_t> rateLimited_{0};
    // Refusals are the uncommon path, so one lock is fine here.
    mutable std::mutex refusalsMutex_;
    std::map<std::pair<int, std::string>, uint64_t> refusals_;
};

}  // namespace qv::score
