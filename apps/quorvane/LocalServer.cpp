#include "apps/quorvane/LocalServer.h"

#include <filesystem>

namespace qv {

std::string LocalServer::Start(const std::string& dataDir) {
    score::ScoreServerConfig config;
    config.host = "127.0.0.1";
    config.port = 0;  // a free port, so several games can run side by side
    config.dataDir = dataDir;
    // One player's game: a handful of connections at most.
    config.threads = 4;
    // The player's own scores are listed as they come; their replays are still verified, by
    // this very program, so the boards can mark the runs that hold.
    config.trustClients = true;
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) config.verifiers[QV_GAME_VERSION] = self.string();
    config.verifierWorkers = 1;
    return server_.Start(config);
}

}  // namespace qv
