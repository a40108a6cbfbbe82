#pragma once
// Handlers registered by method and path, each with its own body cap. Transports ask the
// router for the cap before reading a body and hand it the whole request afterwards.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "server/score/http/HttpMessage.h"

namespace qv::score {

using HttpHandler = std::function<void(const HttpRequest&, HttpResponse&)>;
// Answers when it can without waiting (true), or leaves the request to the route's handler
// on the workers (false). An upload's check: true lets the body come, false refuses.
using HttpQuick = std::function<bool(const HttpRequest&, HttpResponse&)>;
// Sees every answered request and the seconds its handling took (metrics, logs).
using HttpObserver = std::function<void(const HttpRequest&, const HttpResponse&, double)>;

inline constexpr size_t kDefaultBodyMax = 8 * 1024;

// Where a handler runs: on the worker threads, where it may wait (a post waits for its
// commit), or at once on the connection's own thread, for quick answers that never wait.
// An upload's body goes to a spool file as it arrives, and its handler runs on the workers.
enum class HttpRun { OnWorkers, Inline, Upload };

class HttpRouter {
public:
    // `path` starts with '/'; a path ending in "/*" serves everything under it. Handlers run
    // on transport threads, several at once.
    void Add(std::string method, std::string path, HttpHandler handler,
             size_t bodyMax = kDefaultBodyMax, HttpRun run = HttpRun::OnWorkers);

    // Tries `quick` on the connection's thread; when it cannot answer, `handler` runs on the
    // workers.
    void AddQuick(std::string method, std::string path, HttpQuick quick, HttpHandler handler);
    // `check` sees the head (query, headers) before any of the body is read, so every limit
    // is applied before the costly part; `handler` then gets the body in a spool file.
    void AddUpload(std::string method, std::string path, HttpQuick check, HttpHandler handler,
                   size_t bodyMax);

    // The largest body the route of (method, path) takes; the default cap when none matches.
    size_t BodyMax(std::string_view method, std::string_view path) const;
    size_t LargestBodyMax() const;
    HttpRun RunOf(std::string_view method, std::string_view path) const;

    // Fills the query and form fields and runs the matching handler. Unknown paths get 404,
    // known paths with another method 405, a body past the route's cap 413.
    void Handle(HttpRequest& request, HttpResponse& response) const;
    // For Inline routes: false when the request must go on to Handle on the workers.
    bool HandleQuick(HttpRequest& request, HttpResponse& response) const;
    // For Upload routes, on the head alone: false when `response` holds the refusal.
    bool CheckUpload(HttpRequest& request, HttpResponse& response) const;
    // Set before the router is served.
    void Observe(HttpObserver observer) { observer_ = std::move(observer); }
    // Hears of each handler that threw (its request answers 500); stderr when unset.
    void OnThrow(std::function<void(const HttpRequest&, const std::string&)> thrown) {
        thrown_ = std::move(thrown);
    }

private:
    enum class Stage { Full, Quick, Check };
    // False when the quick answer or the check declined.
    bool Dispatch(HttpRequest& request, HttpResponse& response, Stage stage) const;
    bool Observed(HttpRequest& request, HttpResponse& response, Stage stage) const;
    HttpObserver observer_;
    std::function<void(const HttpRequest&, const std::string&)> thrown_;
    struct Route {
        std::string method, path;
        bool prefix = false;
        HttpHandler handler;
        HttpQuick quick;  // a quick answer (Inline) or the head's check (Upload)
        size_t bodyMax = kDefaultBodyMax;
        HttpRun run = HttpRun::OnWorkers;
    };
    static bool Matches(const Route& route, std::string_view path);
    const Route* Find(std::string_view method, std::string_view path) const;

    std::vector<Route> routes_;
};

// "Error: <why>" with `status`, the form every refusal of the score server takes.
void Refuse(HttpResponse& response, int status, const std::string& why);

}  // namespace qv::score
