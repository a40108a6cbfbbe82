/*
 * Stores accounts, friend requests and shares as rows in three SQL tables. Open creates the tables
 * before it hands out a store, so the other methods can rely on them. Account lookups go through
 * One or Many, which run the query and build accounts with FromRow; the remaining calls use the
 * database directly. Friendship is not stored as such: it is worked out by joining the friend
 * table with itself. Values reach the SQL as numbered parameters, not as part of its text.
 */
#include "server/score/GraphStore.h"

#include <chrono>

namespace qv::score {

namespace {

// Pictures are kept as base64 text so both databases take them as plain parameters.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS social_accounts (
    id          TEXT PRIMARY KEY,
    token_hash  TEXT NOT NULL UNIQUE,
    first_name  TEXT NOT NULL,
    friend_code TEXT NOT NULL UNIQUE,
    picture     TEXT NOT NULL,
    score       BIGINT,
    created     BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS social_friends (
    account TEXT NOT NULL,
    friend  TEXT NOT NULL,
    PRIMARY KEY (account, friend)
);
CREATE TABLE IF NOT EXISTS social_shares (
    id          TEXT PRIMARY KEY,
    account     TEXT NOT NULL,
    link        TEXT NOT NULL,
    title       TEXT NOT NULL,
    description TEXT NOT NULL,
    picture     TEXT NOT NULL,
    created     BIGINT NOT NULL
);
)";

// Reads columns by position: each query given to One or Many must select id, first name, friend
// code and score in this order. A NULL score stays unset, which keeps "never posted" apart from a
// score of 0.
SocialAccount FromRow(const SqlRow& row) {
    SocialAccount a;
    a.id = row[0].value_or("");
    a.firstName = row[1].value_or("");
    a.friendCode = row[2].value_or("");
    if (row[3]) a.score = std::stoll(*row[3]);
    return a;
}

std::string Base64(const std::string& bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to uint8_t matters where char is signed: a byte of 0x80 or more would otherwise
        // spread its sign over the other bits. Missing bytes at the end count as zero bits and are
        // marked with '=', so the single byte 0x4D becomes "TQ==".
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 2]);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

