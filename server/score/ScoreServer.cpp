/*
 * Assembles one score server from its stores, cache, limits and routes, and runs it between Start
 * and Stop. Start opens the storage first, takes the port next, then adds the routes, some of
 * which need the port's number, and accepts requests last; impl_ is set only once all of that has
 * worked. A posted score passes the form checks and a limit held in memory, then waits for the
 * writer, which is handed a callback that invalidates the list cache. Board lists are answered
 * from that cache and reach the database on a miss. A separate thread keeps probing the database,
 * so the health check reads only its findings.
 */
#include "server/score/ScoreServer.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "server/protocol/Form.h"
#include "server/protocol/ScoreProtocol.h"
#include "server/score/BoardCache.h"
#include "server/score/ClientLimits.h"
#include "server/score/DailyCatalogue.h"
#include "server/score/GraphApi.h"
#include "server/score/GraphRoutes.h"
#include "server/score/GraphStore.h"
#include "server/score/Metrics.h"
#include "server/score/PostWriter.h"
#include "server/score/PrivacyPolicy.h"
#include "server/score/PromoIcon.h"
#include "server/score/PublicPages.h"
#include "server/score/RateLimiter.h"
#include "server/score/ScoreForms.h"
#include "server/score/ScoreStore.h"
#include "server/score/VerifiedRuns.h"
#include "server/score/SqlDatabase.h"
#include "server/score/Videos.h"
#include "server/score/http/HttpListener.h"
#include "server/score/http/HttpRouter.h"

namespace qv::score {

namespace {

void Answer(HttpResponse& res, int status, const std::string& text) {
    res.Text(status, text);
}

}  // namespace

// The macro must expand to a string literal, which the compiler joins to the file name. The path
// is therefore fixed when the server is built and does not follow the binary when it is moved.
std::string DefaultDailyFile() {
    return QV_SERVER_ASSET_DIR "/online/daily.json";
}

// Handlers and threads hold this object's address, so it lives on the heap and only the pointer to
// it is moved. Members are destroyed in reverse order: the store is declared first, so it outlives
// the cache, the writer and the listener.
struct ScoreServer::Impl {
    ScoreServerConfig config;
    std::unique_ptr<ScoreStore> store;
    std::unique_ptr<BoardCache> cache;
    std::unique_ptr<PostWriter> writer;
    std::unique_ptr<RateLimiter> limiter;
    DailyCatalogue daily;
    VideoShelf videos;
    // The per-client allowances and the videos' rows, beside the scores.
    std::unique_ptr<SqlDatabase> sideDb;
    ClientLimits limits;
    std::unique_ptr<GraphStore> graph;
    std::unique_ptr<GraphApi> graphApi;
    // The configured hosts plus this server's own host and port. It is filled before serving and
    // only read afterwards, so requests use it without a lock.
    std::vector<std::string> avatarHosts;
    std::once_flag iconDrawn;
    std::string icon;  // drawn on the first request, so starting stays quick
    HttpRouter router;
    HttpListener http;
    ScoreMetrics metrics;
    VerifiedRuns verifiedRuns;

    std::atomic<int64_t> lastLogSecond{0};

    // /healthz reads what a thread of its own last learnt from the database, so it answers
    // at once even when the database does not.
    static constexpr int64_t kProbeEveryMs = 250, kProbeLateMs = 1000;
    std::thread prober;
    std::mutex proberMutex;
    std::condition_variable proberWake;
    // Guarded by proberMutex, unlike the two atomics below, which the health check reads without a
    // lock.
    bool proberStop = false;
    std::atomic<bool> databaseAnswered{false};
    std::atomic<int64_t> probeSince{0};  // steady ms when the probe in flight began; 0: none

