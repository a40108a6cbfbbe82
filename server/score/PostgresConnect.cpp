#include "server/score/PostgresConnect.h"

namespace qv::score {

PGconn* ConnectPostgres(const std::string& url) {
    const std::string timeout = std::to_string(kConnectTimeoutSeconds);
    // The address's own settings come after ours, so they win where it has any.
    const char* keys[] = {"connect_timeout", "dbname", nullptr};
    const char* values[] = {timeout.c_str(), url.c_str(), nullptr};
    PGconn* db = PQconnectdbParams(keys, values, 1);
    // Set after connecting rather than in "options", which an address may carry itself.
    if (PQstatus(db) == CONNECTION_OK)
        PQclear(
            PQexec(db, ("SET statement_timeout = " + std::to_string(kStatementTimeoutMs)).c_str()));
    return db;
}

}  // namespace qv::score