// Collects 6 bits a character and emits a byte whenever 8 are waiting. For "TQ==", T and Q give 12
// bits: the upper 8 are 0x4D and the last 4 are dropped. Characters outside the alphabet, '='
// among them, are skipped and not reported. Old bits shifted out of the top were already emitted.
std::string FromBase64(const std::string& text) {
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        int v = c >= 'A' && c <= 'Z'   ? c - 'A'
                : c >= 'a' && c <= 'z' ? c - 'a' + 26
                : c >= '0' && c <= '9' ? c - '0' + 52
                : c == '+'             ? 62
                : c == '/'             ? 63
                                       : -1;
        if (v < 0) continue;
        bits = (bits << 6) | static_cast<uint32_t>(v);
        if ((count += 6) >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

}  // namespace

std::unique_ptr<GraphStore> GraphStore::Open(const std::string& url, std::string& error) {
    auto db = OpenSqlDatabase(url, error);
    if (!db) return nullptr;
    // Selects the schema script. The advisory lock exists only in PostgreSQL and lasts until its
    // transaction ends, so COMMIT also releases it; a second server then finds the tables present.
    // Because of IF NOT EXISTS, editing a column in kSchema does not change a table that already
    // exists.
    const bool postgres = url.starts_with("postgres");
    // Two PostgreSQL servers starting together must not race on CREATE.
    std::string schema = postgres ? std::string("BEGIN; SELECT pg_advisory_xact_lock(8470002);") +
                                        kSchema + "COMMIT;"
                                  : std::string(kSchema);
    if (error = db->Script(schema); !error.empty()) {
        error = "cannot create the social tables: " + error;
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<GraphStore>(new GraphStore(std::move(db)));
}

// Clears `out` before the query, so a failure and a miss both leave it empty; only the returned
// text tells them apart. Just the first row is used, which suffices because the callers search by
// primary key or by a unique column.
std::string GraphStore::One(const char* sql, std::vector<SqlValue> params,
                            std::optional<SocialAccount>& out) {
    std::vector<SqlRow> rows;
    out.reset();
    if (std::string error = db_->Run(sql, params, &rows); !error.empty()) return error;
    if (!rows.empty()) out = FromRow(rows.front());
    return {};
}

// Keeps the order of the query's rows. `out` is emptied first, so results from an earlier call
// never mix in, even on failure.
std::string GraphStore::Many(const char* sql, std::vector<SqlValue> params,
                             std::vector<SocialAccount>& out) {
    std::vector<SqlRow> rows;
    out.clear();
    if (std::string error = db_->Run(sql, params, &rows); !error.empty()) return error;
    for (const SqlRow& row : rows) out.push_back(FromRow(row));
    return {};
}

// Leaves the score column out, so it starts as NULL. The id, token hash and friend code are each
// unique in the table: a duplicate makes the insert fail instead of replacing the other account.
std::string GraphStore::Create(const SocialAccount& a, const std::string& tokenHash,
                               const std::string& png) {
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    return db_->Run(
        "INSERT INTO social_accounts (id, token_hash, first_name, friend_code, picture, created) "
        "VALUES ($1, $2, $3, $4, $5, $6)",
        std::vector<SqlValue>{a.id, tokenHash, a.firstName, a.friendCode, Base64(png),
                              std::to_string(now)});
}

// Changes the name and picture only; the token hash, friend code and score stay. An unknown id
// matches no row, and the caller is not told.
std::string GraphStore::UpdateProfile(const std::string& id, const std::string& firstName,
                                      const std::string& png) {
    return db_->Run("UPDATE social_accounts SET first_name = $2, picture = $3 WHERE id = $1",
                    std::vector<SqlValue>{id, firstName, Base64(png)});
}

std::string GraphStore::ByToken(const std::string& tokenHash, std::optional<SocialAccount>& out) {
    return One(
        "SELECT id, first_name, friend_code, score FROM social_accounts "
        "WHERE token_hash = $1",
        {tokenHash}, out);
}

std::string GraphStore::ById(const std::string& id, std::optional<SocialAccount>& out) {
    return One("SELECT id, first_name, friend_code, score FROM social_accounts WHERE id = $1", {id},
               out);
}

std::string GraphStore::ByCode(const std::string& code, std::optional<SocialAccount>& out) {
    return One(
        "SELECT id, first_name, friend_code, score FROM social_accounts "
        "WHERE friend_code = $1",
        {code}, out);
}

// An unknown id gives no error text but an empty `png`, so callers must test both.
std::string GraphStore::Picture(const std::string& id, std::string& png) {
    std::vector<SqlRow> rows;
    png.clear();
    if (std::string error = db_->Run("SELECT picture FROM social_accounts WHERE id = $1",
                                     std::vector<SqlValue>{id}, &rows);
        !error.empty())
        return error;
    if (!rows.empty() && rows[0][0]) png = FromBase64(*rows[0][0]);
    return {};
}

// A row says its account asked for the other; a friendship is both rows, so nobody becomes
// a friend (and reads scores) without asking for it too.
std::string GraphStore::AskFriend(const std::string& a, const std::string& b, bool& mutual) {
    mutual = false;
    if (std::string error = db_->Run(
            "INSERT INTO social_friends (account, friend) VALUES ($1, $2) ON CONFLICT DO NOTHING",
            std::vector<SqlValue>{a, b});
        !error.empty())
        return error;
    // Checked after the insert, since the join needs this row as well. When a asks b, only (a, b)
    // exists and `mutual` is false; when b later asks a, (b, a) completes the pair and it is true.
    // Asking twice changes nothing.
    return AreFriends(a, b, mutual);
}

// f is the row from a to b and g the row back. The join yields a row only when both exist, so
// swapping a and b gives the same answer.
std::string GraphStore::AreFriends(const std::string& a, const std::string& b, bool& out) {
    std::vector<SqlRow> rows;
    out = false;
    if (std::string error = db_->Run("SELECT 1 FROM social_friends f JOIN social_friends g "
                                     "ON g.account = f.friend AND g.friend = f.account "
                                     "WHERE f.account = $1 AND f.friend = $2",
                                     std::vector<SqlValue>{a, b}, &rows);
        !error.empty())
        return error;
    out = !rows.empty();
    return {};
}

// The same two-way join as AreFriends, so a request not yet returned is left out. The id breaks
// ties between equal names and keeps the order stable.
std::string GraphStore::Friends(const std::string& id, std::vector<SocialAccount>& out) {
    return Many(
        "SELECT a.id, a.first_name, a.friend_code, a.score FROM social_friends f "
        "JOIN social_friends g ON g.account = f.friend AND g.friend = f.account "
        "JOIN social_accounts a ON a.id = f.friend WHERE f.account = $1 "
        "ORDER BY a.first_name, a.id",
        {id}, out);
}

// Finds rows pointing at `id` that have no row back. Once `id` asks in return, that account leaves
// this list and appears in Friends. The NULL fills the score's place, because FromRow expects four
// columns.
std::string GraphStore::FriendRequests(const std::string& id, std::vector<SocialAccount>& out) {
    std::string error = Many(
        "SELECT a.id, a.first_name, a.friend_code, NULL FROM social_friends f "
        "JOIN social_accounts a ON a.id = f.account WHERE f.friend = $1 AND NOT EXISTS "
        "(SELECT 1 FROM social_friends g WHERE g.account = $1 AND g.friend = f.account) "
        "ORDER BY a.first_name, a.id LIMIT 100",
        {id}, out);
    // What a request shows is the name alone: never the code or a score.
    for (SocialAccount& a : out) a.friendCode.clear();
    return error;
}

// The comparison is part of the UPDATE, so no other post can come between reading and writing.
// With 500 stored, 300 matches no row and 700 replaces it. NULL needs its own test because
// comparing it with a number is never true. The caller is not told whether the score changed.
std::string GraphStore::RaiseScore(const std::string& id, int64_t score) {
    return db_->Run(
        "UPDATE social_accounts SET score = $2 WHERE id = $1 AND (score IS NULL OR score < $2)",
        std::vector<SqlValue>{id, std::to_string(score)});
}

// Accounts without a score are filtered out, and equal scores are ordered by id. The limit applies
// after sorting, so the account itself can be missing when enough friends rank above it.
std::string GraphStore::ScoresWithFriends(const std::string& id, int limit,
                                          std::vector<SocialAccount>& out) {
    return Many(
        "SELECT id, first_name, friend_code, score FROM social_accounts "
        "WHERE score IS NOT NULL AND (id = $1 OR id IN "
        "(SELECT f.friend FROM social_friends f JOIN social_friends g "
        "ON g.account = f.friend AND g.friend = f.account WHERE f.account = $1)) "
        "ORDER BY score DESC, id LIMIT $2",
        {id, std::to_string(limit)}, out);
}

// Unlike Create, this takes the time from the caller. The picture field is stored as the text it
// is, without the base64 step used for account pictures.
std::string GraphStore::SaveShare(const SocialShare& s, int64_t time) {
    return db_->Run(
        "INSERT INTO social_shares (id, account, link, title, description, picture, created) "
        "VALUES ($1, $2, $3, $4, $5, $6, $7)",
        std::vector<SqlValue>{s.id, s.account, s.link, s.title, s.description, s.picture,
                              std::to_string(time)});
}

std::string GraphStore::FindShare(const std::string& id, std::optional<SocialShare>& out) {
    std::vector<SqlRow> rows;
    out.reset();
    if (std::string error =
            db_->Run("SELECT id, account, link, title, description, picture FROM social_shares "
                     "WHERE id = $1",
                     std::vector<SqlValue>{id}, &rows);
        !error.empty())
        return error;
    if (rows.empty()) return {};
    const SqlRow& r = rows.front();
    // Filled by position: the SELECT's columns must follow the order of SocialShare's fields.
    // Swapping two would still compile, as all are strings.
    out = SocialShare{r[0].value_or(""), r[1].value_or(""), r[2].value_or(""),
                      r[3].value_or(""), r[4].value_or(""), r[5].value_or("")};
    return {};
}

}  // namespace qv::score
