/*
 * Takes in uploaded replays, has the verifier pool run them and lists the scores that hold. A
 * claim has to be noted for a device before its replay is accepted; the replay then goes to the
 * pool, and the verdict comes back through a callback, usually on a worker thread, which updates
 * the rows, keeps the replay and calls the lister. The HTTP handlers and that callback meet in the
 * per-device records, the rows and the in-memory replays, which one mutex guards. The counters are
 * atomics outside it. Start has to succeed before replays are taken.
 */
#include "server/score/VerifiedRuns.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "server/protocol/Replay.h"
#include "server/protocol/ScoreProtocol.h"
#include "server/score/http/HttpRouter.h"

namespace qv::score {

namespace {

// Accepts 1 to 128 bytes from 0x21 to 0x7e, so spaces, control characters and non-ASCII bytes
// fail, as does the value of protocol::kNull. The loop variable is unsigned, or bytes from 0x80 up
// could compare as negative.
bool ValidDevice(const std::string& id) {
    if (id.empty() || id.size() > 128 || id == protocol::kNull) return false;
    for (unsigned char c : id)
        if (c <= 0x20 || c >= 0x7f) return false;
    return true;
}

// Two lowercase digits a byte, high half first: "a/b" gives 612f62. File names made from it take
// no slash or dot from the id, and different ids give different names.
std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

}  // namespace

std::string VerifiedRuns::Start(const VerifiedRunsConfig& config, Lister lister) {
    config_ = config;
    lister_ = std::move(lister);
    // Without a directory the scratch path carries the process id, so two servers on one machine
    // do not share it.
    std::string scratch = config.dir.empty() ? std::filesystem::temp_directory_path().string() +
                                                   "/quorvane-verify-" + std::to_string(getpid())
                                             : config.dir + "/verifying";
    if (!config.dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(config.dir, ec);
        if (ec) return "cannot make " + config.dir + ": " + ec.message();
    }
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0, which makes cores - 1 negative; max then keeps one
    // worker. With 8 cores the default is 7.
    const int workers = config.workers > 0 ? config.workers : std::max(1, cores - 1);
    if (config.verifiers.empty()) return {};  // replays are refused: nothing can verify them
    std::string error = pool_.Start(config.verifiers, workers, config.limits, scratch);
    started_ = error.empty();
    return error;
}

// The pool's Stop answers jobs still queued through Finish, which locks mutex_, so that lock must
// not be held here. The destructor calls this too, and the flag makes a second call do nothing.
void VerifiedRuns::Stop() {
    if (started_) pool_.Stop();
    started_ = false;
}

void VerifiedRuns::NoteClaim(const ScorePost& post) {
    std::lock_guard lock(mutex_);
    // A later post replaces the claim but leaves the device's status and best verified score as
    // they are.
    Device& d = devices_[post.idUser];
    d.claim = post;
    d.claimed = true;
}

std::string VerifiedRuns::FileOf(const std::string& device) const {
    return config_.dir + "/" + Hex(device) + ".qvr";
}

void VerifiedRuns::Receive(const std::string& device, const std::string& body, int& status,
                           std::string& text) {
    ++received_;
    protocol::Replay replay;
    std::string error;
    if (!protocol::ReadReplay(body, replay, error)) {
        ++malformed_;
        status = 400;
        text = "the replay is refused: " + error;
        return;
    }
    if (!started_ || !pool_.Knows(replay.gameVersion)) {
        ++malformed_;
        status = 400;
        text = "no verifier for game version " + replay.gameVersion;
        return;
    }
    {
        // One lock covers both the check and the change to pending, so of two simultaneous uploads
        // for a device one gets 429.
        std::lock_guard lock(mutex_);
        Device& d = devices_[device];
        if (!d.claimed) {
            status = 409;
            text = "post the score before its replay";
            return;
        }
        if (d.status == "pending") {
            status = 429;
            text = "a replay of this device is being verified";
            return;
        }
        // Set before Submit, since a worker may finish the job before Submit returns; set
        // afterwards, it would overwrite the verdict and lock the device out with 429.
        d.status = "pending";
    }
    VerifyJob job;
    job.gameVersion = replay.gameVersion;
    job.replay = body;
    const auto queuedAt = std::chrono::steady_clock::now();
    // Captures the strings by value: the callback can run after the request that owned them is
    // gone.
    job.done = [this, device, body, queuedAt](const VerifyResult& r) {
        Finish(device, body, r, queuedAt);
    };
    if (!pool_.Submit(std::move(job))) {
        std::lock_guard lock(mutex_);
        // Finish is not called for a job the pool turned down, so pending has to be undone here.
        devices_[device].status = "none";
        status = 503;
        text = "the verifiers are busy, try again later";
        return;
    }
    status = 202;
    text = "Queued";
}

void VerifiedRuns::Finish(const std::string& device, const std::string& replay,
                          const VerifyResult& result,
                          std::chrono::steady_clock::time_point queuedAt) {
    // Counts the wait in the queue as well as the run itself.
    verifyMicros_ += static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                               std::chrono::steady_clock::now() - queuedAt)
                                               .count());
    cpuMicros_ += static_cast<uint64_t>(result.cpuSeconds * 1e6);
    if (result.kind != VerifyResult::Kind::Verified) {
        // Both outcomes read "refused: " in the status; the counters tell a replay that did not
        // hold from a verifier that gave no verdict.
        ++(result.kind == VerifyResult::Kind::Refused ? refused_ : failed_);
        std::lock_guard lock(mutex_);
        devices_[device].status = "refused: " + result.reason;
        return;
    }
    ++verified_;
    ScorePost post;
    bool better = false;
    {
        std::lock_guard lock(mutex_);
        Device& d = devices_[device];
        post = d.claim;
        // Strictly greater, from a start of -1: a first score of 0 counts, while a second 900
        // after 900 keeps the earlier replay.
        better = result.score > d.bestVerified;
        if (better) {
            rows_.erase({d.claim.name, d.bestVerified});
            d.bestVerified = result.score;
            rows_[{post.name, result.score}] = device;
            if (config_.dir.empty()) memoryReplays_[device] = replay;
        }
    }
    if (better && !config_.dir.empty()) {
        // Written aside and renamed, so a watcher never reads half a file.
        const std::string path = FileOf(device), temp = path + ".tmp";
        // The unnamed stream is closed at the end of this statement, so its buffer is written out
        // before the rename. The device is still pending, which keeps a second job from writing
        // the same temporary file.
        std::ofstream(temp, std::ios::binary | std::ios::trunc) << replay;
        std::error_code ec;
        std::filesystem::rename(temp, path, ec);
    }
    // The score passed on is the one the run gave, not the one claimed. The lister gets it even
    // when it is no new best, and is called without the lock.
    post.score = result.score;
    post.win = post.lose = post.fail = 0;  // the claim's post carried them already
    std::string error = lister_ ? lister_(post) : std::string();
    std::lock_guard lock(mutex_);
    // Pending ends here, after the file and the lister, so the device's next replay cannot overlap
    // this one.
    devices_[device].status = error.empty() ? "verified " + std::to_string(result.score)
                                            : "verified, not stored: " + error;
}