    // Steady time, so a change of the system's clock cannot make a probe look late or early.
    static int64_t SteadyMs() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    // The lock is dropped during the read, so Stop can set the flag even while the database
    // stalls. Stop still joins this thread and so waits for a read in flight.
    void Probe() {
        std::unique_lock lock(proberMutex);
        while (!proberStop) {
            lock.unlock();
            // The start time is set before the read, so a read that hangs can be seen from
            // outside. The result is stored before the time goes back to 0; the other way round, a
            // late and failed probe would briefly look healthy through the previous result.
            probeSince = SteadyMs();
            std::vector<protocol::ListRow> rows;
            databaseAnswered = store->ReadBoard(Board::World, "", 1, rows).empty();
            probeSince = 0;
            lock.lock();
            proberWake.wait_for(lock, std::chrono::milliseconds(kProbeEveryMs),
                                [this] { return proberStop; });
        }
    }
    // A failed probe counts at once, a hanging one after kProbeLateMs. If the last probe succeeded
    // and the next began at 10000 ms, the answer is still true at 10999 ms (999 < 1000) and false
    // from 11000 ms until that probe succeeds.
    bool DatabaseHealthy() const {
        int64_t since = probeSince.load();
        return databaseAnswered && (since == 0 || SteadyMs() - since < kProbeLateMs);
    }

    // Storage failures go to stderr, at most one line a second so an outage cannot flood it.
    void LogStoreError(const std::string& error) {
        int64_t second = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count();
        // The exchange reads and replaces in one step, so two threads failing in the same second
        // cannot both see the same older value and print. The message that loses is dropped, not
        // kept for later.
        if (lastLogSecond.exchange(second) == second) return;
        std::fprintf(stderr, "score server: %s\n", error.c_str());
    }

    // Requests call this from several threads, so a clock given in the config must allow calls at
    // the same time.
    std::chrono::system_clock::time_point Now() const {
        return config.clock ? config.clock() : std::chrono::system_clock::now();
    }

    // The request's form once its table is checked; null when `res` already holds the
    // refusal.
    const protocol::Form* ReadForm(const HttpRequest& req, HttpResponse& res, const char* table) {
        if (!req.formFields) {
            Refuse(res, 400, "the body is not a URL-encoded form");
            return nullptr;
        }
        if (std::string error = ReadTable(*req.formFields, table); !error.empty()) {
            Refuse(res, 400, error);
            return nullptr;
        }
        // The pointer leads into the request's own form, so it is good only as long as `req` is.
        return &*req.formFields;
    }

    // The checks run from cheap to dear: the form's table, its fields, the limit in memory, and
    // only then the write, which holds this thread until the writer answers.
    void PostScore(const HttpRequest& req, HttpResponse& res) {
        const protocol::Form* form = ReadForm(req, res, protocol::kTableScores);
        if (!form) return;
        ScorePost post;
        if (std::string error = ReadScorePost(*form, avatarHosts, post); !error.empty())
            return Refuse(res, 400, error);
        // Read once, so the limit and the stored time use the same moment.
        auto now = Now();
        // This limiter knows only this process's posts and spares the store the obvious excess.
        // The store counts again with the same numbers, for all processes that share it.
        if (!limiter->Allow(post.idUser, now))
            return Refuse(res, 429, "too many posts from this device, try again later");
        post.time =
            std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
        // The store's limits per address and on new players count by this value, so it must be the
        // client and not the proxy in front of it.
        post.address = ClientOf(req);
        if (!verifiedRuns.trustClients()) {
            // The claim waits for its replay; the row keeps its verified best meanwhile.
            verifiedRuns.NoteClaim(post);
            // Cleared only after NoteClaim has been given the post; in the other order the claim
            // would carry a score of 0. The rest of the post is still written.
            post.score = 0;
        }
        PostOutcome outcome = PostOutcome::Stored;
        if (std::string error = writer->Write(post, &outcome); !error.empty()) {
            LogStoreError(error);
            return Refuse(res, 503, "the score could not be stored");
        }
        // No error does not yet mean stored. A post past the store's limits also comes back
        // without an error, and only the outcome tells it apart, so a limit answers 429 and a
        // storage failure 503.
        switch (outcome) {
            case PostOutcome::Stored:
                return Answer(res, 200, protocol::kAnswerDone);
            case PostOutcome::DeviceBusy:
                return Refuse(res, 429, "too many posts from this device, try again later");
            case PostOutcome::AddressBusy:
                return Refuse(res, 429, "too many posts from this address, try again later");
            case PostOutcome::TooManyNewPlayers:
                return Refuse(res, 429, "too many new players from this address today");
        }
    }

    // The header counts only when the peer equals a listed proxy as exact text, so ranges or
    // another spelling of the same address do not match. An empty header, or one over 64
    // characters, falls back to the peer. Clients behind an unlisted proxy all share that proxy's
    // address and its limits.
    std::string ClientOf(const HttpRequest& req) const {
        const std::string* real = req.Header("X-Real-IP");
        if (!real || real->empty() || real->size() > 64) return req.clientAddress;
        for (const auto& proxy : config.trustedProxies)
            if (proxy == req.clientAddress) return *real;
        return req.clientAddress;
    }

