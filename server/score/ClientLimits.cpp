/*
 * Counts what each client has used per fixed time window in a database table and refuses amounts
 * that would pass a limit. Open must succeed before Take, which keeps using the database it was
 * given. The check and the addition are one statement, so Take needs no lock of its own.
 */
#include "server/score/ClientLimits.h"

#include <vector>

namespace qv::score {

namespace {

constexpr const char* kLimitsSchema = R"(
CREATE TABLE IF NOT EXISTS client_counts (
    name    TEXT NOT NULL,
    period  BIGINT NOT NULL,
    n       BIGINT NOT NULL,
    expires BIGINT NOT NULL,
    PRIMARY KEY (name, period)
);
CREATE INDEX IF NOT EXISTS client_counts_by_expiry ON client_counts (expires);
)";

// One statement, so two processes taking the last unit at once cannot both get it.
constexpr const char* kTakeSql = R"(
INSERT INTO client_counts (name, period, n, expires)
SELECT $1, CAST($2 AS BIGINT), CAST($3 AS BIGINT), CAST($5 AS BIGINT)
WHERE CAST($3 AS BIGINT) <= CAST($4 AS BIGINT)
ON CONFLICT (name, period) DO UPDATE SET n = client_counts.n + excluded.n
WHERE client_counts.n + excluded.n <= CAST($4 AS BIGINT)
RETURNING n)";

constexpr uint64_t kLimitsSweepEvery = 1000;

}  // namespace

std::string ClientLimits::Open(SqlDatabase& db, bool postgres) {
    db_ = &db;
    // The advisory lock makes processes that start together create the table in turn; it is
    // released at COMMIT.
    std::string schema = postgres ? std::string("BEGIN; SELECT pg_advisory_xact_lock(8470003);") +
                                        kLimitsSchema + "COMMIT;"
                                  : std::string(kLimitsSchema);
    if (std::string error = db.Script(schema); !error.empty())
        return "cannot create the client limits table: " + error;
    return {};
}

std::string ClientLimits::Take(const std::string& key, std::chrono::seconds window, int64_t amount,
                               int64_t limit, std::chrono::system_clock::time_point now,
                               bool& allowed) {
    allowed = true;
    if (limit <= 0 || window.count() <= 0) return {};
    const int64_t seconds =
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    // With a window of 3600, second 7300 falls in period 2, which expires at 10800. The window is
    // not part of the row's key, so one key should keep one window length.
    const int64_t period = seconds / window.count();
    const int64_t expires = (period + 1) * window.count();
    // Old rows are swept on every 1000th call; a failed sweep does not affect the answer.
    if (++takes_ % kLimitsSweepEvery == 0) {
        std::vector<SqlValue> old{std::to_string(seconds)};
        db_->Run("DELETE FROM client_counts WHERE expires < CAST($1 AS BIGINT)", old);
    }
    std::vector<SqlValue> params{key, std::to_string(period), std::to_string(amount),
                                 std::to_string(limit), std::to_string(expires)};
    std::vector<SqlRow> rows;
    if (std::string error = db_->Run(kTakeSql, params, &rows); !error.empty()) {
        allowed = false;
        return error;
    }
    // A row comes back only when the amount was added; a sum over the limit changes nothing and
    // returns none.
    allowed = !rows.empty();
    return {};
}

}  // namespace qv::score
