#pragma once
// Serves an HttpRouter on one TCP address. The limits hold per connection and per process.
#include <chrono>
#include <cstddef>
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
    std::chrono::milliseconds bodyTimeout{5000};  // to read the whole body
    std::chrono::milliseconds idleTimeout{5000};  // a keep-alive connection between requests
    size_t headMax = 8 * 1024;
    int headersMax = 64;
    int connectionsMax = 10000;          // open connections in the process
    int connectionsPerClientMax = 1000;  // open connections from one client address
};

class HttpListener {
public:
    HttpListener();
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // Binds and starts serving `router`, which must outlive Stop(). Error text on failure.
    std::string Start(const HttpRouter& router, const HttpListenerConfig& config);
    // Stops accepting, ends every connection and waits for the running handlers.
    void Stop();
    int port() const;
    int openConnections() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv::score
