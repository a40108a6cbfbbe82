/*
 * Turns requests, cache lookups and refusals into numbers and prints them for Prometheus. Counting
 * picks a slot from the path, status or time and adds to it in the calling thread's shard; refusal
 * reasons are open-ended, so they go into a map under a mutex instead. Text adds the shards
 * together slot by slot, which works because counting and printing index the same kScripts,
 * kStatuses and kBounds arrays. Counting goes on while Text reads, so a request may already show
 * in one metric and not yet in another.
 */
#include "server/score/Metrics.h"

#include <atomic>
#include <cstdio>

namespace qv::score {

// The first path segment is compared whole: "/boards/world" gives "boards", slot 6, while an empty
// path or a name with a query string still attached gives "other". The last entry must stay
// "other", since the loop stops short of it and falls back to it.
size_t ScoreMetrics::ScriptOf(std::string_view path) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (size_t i = 0; i + 1 < kScripts.size(); ++i)
        if (first == kScripts[i]) return i;
    return kScripts.size() - 1;
}

size_t ScoreMetrics::ShardOfThread() {
    static std::atomic<size_t> next{0};
    // A thread takes its number at its first count and keeps it. The ninth thread gets 8 % 8 = 0
    // and shares shard 0 with the first, so the counters must stay atomic although they are
    // sharded.
    thread_local const size_t shard = next.fetch_add(1, std::memory_order_relaxed) % kShards;
    return shard;
}

void ScoreMetrics::CountCache(bool hit) {
    Shard& shard = shards_[ShardOfThread()];
    (hit ? shard.cacheHits : shard.cacheMisses).fetch_add(1, std::memory_order_relaxed);
}

void ScoreMetrics::CountRefusal(int status, std::string_view reason) {
    std::lock_guard lock(refusalsMutex_);
    std::pair<int, std::string> key{status, std::string(reason)};
    auto it = refusals_.find(key);
    // Only a new key is renamed once the map is full; known reasons go on counting. The status is
    // kept, so with 200 kinds present a new 400 reason goes to {400, "other"}, and the map can
    // pass the limit by one entry per status.
    if (it == refusals_.end() && refusals_.size() >= kReasonsMax) key.second = "other";
    ++refusals_[key];
}

