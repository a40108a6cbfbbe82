#include "server/score/PostgresConnect.h"

namespace qv::score {

PGconn* ConnectPostgres(const std::string& url) {
    const std::string timeout = std::to_string(kConnectTimeoutSeconds);
    const std::string options = "-c statement_timeout=" + std::to_string(kStatementTimeoutMs);
    // The address's own settings come first; ours are added where it has none of its own.
    const char* keys[] = {"connect_timeout", "options", "dbname", nullptr};
    const char* values[] = {timeout.c_str(), options.c_str(), url.c_str(), nullptr};
    return PQconnectdbParams(keys, values, 1);
}

}  // namespace qv::score