void VerifiedRuns::AddRoutes(HttpRouter& router) {
    router.Add(
        "POST", "/replays",
        [this](const HttpRequest& q, HttpResponse& s) {
            const std::string* device = q.Param("device");
            if (!device || !ValidDevice(*device))
                return Refuse(s, 400, "device: 1-128 visible characters");
            int status = 0;
            std::string text;
            Receive(*device, q.body, status, text);
            if (status >= 400) return Refuse(s, status, text);
            s.Text(status, text);
        },
        protocol::kReplayMaxBytes);
    router.Add("GET", "/replays/status", [this](const HttpRequest& q, HttpResponse& s) {
        const std::string* device = q.Param("device");
        if (!device || !ValidDevice(*device))
            return Refuse(s, 400, "device: 1-128 visible characters");
        std::lock_guard lock(mutex_);
        auto it = devices_.find(*device);
        s.Text(200, it == devices_.end() ? "none" : it->second.status);
        // The answer changes once the verdict is in, so a cached "pending" would mislead a client
        // that polls.
        s.SetHeader("Cache-Control", "no-store");
    });
    // The verified rows, "name;score" a line, so boards can mark them (best first, 1,000 at most).
    router.Add("GET", "/replays/marks", [this](const HttpRequest&, HttpResponse& s) {
        // Rows are copied under the lock and sorted after it is released, so a long list does not
        // hold up uploads and verdicts.
        std::vector<std::pair<int64_t, std::string>> marks;
        {
            std::lock_guard lock(mutex_);
            for (const auto& [row, device] : rows_) marks.emplace_back(row.second, row.first);
        }
        std::sort(marks.begin(), marks.end(), [](auto& x, auto& y) { return x.first > y.first; });
        if (marks.size() > 1000) marks.resize(1000);
        std::string text;
        for (const auto& [score, name] : marks) text += name + ";" + std::to_string(score) + "\n";
        s.Text(200, text);
    });
    router.Add("GET", "/replays/best", [this](const HttpRequest& q, HttpResponse& s) {
        const std::string* name = q.Param("name");
        const std::string* score = q.Param("score");
        if (!name || !score) return Refuse(s, 400, "name and score are required");
        char* end = nullptr;
        const long long value = std::strtoll(score->c_str(), &end, 10);
        // Rejects an empty value and trailing text: "12x" stops at the x.
        if (end == score->c_str() || *end) return Refuse(s, 400, "score: a whole number");
        std::string device;
        {
            std::lock_guard lock(mutex_);
            auto it = rows_.find({*name, value});
            if (it == rows_.end()) return Refuse(s, 404, "no verified run for that row");
            device = it->second;
            // In memory the bytes are copied under the lock, as Finish may replace them. A file is
            // read after the lock is released; the rename in Finish swaps the name and leaves an
            // already opened file whole.
            if (config_.dir.empty()) {
                s.status = 200;
                s.contentType = "application/octet-stream";
                s.body = memoryReplays_[device];
                return;
            }
        }
        std::ifstream f(FileOf(device), std::ios::binary);
        if (!f) return Refuse(s, 404, "no verified run for that row");
        s.status = 200;
        s.contentType = "application/octet-stream";
        s.body.assign(std::istreambuf_iterator<char>(f), {});
    });
}

