/*
 * Keeps players and their scores in PostgreSQL. Posts go through one writer connection: WritePosts
 * repeats WriteOnce after a conflict, and WriteOnce sends the batch as a pipeline of qv_post
 * calls, which check the limits and store the row inside the database. The lists, name lookups and
 * the count borrow a connection from the reader pool instead, so they do not wait for the writer.
 * The write path takes no lock of its own here, so two writes must not run at once. Errors travel
 * as text, and an empty string means success.
 */
#include "server/score/PostgresScoreStore.h"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <numeric>

#include "server/score/PostgresConnect.h"

namespace qv::score {

namespace {

constexpr int kReaderLimit = 16;
// Counts all tries, the first included.
constexpr int kWriteAttempts = 3;
// The most statements that may be unanswered before WriteOnce stops sending and reads. A batch of
// 300 is read once after 256 and the last 44 are read after the sync.
constexpr size_t kPipelineChunk = 256;

// The advisory lock keeps two processes that start together from racing on CREATE.
constexpr const char* kSchema = R"(
BEGIN;
SELECT pg_advisory_xact_lock(8470001);
CREATE TABLE IF NOT EXISTS players (
    id_user TEXT COLLATE "C" PRIMARY KEY,
    name    TEXT NOT NULL,
    avatar  TEXT NOT NULL,
    score   BIGINT NOT NULL,
    country TEXT COLLATE "C" NOT NULL DEFAULT '',
    wins    BIGINT NOT NULL DEFAULT 0,
    losses  BIGINT NOT NULL DEFAULT 0,
    fails   BIGINT NOT NULL DEFAULT 0,
    updated BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS players_by_score ON players (score DESC, id_user);
CREATE INDEX IF NOT EXISTS players_by_country ON players (country, score DESC, id_user);
CREATE INDEX IF NOT EXISTS players_by_wins ON players (wins DESC, id_user) WHERE wins > 0;
-- A player page reads the best rows of one name; the default name is shared by many.
CREATE INDEX IF NOT EXISTS players_by_name_score ON players (name, score DESC, id_user);
DROP INDEX IF EXISTS players_by_name;
CREATE TABLE IF NOT EXISTS post_counts (
    key    TEXT COLLATE "C" PRIMARY KEY,
    period BIGINT NOT NULL,
    count  BIGINT NOT NULL
);
-- The count of `k` in the window starting at `p`, with its row locked until the commit, so
-- processes that post for one device or address take turns.
CREATE OR REPLACE FUNCTION qv_post_count(k TEXT, p BIGINT) RETURNS BIGINT
LANGUAGE plpgsql AS $f$
DECLARE n BIGINT;
BEGIN
    INSERT INTO post_counts AS c (key, period, count) VALUES (k, p, 0)
    ON CONFLICT (key) DO UPDATE SET period = p, count = 0 WHERE c.period <> p;
    SELECT count INTO n FROM post_counts WHERE key = k FOR UPDATE;
    RETURN n;
END $f$;
-- Checks the post against its limits, counts it and stores it. 0 stored, 1 the device is
-- past its limit, 2 the address is, 3 the address has added its new players for the day.
CREATE OR REPLACE FUNCTION qv_post(
    p_id TEXT, p_name TEXT, p_avatar TEXT, p_score BIGINT, p_country TEXT, p_win BIGINT,
    p_lose BIGINT, p_fail BIGINT, p_time BIGINT, p_address TEXT, p_window BIGINT,
    p_per_device INT, p_per_address INT, p_new_per_day INT) RETURNS INT
LANGUAGE plpgsql AS $f$
DECLARE
    w BIGINT := p_time - p_time % GREATEST(p_window, 1);
    d BIGINT := p_time - p_time % 86400;
    fresh BOOLEAN := FALSE;
BEGIN
    IF p_per_device > 0 AND qv_post_count('d:' || p_id, w) >= p_per_device THEN
        RETURN 1;
    END IF;
    IF p_address <> '' AND p_per_address > 0
       AND qv_post_count('a:' || p_address, w) >= p_per_address THEN
        RETURN 2;
    END IF;
    IF p_address <> '' AND p_new_per_day > 0 THEN
        fresh := NOT EXISTS (SELECT 1 FROM players WHERE id_user = p_id);
        IF fresh AND qv_post_count('n:' || p_address, d) >= p_new_per_day THEN
            RETURN 3;
        END IF;
    END IF;
    UPDATE post_counts SET count = count + 1
    WHERE (p_per_device > 0 AND key = 'd:' || p_id)
       OR (p_address <> '' AND p_per_address > 0 AND key = 'a:' || p_address)
       OR (fresh AND key = 'n:' || p_address);
    INSERT INTO players AS p (id_user, name, avatar, score, country, wins, losses, fails, updated)
    VALUES (p_id, p_name, p_avatar, p_score, p_country, p_win, p_lose, p_fail, p_time)
    ON CONFLICT (id_user) DO UPDATE SET
        name = EXCLUDED.name,
        avatar = EXCLUDED.avatar,
        score = GREATEST(p.score, EXCLUDED.score),
        country = CASE WHEN EXCLUDED.country = '' THEN p.country ELSE EXCLUDED.country END,
        wins = p.wins + EXCLUDED.wins,
        losses = p.losses + EXCLUDED.losses,
        fails = p.fails + EXCLUDED.fails,
        updated = EXCLUDED.updated;
    RETURN 0;
END $f$;
COMMIT;
)";

// qv_post does the limit checks and the write in one statement. A limit of 0 turns its check off.
// Windows start at multiples of their length: with time 1000 and a window of 60, w is 1000 - 40 =
// 960, and a stored period other than 960 resets the count. A refused post returns before the
// UPDATE, so it uses up none of the allowance. The parameters go out as text and the server takes
// their types from the function's signature, so order and number must match it and kUpsertParams.
constexpr const char* kUpsert =
    "SELECT qv_post($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14)";
constexpr int kUpsertParams = 14;

// The order matches the index players_by_score, and id_user settles ties, so equal scores keep the
// same order from one read to the next. ReadBoard takes the columns by position, the third as the
// number.
constexpr const char* kWorld =
    "SELECT name, avatar, score FROM players ORDER BY score DESC, id_user LIMIT $1";
constexpr const char* kCountry =
    "SELECT name, avatar, score FROM players WHERE country = $1 "
    "ORDER BY score DESC, id_user LIMIT $2";
// The condition wins > 0 repeats that of the partial index players_by_wins; without it the planner
// could not use that index.
constexpr const char* kRace =
    "SELECT name, avatar, wins FROM players WHERE wins > 0 ORDER BY wins DESC, id_user LIMIT $1";

// Names are not unique, so this may return several players, best score first. FindPlayers reads
// the columns by position.
constexpr const char* kByName =
    "SELECT name, avatar, country, score, wins, losses FROM players WHERE name = $1 "
    "ORDER BY score DESC, id_user LIMIT $2";

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Reads the connection's latest error, so it must be called before another libpq call replaces the
// message. libpq ends its messages with a newline, which is trimmed so the text can stand inside a
// line.
std::string ErrorText(PGconn* db, const char* what) {
    std::string message = db ? PQerrorMessage(db) : "out of memory";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return std::string(what) + ": " + message;
}

// A null result, which libpq gives when it could not send or ran out of memory, has the status of
// a fatal error and so counts as a failure here.
bool Ok(const Result& r) {
    ExecStatusType s = PQresultStatus(r.get());
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

// Serialization failures and deadlocks between processes are worth another try.
bool Retryable(const Result& r) {
    // Null when the error did not come from the server, such as a lost connection; that is not
    // tried again.
    const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
    return state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0);
}

// Text that does not start with a number, or a number out of range, gives 0.
int64_t ToInt(const char* text) {
    int64_t v = 0;
    std::from_chars(text, text + std::strlen(text), v);
    return v;
}

}  // namespace

// Owns one libpq connection. Even a failed connection must be given to PQfinish, which the
// destructor does on the early returns of Connect too. It is held by pointer, since a copy would
// close the same connection twice.
struct PostgresScoreStore::Connection {
    PGconn* db = nullptr;
    ~Connection() { PQfinish(db); }

