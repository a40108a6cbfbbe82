#pragma once
// The score server: the game's HTTP form scripts, the change-link paths, and the storage
// behind them. Several servers may run in one process; each owns all of its state.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qv::score {

struct ScoreServerConfig {
    std::string host = "127.0.0.1";
    int port = 8470;        // 0 picks a free port
    std::string dataDir;    // holds scores.db when `db` is empty
    std::string db;         // "", "sqlite:PATH", a file path, or "postgresql://..."
    std::string dailyFile;  // empty: the shipped assets/online/daily.json
    std::string storeUrl = "https://quorvane.example/store";  // where ChangeLink sends browsers
    int threads = 64;         // one per concurrent keep-alive connection
    int postsPerWindow = 30;  // per device
    std::chrono::seconds postWindow{120};
    std::chrono::milliseconds listCacheTime{1000};
    // Shared recordings: empty videoDir keeps them in dataDir/videos (no dataDir: off).
    std::string videoDir;
    size_t videoMaxBytes = 64u << 20;
    std::chrono::seconds videoPerDevice{60};
    // The date of the daily records and the time of the rate limit; tests move it.
    std::function<std::chrono::system_clock::time_point()> clock;
};

std::string DefaultDailyFile();

class ScoreServer {
public:
    ScoreServer();
    ~ScoreServer();
    ScoreServer(const ScoreServer&) = delete;
    ScoreServer& operator=(const ScoreServer&) = delete;

    // Opens the store and starts listening. Error text, empty on success.
    std::string Start(const ScoreServerConfig& config);
    // Finishes the requests in progress and stores every queued post.
    void Stop();

    bool running() const;
    int port() const;
    // "http://HOST:PORT/", the base address the game puts the script names after.
    std::string baseUrl() const;
    uint64_t commits() const;
    uint64_t postsStored() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv::score
