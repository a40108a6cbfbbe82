#pragma once
// The score server: the game's HTTP form scripts, the change-link paths, and the storage
// behind them. Several servers may run in one process; each owns all of its state.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qv::score {

class HttpRouter;

struct ScoreServerConfig {
    std::string host = "127.0.0.1";
    int port = 8470;        // 0 picks a free port
    std::string dataDir;    // holds scores.db when `db` is empty
    std::string db;         // "", "sqlite:PATH", a file path, or "postgresql://..."
    std::string dailyFile;  // empty: the shipped assets/online/daily.json
    std::string storeUrl = "https://quorvane.example/store";  // where ChangeLink sends browsers
    int threads = 64;   // request threads: a post waits on one for its commit
    int ioThreads = 0;  // threads reading and writing connections; 0 picks up to 4
    int connectionsMax = 20000;
    int connectionsPerClientMax = 1000;
    // A client gets this long for a request's head and between requests, and at least this
    // long for a body. A body or an answer that is still moving is never cut: it fails when
    // no byte moves for `progressTimeout` or it falls below `minTransferRate` bytes a second.
    std::chrono::milliseconds headTimeout{5000}, bodyTimeout{5000}, idleTimeout{5000};
    std::chrono::milliseconds progressTimeout{5000};
    size_t minTransferRate = 16 * 1024;
    int postsPerWindow = 30;  // per device
    int postsPerAddressWindow = 600;
    std::chrono::seconds postWindow{120};
    int newPlayersPerAddressDay = 1000;
    // A board's answer serves this long unless a post is stored first (other processes'
    // posts show after it).
    std::chrono::milliseconds listCacheTime{1000};
    // Hosts ("name" or "name:port") whose pictures may be avatars: the social link's graph
    // and any public name of this server. The server's own listening address always counts.
    std::vector<std::string> avatarHosts;
    // Peers (a reverse proxy such as nginx) whose X-Real-IP header names the client; from
    // any other peer the header is ignored, so a client cannot pick its own rate limit.
    std::vector<std::string> trustedProxies;
    // The date of the daily records and the time of the rate limit; tests move it.
    std::function<std::chrono::system_clock::time_point()> clock;
    // Shared recordings: empty videoDir keeps them in dataDir/videos (no dataDir: off).
    std::string videoDir;
    size_t videoMaxBytes = 64u << 20;
    std::chrono::seconds videoPerDevice{60};
    // Best scores proven by replays (VerifiedRuns.h): with trustClients a post is listed as it
    // stands (the game's own local server); without, only the verified score of its replay.
    bool trustClients = true;
    std::map<std::string, std::string> verifiers;  // game version -> its quorvane binary
    int verifierWorkers = 0;                       // 0: one per core but one
    int videosPerAddressDay = 30;
    uint64_t videoBytesPerAddressDay = 512ull << 20;
    uint64_t videoTotalBytes = 8ull << 30;  // past it the least watched videos go first
    // More routes on the same port (the social link's graph, shared videos), added after the
    // score scripts and before listening.
    std::vector<std::function<void(HttpRouter&)>> extraRoutes;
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