    // The board's top rows for the public pages, through the same cache as the lists.
    std::string BoardRows(Board board, const std::string& country,
                          std::vector<protocol::ListRow>& rows) {
        rows.clear();
        std::string text;
        // Asks for the longest list whatever the page shows, so the caller does its own trimming.
        bool hit = cache->Find(board, country, protocol::kListLimitMax, text);
        metrics.CountCache(hit);
        if (!hit)
            if (std::string error = ReadBoardText(board, country, protocol::kListLimitMax, text);
                !error.empty())
                return error;
        // The cache holds finished list text, so the rows are parsed back out of it. An entry
        // needs three fields; a third field of "1200" gives the score 1200, and one that is not a
        // number gives 0.
        for (const auto& ranked : protocol::ParseList(text)) {
            if (ranked.fields.size() < 3) continue;
            protocol::ListRow row{ranked.fields[0], ranked.fields[1], 0};
            row.score = std::strtoll(ranked.fields[2].c_str(), nullptr, 10);
            rows.push_back(std::move(row));
        }
        return {};
    }

    // The loader reads kListLimitMax rows whatever `limit` says, so what is loaded does not depend
    // on who asked first. It captures the board and country by value and so does not rely on the
    // caller's string still being there.
    std::string ReadBoardText(Board board, const std::string& country, int limit, std::string& text,
                              std::function<void()>* later = nullptr) {
        std::string error = cache->Refresh(
            board, country, limit,
            [this, board, country](std::vector<protocol::ListRow>& rows) {
                std::string error = store->ReadBoard(board, country, protocol::kListLimitMax, rows);
                if (!error.empty()) LogStoreError(error);
                return error;
            },
            text, later);
        // An error the loader has already logged usually arrives here within the same second, and
        // then prints nothing more.
        if (!error.empty()) LogStoreError(error);
        return error;
    }

    // A list from the cache on the connection's thread (false when it needs the database),
    // or, with `mayWait`, from the database on a worker.
    bool GetBoard(Board board, const HttpRequest& req, HttpResponse& res, bool mayWait) {
        const protocol::Form* form = ReadForm(req, res, protocol::kTableScores);
        if (!form) return true;
        int limit = 0;
        // Refusals return true as well: true means that `res` holds the answer, whatever its
        // status.
        if (std::string error = ReadListLimit(*form, limit); !error.empty())
            return Refuse(res, 400, error), true;
        std::string country;
        if (board == Board::Country) {
            if (std::string error = ReadCountry(*form, country); !error.empty())
                return Refuse(res, 400, error), true;
            // A player without a known country has no country board.
            if (country.empty()) return Answer(res, 200, protocol::kAnswerNoData), true;
        }
        std::string text;
        bool hit = cache->Find(board, country, limit, text);
        // Nothing has been written to `res` or counted so far, so the worker can start again from
        // the top. Counting the miss before this line would count it twice, once on each thread.
        if (!hit && !mayWait) return false;
        metrics.CountCache(hit);
        if (!hit && !ReadBoardText(board, country, limit, text, &res.after).empty()) {
            Answer(res, 503, protocol::kAnswerNoData);
            // The body keeps to the protocol's own answer, so the reason for the metrics has to be
            // set separately; without it the refusal would be counted as "unsaid".
            res.reason = "the board cannot be read";
            return true;
        }
        Answer(res, 200, text);
        return true;
    }

    // The form is checked for its table and otherwise not used. The day comes from Now(), so a
    // clock set in the config moves the daily records too.
    void GetDaily(bool mission, const HttpRequest& req, HttpResponse& res) {
        if (!ReadForm(req, res, mission ? protocol::kTableMissions : protocol::kTableChallenge))
            return;
        Answer(res, 200, mission ? daily.MissionFor(Now()) : daily.ChallengeFor(Now()));
    }

    // The index is compared as text, so "00" is as unknown as "1". The redirect is a temporary
    // one, so browsers ask again and a changed storeUrl reaches them.
    void ChangeLink(const HttpRequest& req, HttpResponse& res) {
        const std::string* index = req.Param("index");
        if (!index || *index != "0") return Refuse(res, 404, "unknown link");
        res.Redirect(config.storeUrl, 302);
    }

