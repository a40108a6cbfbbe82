#pragma once
// The command line of quorvane-server.
#include <cstdint>
#include <string>
#include <vector>

#include "server/rooms/RoomServer.h"
#include "server/score/ScoreServer.h"

namespace qv {

struct ServerOptions {
    score::ScoreServerConfig score;
    bool scoreEnabled = true;  // --listen none: rooms only
    rooms::RoomServerConfig rooms;
    bool roomsEnabled = true;  // --rooms none: scores only
    std::string roomsHttpHost;  // --rooms-http: metrics and health of the room server
    int roomsHttpPort = -1;     // -1: not served
    int64_t fill = -1;  // >= 0: add that many made-up players and exit
    bool help = false;
    std::vector<std::string> verifierBinaries;  // --verifier; none: the quorvane beside us
};

// Error text for a bad command line, empty on success.
std::string ParseServerOptions(const std::vector<std::string>& args, ServerOptions& out);
const char* ServerUsage();
std::string DefaultServerDataDir();
// The database address with any password replaced, fit for printing.
std::string RedactedDatabase(const std::string& url);

}  // namespace qv