    Result Exec(const char* sql) { return Result(PQexec(db, sql)); }
    Result Run(const char* name, int count, const char* const* values, const int* lengths) {
        return Result(PQexecPrepared(db, name, count, values, lengths, nullptr, 0));
    }
    // A prepared statement belongs to the session, so a new or reset connection has to prepare its
    // own.
    bool Prepare(const char* name, const char* sql, int params, std::string& error) {
        Result r(PQprepare(db, name, sql, params, nullptr));
        if (Ok(r)) return true;
        error = ErrorText(db, "cannot prepare a statement");
        return false;
    }
    bool Healthy() const { return PQstatus(db) == CONNECTION_OK; }
};

// Opens a connection ready for one of the two roles. On failure it returns null with `error` set,
// and the half-made connection is closed on the way out.
static std::unique_ptr<PostgresScoreStore::Connection> Connect(const std::string& url, bool writer,
                                                               std::string& error) {
    auto c = std::make_unique<PostgresScoreStore::Connection>();
    c->db = ConnectPostgres(url);
    // NOTICEs ("relation already exists, skipping") would only clutter the server's output.
    PQsetNoticeProcessor(
        c->db, [](void*, const char*) {}, nullptr);
    if (!c->Healthy()) {
        error = ErrorText(c->db, "cannot connect to PostgreSQL");
        return nullptr;
    }
    if (writer) {
        // PQexec stops at the first statement that fails and returns its result, so one check
        // covers the whole script. The script has its own BEGIN and COMMIT, so closing the
        // connection after a failure rolls everything back. It runs at each opening of a writer,
        // so its statements must bear being repeated.
        Result r = c->Exec(kSchema);
        if (!Ok(r)) {
            error = ErrorText(c->db, "cannot create the tables");
            return nullptr;
        }
        if (!c->Prepare("upsert", kUpsert, kUpsertParams, error)) return nullptr;
    } else {
        // Preparing checks a statement against the tables, so a reader that connects before the
        // schema exists fails here.
        if (!c->Prepare("world", kWorld, 1, error) || !c->Prepare("country", kCountry, 2, error) ||
            !c->Prepare("race", kRace, 1, error) || !c->Prepare("by_name", kByName, 2, error))
            return nullptr;
    }
    return c;
}

// The pool's callback keeps `this` and reads url_ through it, so the store must stay at one
// address; Open hands it out behind a pointer.
PostgresScoreStore::PostgresScoreStore(std::string url)
    : url_(std::move(url)),
      readers_(kReaderLimit, [this](std::string& error) { return Connect(url_, false, error); }) {}

// Defined here because destroying the members needs the full Connection type, which only this file
// has.
PostgresScoreStore::~PostgresScoreStore() = default;

std::unique_ptr<PostgresScoreStore> PostgresScoreStore::Open(const std::string& url,
                                                             std::string& error) {
    std::unique_ptr<PostgresScoreStore> store(new PostgresScoreStore(url));
    // Connecting the writer now reports a bad address or a failed schema to the caller of Open,
    // and means the tables exist once a store is returned.
    store->writer_ = Connect(url, true, error);
    if (!store->writer_) return nullptr;
    return store;
}

// Makes one attempt at a whole batch. A statement that fails rolls back the others with it, so
// `outcomes` means something only when the returned error is empty. `retry` is set only if the
// first error was a serialization failure or a deadlock.
std::string PostgresScoreStore::WriteOnce(std::span<const ScorePost> posts,
                                          std::vector<PostOutcome>& outcomes, bool& retry) {
    retry = false;
    outcomes.assign(posts.size(), PostOutcome::Stored);
    Connection& c = *writer_;
    // The status is libpq's own view and does not ask the server, so a connection that died while
    // idle is noticed only when it is next used; the write after that one reconnects here. The new
    // session does not know "upsert", so it is prepared again.
    if (!c.Healthy()) {
        PQreset(c.db);
        std::string error;
        if (!c.Healthy() || !c.Prepare("upsert", kUpsert, kUpsertParams, error))
            return ErrorText(c.db, "lost the PostgreSQL connection");
    }
    // Rows are locked in id order, so two processes writing overlapping batches cannot
    // deadlock; the stable sort keeps the order of one device's own posts.
    std::vector<size_t> order(posts.size());
    // Holds positions in `posts`, which itself stays as it is: ids b, a, b give the order 1, 0, 2.
    // Outcomes are put back through the same positions.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return posts[a].idUser < posts[b].idUser; });

    // All upserts go out in one pipeline: the statements up to the sync run as one implicit
    // transaction, committed at the sync, so a batch costs one round trip instead of one per
    // post. Results are read every few hundred statements so neither side's socket buffer
    // can fill up and stall the other.
    if (PQenterPipelineMode(c.db) != 1) return ErrorText(c.db, "cannot start a pipeline");
    std::string error;
    // Keeps the first error only. After it the server answers the remaining statements as aborted,
    // which would hide the cause and make a retryable conflict look final.
    auto note = [&](const Result& r) {
        ExecStatusType status = PQresultStatus(r.get());
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK ||
            status == PGRES_PIPELINE_SYNC || !error.empty())
            return;
        error = std::string("cannot store a score: ") + PQresultErrorMessage(r.get());
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        retry = Retryable(r);
    };
    // Answers come in the order of sending, so answer number k belongs to posts[order[k]]. The
    // difference of the two counters is what is still on its way.
    size_t sent = 0, answered = 0;
    auto readAnswers = [&] {
        for (; answered < sent; ++answered) {
            Result r(PQgetResult(c.db));
            // A null where a result is due means no more will come, so the loop stops instead of
            // waiting.
            if (!r) break;
            note(r);
            // The row holds qv_post's return code. The cast relies on PostOutcome having the same
            // values 0 to 3 in the same meaning, so the two must be changed together.
            if (PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQntuples(r.get()) == 1)
                outcomes[order[answered]] = static_cast<PostOutcome>(
                    std::clamp<int64_t>(ToInt(PQgetvalue(r.get(), 0, 0)), 0, 3));
            Result end(PQgetResult(c.db));  // each statement's results end with a null
        }
    };
    for (size_t i : order) {
        const ScorePost& p = posts[i];
        // The array below holds bare pointers, so the numbers need named strings that live until
        // the send call has returned.
        std::string score = std::to_string(p.score), win = std::to_string(p.win),
                    lose = std::to_string(p.lose), fail = std::to_string(p.fail),
                    time = std::to_string(p.time), window = std::to_string(limits_.windowSeconds),
                    perDevice = std::to_string(limits_.perDevice),
                    perAddress = std::to_string(limits_.perAddress),
                    newPerDay = std::to_string(limits_.newPlayersPerAddressDay);
        // The order must follow $1 to $14 in kUpsert. The values are sent as text that ends at its
        // null byte, so no lengths or formats are passed.
        const char* values[kUpsertParams] = {
            p.idUser.c_str(),   p.name.c_str(),    p.avatar.c_str(), score.c_str(),
            p.country.c_str(),  win.c_str(),       lose.c_str(),     fail.c_str(),
            time.c_str(),       p.address.c_str(), window.c_str(),   perDevice.c_str(),
            perAddress.c_str(), newPerDay.c_str()};
        if (!PQsendQueryPrepared(c.db, "upsert", kUpsertParams, values, nullptr, nullptr, 0)) {
            error = ErrorText(c.db, "cannot send a score");
            break;
        }
        // The flush request makes the server send the answers it has so far without ending the
        // transaction, which a sync would do. PQflush then pushes out our own side; without the
        // two, reading could wait for answers still held in a buffer.
        if (++sent - answered >= kPipelineChunk) {
            PQsendFlushRequest(c.db);
            PQflush(c.db);
            readAnswers();
        }
    }
    // Becomes true only when the sync's own result arrives. Until then the commit is not known to
    // have happened, even if each statement was answered well.
    bool synced = false;
    if (PQpipelineSync(c.db) == 1) {
        readAnswers();
        // A failed commit shows up as an error before the sync's own result.
        while (Result r{PQgetResult(c.db)}) {
            note(r);
            if (PQresultStatus(r.get()) == PGRES_PIPELINE_SYNC) {
                synced = true;
                break;
            }
        }
    }
    // Covers a connection that ended without an error from the server, so a missing sync is not
    // taken for success. An earlier, more exact error is kept.
    if (!synced && error.empty()) error = ErrorText(c.db, "lost the PostgreSQL connection");
    if (PQexitPipelineMode(c.db) != 1) PQreset(c.db);
    return error;
}

