#include "server/score/http/HttpListener.h"

#include <httplib.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

namespace qv::score {

namespace {

// The library listens with a backlog of 5; listening again on the bound socket raises it.
class HttpServer : public httplib::Server {
public:
    void RaiseBacklog(int backlog) { ::listen(svr_sock_, backlog); }
};

}  // namespace

struct HttpListener::Impl {
    HttpServer http;
    std::thread thread;
    std::atomic<bool> ended{false};
    int port = 0;
};

HttpListener::HttpListener() = default;

HttpListener::~HttpListener() {
    Stop();
}

std::string HttpListener::Start(const HttpRouter& router, const HttpListenerConfig& config) {
    if (impl_) return "already listening";
    auto impl = std::make_unique<Impl>();
    HttpServer& http = impl->http;
    int threads = std::max(config.threads, 4);
    http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http.set_tcp_nodelay(true);
    http.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    http.set_payload_max_length(router.LargestBodyMax());
    http.set_default_headers({{"X-Content-Type-Options", "nosniff"}});
    http.set_keep_alive_max_count(100000);
    http.set_keep_alive_timeout(5);
    http.set_read_timeout(5);
    http.set_write_timeout(5);

    auto serve = [&router](const httplib::Request& in, httplib::Response& out) {
        HttpRequest request;
        request.method = in.method;
        request.target = in.target;
        request.path = in.path;
        size_t q = in.target.find('?');
        if (q != std::string::npos) request.query = in.target.substr(q + 1);
        for (const auto& [k, v] : in.headers) request.headers.emplace_back(k, v);
        request.body = in.body;
        request.clientAddress = in.remote_addr;
        HttpResponse response;
        router.Handle(request, response);
        out.status = response.status;
        for (const auto& [k, v] : response.headers) out.set_header(k, v);
        out.set_content(response.body, response.contentType);
    };
    http.Get(".*", serve);
    http.Post(".*", serve);
    http.Put(".*", serve);
    http.Delete(".*", serve);
    http.Patch(".*", serve);
    http.Options(".*", serve);
    http.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            HttpResponse response;
            Refuse(response, res.status,
                   res.status == 404   ? "not found"
                   : res.status == 413 ? "the request is larger than 8 KiB"
                                       : "bad request");
            res.set_content(response.body, response.contentType);
            return httplib::Server::HandlerResponse::Handled;
        }));
    http.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            HttpResponse response;
            Refuse(response, 500, "internal error");
            res.status = 500;
            res.set_content(response.body, response.contentType);
        });

    std::string host = config.host;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    errno = 0;
    if (config.port == 0) {
        impl->port = http.bind_to_any_port(host);
        if (impl->port < 0) impl->port = 0;
    } else if (http.bind_to_port(host, config.port)) {
        impl->port = config.port;
    }
    if (impl->port <= 0) {
        int why = errno;
        return "cannot listen on " + config.host + ":" + std::to_string(config.port) + ": " +
               (why ? std::strerror(why) : "address not available");
    }
    http.RaiseBacklog(1024);
    Impl& s = *impl;
    s.thread = std::thread([&s] {
        s.http.listen_after_bind();
        s.ended = true;
    });
    while (!s.http.is_running() && !s.ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    impl_ = std::move(impl);
    return {};
}

void HttpListener::Stop() {
    if (!impl_) return;
    impl_->http.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
    impl_.reset();
}

int HttpListener::port() const {
    return impl_ ? impl_->port : 0;
}

}  // namespace qv::score