std::string VerifiedRuns::MetricsText() const {
    // to_string on a double prints six decimals, so 3 comes out as 3.000000. Counters are read one
    // after another, so a reading taken during a verdict may mix old and new values.
    auto line = [](const char* name, const char* help, const char* type, double value) {
        return std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n" +
               name + " " + std::to_string(value) + "\n";
    };
    return line("qv_replays_received_total", "Replays posted.", "counter", received_) +
           line("qv_replays_malformed_total",
                "Replays refused unread: damaged, oversized or of an unknown game version.",
                "counter", malformed_) +
           line("qv_replays_verified_total", "Replays whose run gave the claimed score.", "counter",
                verified_) +
           line("qv_replays_refused_total",
                "Replays whose run did not give what they claim (forged, altered, impossible).",
                "counter", refused_) +
           line("qv_replays_failed_total", "Verifiers that crashed or ran out of time or memory.",
                "counter", failed_) +
           line("qv_replays_queued", "Replays waiting for a verifier.", "gauge",
                started_ ? static_cast<double>(pool_.queued()) : 0) +
           line("qv_replays_verify_seconds_total",
                "Time from a replay's arrival to its verdict, summed.", "counter",
                verifyMicros_ / 1e6) +
           line("qv_replays_verifier_cpu_seconds_total", "CPU time of the verifiers.", "counter",
                cpuMicros_ / 1e6);
}

}  // namespace qv::score
