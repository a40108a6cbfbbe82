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
#include "server/score/PostWriter.h"
#include "server/score/PromoIcon.h"
#include "server/score/RateLimiter.h"
#include "server/score/ScoreForms.h"
#include "server/score/ScoreStore.h"
#include "server/score/Videos.h"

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
    VideoShelf videos;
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

    // Recordings: the one route with a body larger than a form's; every other body is
    // refused from its headers before it is read.
    void RouteVideos() {
        using httplib::Request, httplib::Response;
        auto send = [](Response& res, VideoAnswer a) {
            res.status = a.status;
            res.set_content(std::move(a.body), a.contentType);
        };
        http.set_pre_routing_handler([](const Request& req, Response& res) {
            if (req.path == VideoShelf::kPath) return httplib::Server::HandlerResponse::Unhandled;
            const bool chunked = req.has_header("Transfer-Encoding");
            const std::string length = req.get_header_value("Content-Length");
            const bool small = length.size() < 7 && length.find_first_not_of("0123456789") ==
                                                        std::string::npos &&
                               (length.empty() || std::stoul(length) <= kBodyMax);
            if (!chunked && small) return httplib::Server::HandlerResponse::Unhandled;
            res.set_header("Connection", "close");
            Refuse(res, 413, "the request is larger than 8 KiB");
            return httplib::Server::HandlerResponse::Handled;
        });
        http.Post(VideoShelf::kPath, [this, send](const Request& q, Response& s) {
            send(s, videos.Upload(q.get_param_value("device"), q.get_param_value("name"),
                                  q.get_param_value("score"), q.body, Now()));
        });
        http.Get(std::string(VideoShelf::kPath) + R"(/([0-9a-f]+)\.mp4)",
                 [this, send](const Request& q, Response& s) {
                     send(s, videos.File(q.matches[1].str()));
                     s.set_header("Cache-Control", "max-age=86400");
                 });
        http.Get(std::string(VideoShelf::kPath) + R"(/([0-9a-f]+))",
                 [this, send](const Request& q, Response& s) { send(s, videos.Page(q.matches[1].str())); });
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

        RouteVideos();

        // Our own refusals carry their text; the library's (404, 413, ...) get a plain one.
        http.set_error_handler(
            httplib::Server::HandlerWithResponse([](const Request& req, Response& res) {
                if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
                const bool video = req.path == VideoShelf::kPath;
                const char* why = res.status == 404   ? "not found"
                                  : res.status == 413 && video ? "the video is too large"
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
    VideoShelfConfig videoConfig;
    videoConfig.dir = !config.videoDir.empty() ? config.videoDir
                      : !config.dataDir.empty()
                          ? (std::filesystem::path(config.dataDir) / "videos").string()
                          : std::string();
    videoConfig.maxBytes = config.videoMaxBytes;
    videoConfig.perDevice = config.videoPerDevice;
    if (std::string videoError = s.videos.Open(videoConfig); !videoError.empty()) return videoError;
    // The pre-routing check holds every other route to kBodyMax.
    s.http.set_payload_max_length(std::max(kBodyMax, config.videoMaxBytes));
    s.http.set_default_headers({{"X-Content-Type-Options", "nosniff"}});
    s.http.set_keep_alive_max_count(100000);
    s.http.set_keep_alive_timeout(5);
    s.http.set_read_timeout(5);
    s.http.set_write_timeout(5);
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
    std::string host = impl_->config.host;
    if (host.find(':') != std::string::npos && host.front() != '[') host = "[" + host + "]";
    return "http://" + host + ":" + std::to_string(impl_->port) + "/";
}

uint64_t ScoreServer::commits() const {
    return impl_ ? impl_->writer->commits() : 0;
}
uint64_t ScoreServer::postsStored() const {
    return impl_ ? impl_->writer->posts() : 0;
}

}  // namespace qv::score
