#pragma once
// Serves an HttpRouter on one TCP address. The limits hold per connection and per process.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "server/score/http/HttpRouter.h"

namespace qv::score {

struct HttpListenerConfig {
    std::string host = "127.0.0.1";               // an IPv6 address may be given in brackets
    int port = 0;                                 // 0 picks a free port
    int threads = 4;                              // run the handlers, which may block
    int ioThreads = 2;                            // read and write the connections
    std::chrono::milliseconds headTimeout{5000};  // from the first byte to the end of the head
    std::chrono::milliseconds bodyTimeout{5000};  // at least this long for any body
    // A body or an answer that is still moving is never cut by one deadline: it fails when
    // no byte moves for `progressTimeout`, when it falls below `minRate` bytes a second
    // (counted from `progressTimeout` after its start), or when it outlasts its size at
    // `minRate` plus `bodyTimeout`, and never later than `transferMax`.
    std::chrono::milliseconds progressTimeout{5000};
    size_t minRate = 16 * 1024;
    std::chrono::milliseconds transferMax{15 * 60 * 1000};  // 64 MiB at 1 Mbit/s takes 9 min
    std::string spoolDir;  // where upload bodies are written as they arrive; empty: refused
    std::chrono::milliseconds idleTimeout{5000};  // a keep-alive connection between requests
    size_t headMax = 8 * 1024;
    int headersMax = 64;
    int connectionsMax = 10000;          // open connections in the process
    int connectionsPerClientMax = 1000;  // open connections from one client address
    // Hears of every refusal the listener makes itself (status, reason), from I/O threads.
    std::function<void(int, const std::string&)> refused;
};

class HttpListener {
public:
    HttpListener();
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // Binds and starts serving `router`, which must outlive Stop(). Error text on failure.
    std::string Start(const HttpRouter& router, const HttpListenerConfig& config);
    // Start in two steps: Bind takes the port (port() is known after it), and Serve begins
    // accepting, so whatever depends on the port is built before the first request.
    std::string Bind(const HttpListenerConfig& config);
    void Serve(const HttpRouter& router);
    // Stops accepting, ends every connection and waits for the running handlers.
    void Stop();
    int port() const;
    int openConnections() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv::score
