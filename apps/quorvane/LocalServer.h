#pragma once
// The score server the game runs for itself when no --server is given: the
// same server as quorvane-server, on a free loopback port, with its database
// in the game's data directory.
#include <string>

#include "server/score/ScoreServer.h"

namespace qv {

class LocalServer {
public:
    ~LocalServer() { Stop(); }
    // Error text, empty once it listens.
    std::string Start(const std::string& dataDir);
    // Stores every queued post before it returns.
    void Stop() { server_.Stop(); }
    bool running() const { return server_.running(); }
    std::string baseUrl() const { return server_.baseUrl(); }

private:
    score::ScoreServer server_;
};

}  // namespace qv
