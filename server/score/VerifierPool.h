#pragma once
// Replays are verified by the game itself: `quorvane --verify` of the replay's game version,
// in a process with limits on time and memory and no network, so a replay that crashes or
// hangs its verifier costs only that process. Each worker thread keeps one verifier running
// (`--verify -`, one replay path a line) so the game starts once for many replays; a
// verifier that crashes, hangs or runs past its CPU time for a job is killed and the next
// job starts a fresh one. A full queue refuses new jobs.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qv::score {

struct VerifierLimits {
    std::chrono::milliseconds wall{20000};  // a verifier still running then is killed
    int cpuSeconds = 15;
    uint64_t memoryBytes = 2ull << 30;  // address space
};

struct VerifyResult {
    enum class Kind { Verified, Refused, Failed } kind = Kind::Failed;
    int64_t score = 0, coins = 0, distance = 0;
    std::string reason;     // the verdict, or why the verifier gave none
    std::string line;       // the verifier's JSON line, when it printed one
    double cpuSeconds = 0;  // the verifier's own CPU time
};

struct VerifyJob {
    std::string gameVersion;
    std::string replay;                             // the file's bytes
    std::function<void(const VerifyResult&)> done;  // on a worker thread
};

class VerifierPool {
public:
    VerifierPool() = default;
    ~VerifierPool() { Stop(); }
    VerifierPool(const VerifierPool&) = delete;

    // Asks each binary for its version (`--version`); error text, empty on success.
    static std::string VersionOf(const std::string& binary, std::string& version);

    // `verifiers` maps a game version to the binary that verifies it. Error text on failure.
    std::string Start(std::map<std::string, std::string> verifiers, int workers,
                      VerifierLimits limits, std::string scratchDir, size_t queueMax = 4096);
    void Stop();
    bool Knows(const std::string& gameVersion) const { return verifiers_.count(gameVersion) > 0; }
    // False when the queue is full or the pool is stopped.
    bool Submit(VerifyJob job);
    size_t queued() const;
    // Runs one verifier now, on the calling thread, in a process of its own.
    VerifyResult Run(const std::string& binary, const std::string& replay);

    // A verifier kept running for job after job.
    struct Resident {
        std::string binary;
        int pid = -1, in = -1, out = -1;
        int jobs = 0;
        std::string pending;  // read past the last line
    };

private:
    void Work(int index);
    VerifyResult RunResident(Resident& r, const std::string& binary, const std::string& replay);
    static void KillResident(Resident& r);
    std::string WriteJobFile(const std::string& replay);

    std::map<std::string, std::string> verifiers_;
    VerifierLimits limits_;
    std::string scratchDir_;
    size_t queueMax_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<VerifyJob> queue_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
    std::atomic<uint64_t> fileCounter_{0};
};

}  // namespace qv::score
