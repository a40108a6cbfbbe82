#pragma once
// Best scores proven by their replays. A score post says what a player claims; the replay
// of that run follows in a second request (POST /replays?device=ID, the file as the body)
// and goes to the verifier pool, off the request path. Only once the game has run it again
// and found the same score is the score listed. Without --trust-clients a post alone lists
// nothing; with it (the game's own local server) posts are listed as they come and replays
// still verified. Verified replays are kept and served for watching.
//
//   POST /replays?device=ID        202 "Queued", or 400 with the reason the file is refused
//   GET  /replays/status?device=ID "verified SCORE", "pending", "refused: why", or "none"
//   GET  /replays/best?name=N&score=S   the replay of that board row
//   GET  /replays/marks            the verified rows, "name;score" a line
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "server/score/ScoreStore.h"
#include "server/score/VerifierPool.h"

namespace qv::score {

class HttpRouter;

struct VerifiedRunsConfig {
    bool trustClients = true;
    std::string dir;  // where verified replays are kept; empty: in memory
    std::map<std::string, std::string> verifiers;  // game version -> its quorvane
    int workers = 0;                               // 0: one per core but one
    VerifierLimits limits;
};

class VerifiedRuns {
public:
    // Stores a verified score the way a post is stored; error text, empty on success.
    using Lister = std::function<std::string(const ScorePost&)>;

    ~VerifiedRuns() { Stop(); }
    std::string Start(const VerifiedRunsConfig& config, Lister lister);
    void Stop();
    void AddRoutes(HttpRouter& router);

    bool trustClients() const { return config_.trustClients; }
    // A score post: its name, avatar and country wait for the replay that proves it.
    void NoteClaim(const ScorePost& post);
    std::string MetricsText() const;

private:
    struct Device {
        ScorePost claim;
        bool claimed = false;
        std::string status = "none";
        int64_t bestVerified = -1;
    };
    void Receive(const std::string& device, const std::string& body, int& status,
                 std::string& text);
    void Finish(const std::string& device, const std::string& replay, const VerifyResult& result,
                std::chrono::steady_clock::time_point queuedAt);
    std::string FileOf(const std::string& device) const;

    VerifiedRunsConfig config_;
    Lister lister_;
    VerifierPool pool_;
    mutable std::mutex mutex_;
    std::map<std::string, Device> devices_;
    std::map<std::pair<std::string, int64_t>, std::string> rows_;  // (name, score) -> device
    std::map<std::string, std::string> memoryReplays_;             // when there is no dir
    std::atomic<uint64_t> received_{0}, malformed_{0}, verified_{0}, refused_{0}, failed_{0};
    std::atomic<uint64_t> verifyMicros_{0}, cpuMicros_{0};
    bool started_ = false;
};

}  // namespace qv::score
