#include "server/score/ScoreServer.h"

#include <httplib.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "server/protocol/Form.h"
#include "server/protocol/ScoreProtocol.h"
#include "server/score/BoardCache.h"
#include "server/score/DailyCatalogue.h"
#include "server/score/GraphApi.h"
#include "server/score/GraphRoutes.h"
#include "server/score/GraphStore.h"
#include "server/score/PostWriter.h"
#include "server/score/PromoIcon.h"
#include "server/score/RateLimiter.h"
#include "server/score/ScoreForms.h"
#include "server/score/ScoreStore.h"

namespace qv::score {

namespace {

constexpr size_t kBodyMax = 8 * 1024;
constexpr char kTextType[] = "text/plain; charset=utf-8";

void Answer(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(text, kTextType);
}

void Refuse(httplib::Response& res, int status, const std::string& why) {
    Answer(res, status, "Error: " + why);
}

// The library listens with a backlog of 5, so a burst of new clients overflows the accept
// queue and each dropped connection waits a second for its SYN to be sent again. Listening
// again on the bound socket raises the backlog.
class HttpServer : public httplib::Server {
public:
    void RaiseBacklog(int backlog) { ::listen(svr_sock_, backlog); }
};

}  // namespace

static std::string HttpBase(std::string host, int port) {
    if (host.find(':') != std::string::npos && host.front() != '[') host = "[" + host + "]";
    return "http://" + host + ":" + std::to_string(port) + "/";
}

std::string DefaultDailyFile() {
    return QV_SERVER_ASSET_DIR "/online/daily.json";
}

struct ScoreServer::Impl {
    ScoreServerConfig config;
    std::unique_ptr<ScoreStore> store;
    std::unique_ptr<BoardCache> cache;
    std::unique_ptr<PostWriter> writer;
    std::unique_ptr<RateLimiter> limiter;
    DailyCatalogue daily;
    std::unique_ptr<GraphStore> graph;
    std::unique_ptr<GraphApi> graphApi;
    std::once_flag iconDrawn;
    std::string icon;  // drawn on the first request, so starting stays quick
    HttpServer http;
    std::thread listener;
    std::atomic<bool> listenEnded{false};
    int port = 0;

    std::atomic<int64_t> lastLogSecond{0};

    // Storage failures go to stderr, at most one line a second so an outage cannot flood it.
    void LogStoreError(const std::string& error) {
        int64_t second = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count();
        if (lastLogSecond.exchange(second) == second) return;
        std::fprintf(stderr, "score server: %s\n", error.c_str());
    }

    std::chrono::system_clock::time_point Now() const {
        return config.clock ? config.clock() : std::chrono::system_clock::now();
    }

    // Reads the form and checks its table; false when `res` already holds the refusal.
    bool ReadForm(const httplib::Request& req, httplib::Response& res, const char* table,
                  protocol::Form& form) {
        auto decoded = protocol::Form::Decode(req.body);
        if (!decoded) {
            Refuse(res, 400, "the body is not a URL-encoded form");
            return false;
        }
        form = std::move(*decoded);
        if (std::string error = ReadTable(form, table); !error.empty()) {
            Refuse(res, 400, error);
            return false;
        }
        return true;
    }

    void PostScore(const httplib::Request& req, httplib::Response& res) {
        protocol::Form form;
        if (!ReadForm(req, res, protocol::kTableScores, form)) return;
        ScorePost post;
        if (std::string error = ReadScorePost(form, post); !error.empty())
            return Refuse(res, 400, error);
        auto now = Now();
        if (!limiter->Allow(post.idUser, now))
            return Refuse(res, 429, "too many posts from this device, try again later");
        post.time =
            std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
        if (std::string error = writer->Write(post); !error.empty()) {
            LogStoreError(error);
            return Refuse(res, 503, "the score could not be stored");
        }
        Answer(res, 200, protocol::kAnswerDone);
    }

    void GetBoard(Board board, const httplib::Request& req, httplib::Response& res) {
        protocol::Form form;
        if (!ReadForm(req, res, protocol::kTableScores, form)) return;
        int limit = 0;
        if (std::string error = ReadListLimit(form, limit); !error.empty())
            return Refuse(res, 400, error);
        std::string country;
        if (board == Board::Country) {
            if (std::string error = ReadCountry(form, country); !error.empty())
                return Refuse(res, 400, error);
            // A player without a known country has no country board.
            if (country.empty()) return Answer(res, 200, protocol::kAnswerNoData);
        }
        std::string text;
        if (!cache->Find(board, country, limit, text)) {
            uint64_t generation = cache->generation();
            std::vector<protocol::ListRow> rows;
            if (std::string error = store->ReadBoard(board, country, protocol::kListLimitMax, rows);
                !error.empty()) {
                LogStoreError(error);
                return Answer(res, 503, protocol::kAnswerNoData);
            }
            BoardAnswer answer = BoardAnswer::From(rows);
            text = answer.FirstRows(limit);
            cache->Keep(board, country, std::move(answer), generation);
        }
        Answer(res, 200, text);
    }

    void GetDaily(bool mission, const httplib::Request& req, httplib::Response& res) {
        protocol::Form form;
        if (!ReadForm(req, res, mission ? protocol::kTableMissions : protocol::kTableChallenge,
                      form))
            return;
        Answer(res, 200, mission ? daily.MissionFor(Now()) : daily.ChallengeFor(Now()));
    }