// An empty batch succeeds without touching the connection. Otherwise the batch is sent anew after
// a conflict, which cannot count a post twice because the failed attempt was rolled back whole.
// The error of the last attempt is returned.
std::string PostgresScoreStore::WritePosts(std::span<const ScorePost> posts,
                                           std::vector<PostOutcome>& outcomes) {
    outcomes.clear();
    if (posts.empty()) return {};
    std::string error;
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        bool retry = false;
        error = WriteOnce(posts, outcomes, retry);
        if (error.empty() || !retry) break;
    }
    return error;
}

// `country` matters only for Board::Country. The rows are cleared first, so a failed read leaves
// none from an earlier call.
std::string PostgresScoreStore::ReadBoard(Board board, std::string_view country, int limit,
                                          std::vector<protocol::ListRow>& rows) {
    rows.clear();
    std::string error;
    auto c = readers_.Borrow(error);
    if (!c) return error;
    // A string_view need not end in a null byte, which libpq expects, so the country is copied.
    std::string limitText = std::to_string(limit), countryText(country);
    Result r;
    if (board == Board::Country) {
        const char* values[2] = {countryText.c_str(), limitText.c_str()};
        r = c->Run("country", 2, values, nullptr);
    } else {
        const char* values[1] = {limitText.c_str()};
        // Any board other than Country and World reads the race list, where the number is the wins
        // and not the score.
        r = c->Run(board == Board::World ? "world" : "race", 1, values, nullptr);
    }
    if (!Ok(r)) {
        // The message is taken before the connection may be discarded, since it lives there. Only
        // a broken connection is discarded; one whose statement merely failed, by its timeout for
        // instance, can serve the next read.
        error = ErrorText(c->db, "cannot read a list");
        if (!c->Healthy()) c.Discard();
        return error;
    }
    int n = PQntuples(r.get());
    rows.reserve(n);
    for (int i = 0; i < n; ++i)
        rows.push_back({PQgetvalue(r.get(), i, 0), PQgetvalue(r.get(), i, 1),
                        ToInt(PQgetvalue(r.get(), i, 2))});
    return {};
}

