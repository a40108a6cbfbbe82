#include "apps/quorvane/LocalServer.h"

namespace qv {

std::string LocalServer::Start(const std::string& dataDir) {
    score::ScoreServerConfig config;
    config.host = "127.0.0.1";
    config.port = 0;  // a free port, so several games can run side by side
    config.dataDir = dataDir;
    // One player's game: a handful of connections at most.
    config.threads = 4;
    return server_.Start(config);
}

}  // namespace qv