    void ChangeLink(const httplib::Request& req, httplib::Response& res) {
        if (req.get_param_value("index") != "0") return Refuse(res, 404, "unknown link");
        res.set_redirect(config.storeUrl, 302);
        res.set_content("Redirecting to " + config.storeUrl, kTextType);
    }

    void Route() {
        using httplib::Request, httplib::Response;
        http.Post(std::string("/") + protocol::kPostScore,
                  [this](const Request& q, Response& s) { PostScore(q, s); });
        http.Post(std::string("/") + protocol::kGetScore,
                  [this](const Request& q, Response& s) { GetBoard(Board::World, q, s); });
        http.Post(std::string("/") + protocol::kGetScoreCountry,
                  [this](const Request& q, Response& s) { GetBoard(Board::Country, q, s); });
        http.Post(std::string("/") + protocol::kGetDataMultiplayer,
                  [this](const Request& q, Response& s) { GetBoard(Board::Race, q, s); });
        http.Post(std::string("/") + protocol::kGetMissions,
                  [this](const Request& q, Response& s) { GetDaily(true, q, s); });
        http.Post(std::string("/") + protocol::kGetChallenge,
                  [this](const Request& q, Response& s) { GetDaily(false, q, s); });
        http.Get(std::string("/") + protocol::kChangeLink,
                 [this](const Request& q, Response& s) { ChangeLink(q, s); });
        http.Get(std::string("/") + protocol::kIconGame, [this](const Request&, Response& s) {
            std::call_once(iconDrawn, [this] { icon = MakePromoIconPng(); });
            s.set_content(icon, "image/png");
            s.set_header("Cache-Control", "max-age=86400");
        });

        // Our own refusals carry their text; the library's (404, 413, ...) get a plain one.
        RouteGraph(http, *graphApi, kBodyMax);

        http.set_error_handler(
            httplib::Server::HandlerWithResponse([](const Request&, Response& res) {
                if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
                const char* why = res.status == 404   ? "not found"
                                  : res.status == 413 ? "the request is larger than 8 KiB"
                                                      : "bad request";
                Refuse(res, res.status, why);
                return httplib::Server::HandlerResponse::Handled;
            }));
        http.set_exception_handler([](const Request&, Response& res, std::exception_ptr) {
            Refuse(res, 500, "internal error");
        });
    }
};

ScoreServer::ScoreServer() = default;

ScoreServer::~ScoreServer() {
    Stop();
}

std::string ScoreServer::Start(const ScoreServerConfig& config) {
    if (impl_) return "the score server is already running";
    auto impl = std::make_unique<Impl>();
    impl->config = config;
    Impl& s = *impl;

    std::string dailyFile = config.dailyFile.empty() ? DefaultDailyFile() : config.dailyFile;
    if (std::string error = s.daily.Load(dailyFile); !error.empty()) return error;

    std::string db = config.db;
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

    s.graph = GraphStore::Open(db, error);
    if (!s.graph) return error;

    s.cache = std::make_unique<BoardCache>(config.listCacheTime);
    s.limiter = std::make_unique<RateLimiter>(config.postsPerWindow, config.postWindow);
    s.writer =
        std::make_unique<PostWriter>(*s.store, [cache = s.cache.get()] { cache->Invalidate(); });

    int threads = std::max(config.threads, 4);
    s.http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    s.http.set_tcp_nodelay(true);
    // The library's default adds SO_REUSEPORT, which would let a second server share a busy
    // port silently; only SO_REUSEADDR is wanted, for quick restarts.
    s.http.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    s.http.set_payload_max_length(kBodyMax);
    s.http.set_default_headers({{"X-Content-Type-Options", "nosniff"}});
    s.http.set_keep_alive_max_count(100000);
    s.http.set_keep_alive_timeout(5);
    s.http.set_read_timeout(5);
    s.http.set_write_timeout(5);
    s.graphApi = std::make_unique<GraphApi>(*s.graph, "");
    s.Route();

    std::string host = config.host;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    errno = 0;
    if (config.port == 0) {
        s.port = s.http.bind_to_any_port(host);
        if (s.port < 0) s.port = 0;
    } else if (s.http.bind_to_port(host, config.port)) {
        s.port = config.port;
    }
    if (s.port <= 0) {
        int why = errno;
        s.writer->Stop();
        return "cannot listen on " + config.host + ":" + std::to_string(config.port) + ": " +
               (why ? std::strerror(why) : "address not available");
    }
    s.graphApi->SetPublicBase(HttpBase(config.host, s.port));
    s.http.RaiseBacklog(1024);
    s.listener = std::thread([&s] {
        s.http.listen_after_bind();
        s.listenEnded = true;
    });
    // Stop() only reaches a server whose loop has begun.
    while (!s.http.is_running() && !s.listenEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    impl_ = std::move(impl);
    return {};
}

void ScoreServer::Stop() {
    if (!impl_) return;
    impl_->http.stop();
    if (impl_->listener.joinable()) impl_->listener.join();
    impl_->writer->Stop();
    impl_.reset();
}

bool ScoreServer::running() const {
    return impl_ != nullptr;
}
int ScoreServer::port() const {
    return impl_ ? impl_->port : 0;
}

std::string ScoreServer::baseUrl() const {
    if (!impl_) return {};
    return HttpBase(impl_->config.host, impl_->port);
}

uint64_t ScoreServer::commits() const {
    return impl_ ? impl_->writer->commits() : 0;
}
uint64_t ScoreServer::postsStored() const {
    return impl_ ? impl_->writer->posts() : 0;
}

}  // namespace qv::score
