#pragma once
// Every PostgreSQL connection of the score server is opened here, so each has the same
// bounds: a connect that cannot reach the server gives up, and no statement runs for ever.
#include <libpq-fe.h>

#include <string>

namespace qv::score {

inline constexpr int kConnectTimeoutSeconds = 3;
inline constexpr int kStatementTimeoutMs = 5000;

// Never null; check PQstatus.
PGconn* ConnectPostgres(const std::string& url);

}  // namespace qv::score