namespace {

// A label value in the Prometheus text form.
std::string Label(std::string_view text) {
    std::string out;
    // The cut comes before the escaping, so no escape pair is split; the result can reach 240
    // bytes.
    for (char c : text.substr(0, 120)) {
        if (c == '\\' || c == '"') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

}  // namespace

void ScoreMetrics::CountRequest(std::string_view path, int status, double seconds) {
    Script& s = shards_[ShardOfThread()].scripts[ScriptOf(path)];
    // A status that is not listed, such as 418, stays in the last slot, whose 0 Text prints as
    // "other".
    size_t code = kStatuses.size() - 1;
    for (size_t i = 0; i + 1 < kStatuses.size(); ++i)
        if (kStatuses[i] == status) code = i;
    s.byStatus[code].fetch_add(1, std::memory_order_relaxed);
    // Bounds are inclusive, as "le" demands: 0.003 s and 0.005 s both land in slot 3, and anything
    // over 1 s in the extra slot 10. A request is added to one bucket only; Text makes the counts
    // cumulative.
    size_t bucket = 0;
    while (bucket < kBounds.size() && seconds > kBounds[bucket]) ++bucket;
    s.buckets[bucket].fetch_add(1, std::memory_order_relaxed);
    s.micros.fetch_add(static_cast<uint64_t>(seconds * 1e6), std::memory_order_relaxed);
}

std::string ScoreMetrics::Text(uint64_t commits, uint64_t posts) const {
    std::string out;
    // snprintf cuts off what does not fit, so a block must stay under 256 bytes with its HELP and
    // TYPE lines; the cache block takes up to 245.
    char line[256];
    out +=
        "# HELP qv_score_requests_total Requests answered, by script and status.\n"
        "# TYPE qv_score_requests_total counter\n";
    for (size_t i = 0; i < kScripts.size(); ++i)
        for (size_t c = 0; c < kStatuses.size(); ++c) {
            uint64_t n = Sum([&](const Shard& h) -> auto& { return h.scripts[i].byStatus[c]; });
            if (n == 0) continue;
            if (kStatuses[c] == 0)
                std::snprintf(line, sizeof line,
                              "qv_score_requests_total{script=\"%s\",status=\"other\"} %llu\n",
                              kScripts[i], static_cast<unsigned long long>(n));
            else
                std::snprintf(line, sizeof line,
                              "qv_score_requests_total{script=\"%s\",status=\"%d\"} %llu\n",
                              kScripts[i], kStatuses[c], static_cast<unsigned long long>(n));
            out += line;
        }
    out +=
        "# HELP qv_score_request_seconds Time from a request's arrival to its answer.\n"
        "# TYPE qv_score_request_seconds histogram\n";
    for (size_t i = 0; i < kScripts.size(); ++i) {
        uint64_t cumulative = 0;
        for (size_t b = 0; b <= kBounds.size(); ++b) {
            // Bucket counts of 2, 1, 0 come out as 2, 3, 3. The final value is printed as both
            // +Inf and _count, so those two agree even while requests are being counted.
            cumulative += Sum([&](const Shard& h) -> auto& { return h.scripts[i].buckets[b]; });
            if (b < kBounds.size())
                std::snprintf(line, sizeof line,
                              "qv_score_request_seconds_bucket{script=\"%s\",le=\"%g\"} %llu\n",
                              kScripts[i], kBounds[b], static_cast<unsigned long long>(cumulative));
            else
                std::snprintf(line, sizeof line,
                              "qv_score_request_seconds_bucket{script=\"%s\",le=\"+Inf\"} %llu\n",
                              kScripts[i], static_cast<unsigned long long>(cumulative));
            out += line;
        }
        std::snprintf(line, sizeof line,
                      "qv_score_request_seconds_sum{script=\"%s\"} %.6f\n"
                      "qv_score_request_seconds_count{script=\"%s\"} %llu\n",
                      kScripts[i],
                      Sum([&](const Shard& h) -> auto& { return h.scripts[i].micros; }) / 1e6,
                      kScripts[i], static_cast<unsigned long long>(cumulative));
        out += line;
    }
    std::snprintf(line, sizeof line,
                  "# HELP qv_score_posts_committed_total Posts stored by group commits.\n"
                  "# TYPE qv_score_posts_committed_total counter\n"
                  "qv_score_posts_committed_total %llu\n",
                  static_cast<unsigned long long>(posts));
    out += line;
    std::snprintf(line, sizeof line,
                  "# HELP qv_score_group_commit_size Posts per group commit.\n"
                  "# TYPE qv_score_group_commit_size summary\n"
                  "qv_score_group_commit_size_sum %llu\nqv_score_group_commit_size_count %llu\n",
                  static_cast<unsigned long long>(posts), static_cast<unsigned long long>(commits));
    out += line;
    std::snprintf(
        line, sizeof line,
        "# HELP qv_score_board_cache_total Board reads answered from the cache or not.\n"
        "# TYPE qv_score_board_cache_total counter\n"
        "qv_score_board_cache_total{result=\"hit\"} %llu\n"
        "qv_score_board_cache_total{result=\"miss\"} %llu\n",
        static_cast<unsigned long long>(Sum([](const Shard& h) -> auto& { return h.cacheHits; })),
        static_cast<unsigned long long>(
            Sum([](const Shard& h) -> auto& { return h.cacheMisses; })));
    out += line;
    std::snprintf(line, sizeof line,
                  "# HELP qv_score_rate_limited_total Posts refused for rate (429).\n"
                  "# TYPE qv_score_rate_limited_total counter\n"
                  "qv_score_rate_limited_total %llu\n",
                  static_cast<unsigned long long>(rateLimited_.load()));
    out += line;
    out +=
        "# HELP qv_score_refusals_total Requests refused or failed, by status and reason.\n"
        "# TYPE qv_score_refusals_total counter\n";
    std::lock_guard lock(refusalsMutex_);
    // Built in the string and not in `line`, because an escaped reason could outgrow that buffer.
    // The lock is held to the end, so CountRefusal waits while the map is walked.
    for (const auto& [key, n] : refusals_)
        out += "qv_score_refusals_total{status=\"" + std::to_string(key.first) + "\",reason=\"" +
               Label(key.second) + "\"} " + std::to_string(n) + "\n";
    return out;
}

}  // namespace qv::score