// Matches the name exactly. An unknown name is no error: the result is an empty list and an empty
// string.
std::string PostgresScoreStore::FindPlayers(std::string_view name, int limit,
                                            std::vector<PlayerRecord>& players) {
    players.clear();
    std::string error;
    auto c = readers_.Borrow(error);
    if (!c) return error;
    std::string nameText(name), limitText = std::to_string(limit);
    const char* values[2] = {nameText.c_str(), limitText.c_str()};
    Result r = c->Run("by_name", 2, values, nullptr);
    if (!Ok(r)) {
        error = ErrorText(c->db, "cannot read a player");
        if (!c->Healthy()) c.Discard();
        return error;
    }
    int n = PQntuples(r.get());
    // The values are placed by position, so the column order of kByName and the field order of
    // PlayerRecord must change together.
    for (int i = 0; i < n; ++i)
        players.push_back({PQgetvalue(r.get(), i, 0), PQgetvalue(r.get(), i, 1),
                           PQgetvalue(r.get(), i, 2), ToInt(PQgetvalue(r.get(), i, 3)),
                           ToInt(PQgetvalue(r.get(), i, 4)), ToInt(PQgetvalue(r.get(), i, 5))});
    return {};
}

// `count` is left as it was on failure. PostgreSQL counts the rows anew at each call, so the time
// grows with the table, up to the statement timeout set when connecting.
std::string PostgresScoreStore::CountPlayers(int64_t& count) {
    std::string error;
    auto c = readers_.Borrow(error);
    if (!c) return error;
    Result r = c->Exec("SELECT count(*) FROM players");
    if (!Ok(r) || PQntuples(r.get()) != 1) {
        error = ErrorText(c->db, "cannot count players");
        if (!c->Healthy()) c.Discard();
        return error;
    }
    count = ToInt(PQgetvalue(r.get(), 0, 0));
    return {};
}

}  // namespace qv::score