    // Must run before Serve. The handlers keep `this`, so the router may not be used after this
    // object is gone.
    void Route() {
        using Q = const HttpRequest&;
        using S = HttpResponse&;
        // The protocol's names have no leading slash because the game appends them to a base
        // address that ends in one; the router's paths need it.
        auto script = [](const char* name) { return std::string("/") + name; };
        router.Add("POST", script(protocol::kPostScore), [this](Q q, S s) { PostScore(q, s); });
        // Lists come from the cache nearly always, answered on the connection's thread
        // without a hand-over; one that needs the database goes on to a worker, so no I/O
        // thread ever waits on a statement.
        for (auto [name, board] : {std::pair{protocol::kGetScore, Board::World},
                                   std::pair{protocol::kGetScoreCountry, Board::Country},
                                   std::pair{protocol::kGetDataMultiplayer, Board::Race}})
            router.AddQuick(
                "POST", script(name),
                [this, board](Q q, S s) { return GetBoard(board, q, s, false); },
                [this, board](Q q, S s) { GetBoard(board, q, s, true); });
        // /healthz can do without a worker because it reads two atomics and never touches the
        // database itself.
        const auto quick = HttpRun::Inline;
        router.Add("POST", script(protocol::kGetMissions),
                   [this](Q q, S s) { GetDaily(true, q, s); });
        router.Add("POST", script(protocol::kGetChallenge),
                   [this](Q q, S s) { GetDaily(false, q, s); });
        router.Add(
            "GET", "/metrics",
            [this](Q, S s) {
                s.status = 200;
                s.contentType = "text/plain; version=0.0.4; charset=utf-8";
                // The format goes line by line, so each part must end in a newline or the next "#
                // HELP" would run into the line before it.
                s.body = metrics.Text(writer->commits(), writer->posts()) + verifiedRuns.MetricsText() +
                         "# HELP qv_score_open_connections Open client connections.\n"
                         "# TYPE qv_score_open_connections gauge\nqv_score_open_connections " +
                         std::to_string(http.openConnections()) + "\n";
            },
            kDefaultBodyMax, quick);
        // Ready only while the database answers a one-row read within a second.
        router.Add(
            "GET", "/healthz",
            [this](Q, S s) {
                // Read once, so the status, the text and the reason cannot disagree if a probe
                // ends in between.
                bool ok = DatabaseHealthy();
                s.Text(ok ? 200 : 503, ok ? "ok\n" : "the database does not answer\n");
                if (!ok) s.reason = "the database does not answer";
                // A stored copy of this answer could hide an outage or its end.
                s.SetHeader("Cache-Control", "no-store");
            },
            kDefaultBodyMax, quick);
        // A 429 is counted twice on purpose of the two counters: once as rate limited and once as
        // a refusal with its reason.
        router.Observe([this](Q q, const HttpResponse& s, double seconds) {
            metrics.CountRequest(q.path, s.status, seconds);
            if (s.status == 429) metrics.CountRateLimited();
            if (s.status >= 400)
                metrics.CountRefusal(s.status, s.reason.empty() ? "unsaid" : s.reason);
        });
        // These lines do not pass through LogStoreError, so its limit of one line a second does
        // not apply to them.
        router.OnThrow([](Q q, const std::string& what) {
            std::fprintf(stderr, "score server: %s %s failed: %s\n", q.method.c_str(),
                         q.path.c_str(), what.c_str());
        });
        router.Add("GET", script(protocol::kChangeLink), [this](Q q, S s) { ChangeLink(q, s); });
        AddPrivacyPolicyPage(router);
        router.Add("GET", script(protocol::kIconGame), [this](Q, S s) {
            // Of several first requests one draws and the rest wait; from then on `icon` is only
            // read, so copying it needs no lock. If drawing throws, the flag stays unset and the
            // next request tries again.
            std::call_once(iconDrawn, [this] { icon = MakePromoIconPng(); });
            s.status = 200;
            s.contentType = "image/png";
            s.body = icon;
            s.SetHeader("Cache-Control", "max-age=86400");
        });
    }
};

// Defined here, where Impl is complete; the header only declares it, and unique_ptr needs the full
// type to destroy one.
ScoreServer::ScoreServer() = default;

ScoreServer::~ScoreServer() {
    Stop();
}

// A failure returns with impl_ still null, so Start may be called again. impl_ has no lock of its
// own, so Start, Stop and the accessors must not run at the same time on different threads.
std::string ScoreServer::Start(const ScoreServerConfig& config) {
    if (impl_) return "the score server is already running";
    auto impl = std::make_unique<Impl>();
    impl->config = config;
    Impl& s = *impl;

    std::string dailyFile = config.dailyFile.empty() ? DefaultDailyFile() : config.dailyFile;
    // Loaded before any storage is opened, so a bad file fails the start without creating a
    // directory or a database.
    if (std::string error = s.daily.Load(dailyFile); !error.empty()) return error;

    std::string db = config.db;
    // A given `db` wins over dataDir, which is then not created here. Otherwise a dataDir of
    // "data" leads to "data/scores.db".
    if (db.empty()) {
        if (config.dataDir.empty()) return "no data directory and no database given";
        std::error_code ec;
        std::filesystem::create_directories(config.dataDir, ec);
        if (ec) return "cannot create data directory " + config.dataDir + ": " + ec.message();
        db = (std::filesystem::path(config.dataDir) / "scores.db").string();
    }
    std::string error;
    s.store = OpenScoreStore(db, error);
    if (!s.store) return error;
    // Filled by position, so the order must stay that of PostLimits' fields.
    s.store->SetLimits({config.postsPerWindow, config.postsPerAddressWindow,
                        static_cast<int64_t>(config.postWindow.count()),
                        config.newPlayersPerAddressDay});

    s.graph = GraphStore::Open(db, error);
    if (!s.graph) return error;
    // The same database over another connection, whose lock is not the one the score store works
    // under.
    s.sideDb = OpenSqlDatabase(db, error);
    if (!s.sideDb) return error;
    const bool postgres = db.starts_with("postgres");
    if (error = s.limits.Open(*s.sideDb, postgres); !error.empty()) return error;

    s.cache = std::make_unique<BoardCache>(config.listCacheTime);
    s.limiter = std::make_unique<RateLimiter>(config.postsPerWindow, config.postWindow);

    VideoShelfConfig videoConfig;
    videoConfig.dir = !config.videoDir.empty() ? config.videoDir
                      : !config.dataDir.empty()
                          ? (std::filesystem::path(config.dataDir) / "videos").string()
                          : std::string();
    videoConfig.maxBytes = config.videoMaxBytes;
    videoConfig.perDevice = config.videoPerDevice;
    videoConfig.perAddressDay = config.videosPerAddressDay;
    videoConfig.bytesPerAddressDay = config.videoBytesPerAddressDay;
    videoConfig.totalBytes = config.videoTotalBytes;
    if (error = s.videos.Open(videoConfig, s.sideDb.get(), postgres, &s.limits); !error.empty())
        return error;

    // The port is taken first, so everything that names it is in place before the first
    // request is accepted.
    HttpListenerConfig listen;
    listen.host = config.host;
    listen.port = config.port;
    listen.threads = config.threads;
    // hardware_concurrency may return 0 when the count is unknown, and the clamp turns that into
    // 1. Two cores give 2 threads and sixteen give 4.
    listen.ioThreads =
        config.ioThreads > 0
            ? config.ioThreads
            : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    listen.connectionsMax = config.connectionsMax;
    listen.connectionsPerClientMax = config.connectionsPerClientMax;
    listen.headTimeout = config.headTimeout;
    listen.bodyTimeout = config.bodyTimeout;
    listen.idleTimeout = config.idleTimeout;
    listen.progressTimeout = config.progressTimeout;
    listen.minRate = config.minTransferRate;
    // The shelf must be open by now, since it supplies this directory.
    listen.spoolDir = s.videos.spoolDir();
    listen.refused = [&s](int status, const std::string& why) {
        s.metrics.CountRefusal(status, why);
    };
    // From here on http.port() is the real port even when the config asked for 0. The avatar host
    // and the graph's base address below depend on it.
    if (error = s.http.Bind(listen); !error.empty()) return error;
    s.avatarHosts = config.avatarHosts;
    std::string self = config.host;
    // An IPv6 host needs brackets before a port can follow: "::1" becomes "[::1]", and a host
    // already in brackets is left alone.
    if (self.find(':') != std::string::npos && self.front() != '[') self = "[" + self + "]";
    s.avatarHosts.push_back(self + ":" + std::to_string(s.http.port()));

    // The callback's plain pointer stays good because the cache is declared before the writer and
    // so destroyed after it.
    s.writer =
        std::make_unique<PostWriter>(*s.store, [cache = s.cache.get()] { cache->Invalidate(); });
    s.Route();
    auto clientOf = [&s](const HttpRequest& q) { return s.ClientOf(q); };
    AddVideoRoutes(
        s.router, s.videos, [&s] { return s.Now(); }, clientOf);
    AddPublicPages(
        s.router, {[&s](Board b, const std::string& country, std::vector<protocol::ListRow>& rows) {
                       return s.BoardRows(b, country, rows);
                   },
                   [&s](const std::string& name, std::vector<PlayerRecord>& players) {
                       // Lookups by name go straight to the store, past the list cache, and bring
                       // back at most 20 rows.
                       std::string error = s.store->FindPlayers(name, 20, players);
                       if (!error.empty()) s.LogStoreError(error);
                       return error;
                   }});
    s.graphApi = std::make_unique<GraphApi>(
        *s.graph, "http://" + self + ":" + std::to_string(s.http.port()) + "/");
    s.graphApi->SetLimits(&s.limits, [&s] { return s.Now(); });
    RouteGraph(s.router, *s.graphApi, clientOf);
    VerifiedRunsConfig runs;
    runs.trustClients = config.trustClients;
    runs.dir = config.dataDir.empty() ? std::string()
                                      : (std::filesystem::path(config.dataDir) / "replays").string();
    runs.verifiers = config.verifiers;
    runs.workers = config.verifierWorkers;
    // Started after the writer because a run's post goes through it, just like a post from the
    // game, and so keeps to the store's rule of one writing thread.
    if (std::string runsError = s.verifiedRuns.Start(runs, [&s](const ScorePost& post) {
            PostOutcome outcome = PostOutcome::Stored;
            return s.writer->Write(post, &outcome);
        });
        !runsError.empty()) {
        // The writer exists by now, so this failure has to stop it before Impl is destroyed; the
        // earlier ones return before it is made.
        s.writer->Stop();
        return runsError;
    }
    s.verifiedRuns.AddRoutes(s.router);
    for (const auto& add : config.extraRoutes) add(s.router);
    // The first probe before serving, so /healthz is right from the first request.
    {
        std::vector<protocol::ListRow> rows;
        // A failed read does not stop the start: the server comes up and /healthz answers 503
        // until a later probe succeeds.
        s.databaseAnswered = s.store->ReadBoard(Board::World, "", 1, rows).empty();
    }
    s.prober = std::thread([&s] { s.Probe(); });
    // Requests may arrive before impl_ is set on the next line. That does no harm, as the handlers
    // reach their state through the Impl itself.
    s.http.Serve(s.router);
    impl_ = std::move(impl);
    return {};
}

// The order matters. Verified runs and requests both write through the writer, so they end first
// and the writer last. The prober reads the store and must be joined before the reset destroys it.
void ScoreServer::Stop() {
    if (!impl_) return;
    impl_->verifiedRuns.Stop();
    impl_->http.Stop();
    impl_->writer->Stop();
    {
        // Set under the mutex, or the prober could test the flag, miss the notification and sleep
        // out its full wait.
        std::lock_guard lock(impl_->proberMutex);
        impl_->proberStop = true;
    }
    impl_->proberWake.notify_all();
    impl_->prober.join();
    impl_.reset();
}

bool ScoreServer::running() const {
    return impl_ != nullptr;
}
// The port actually bound, which differs from the config when that asked for 0; 0 while stopped.
int ScoreServer::port() const {
    return impl_ ? impl_->http.port() : 0;
}

std::string ScoreServer::baseUrl() const {
    if (!impl_) return {};
    std::string host = impl_->config.host;
    if (host.find(':') != std::string::npos && host.front() != '[') host = "[" + host + "]";
    return "http://" + host + ":" + std::to_string(impl_->http.port()) + "/";
}

// Counted by the current writer, so the number begins again with each Start and is 0 while
// stopped.
uint64_t ScoreServer::commits() const {
    return impl_ ? impl_->writer->commits() : 0;
}
uint64_t ScoreServer::postsStored() const {
    return impl_ ? impl_->writer->posts() : 0;
}

}  // namespace qv::score
