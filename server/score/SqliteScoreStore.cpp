/*
 * Keeps players, their scores and the post counters in one SQLite file, written through a single
 * connection and read through a pool of read-only ones. A batch of posts goes from CommitPosts to
 * WriteBatch, where each post passes Admit (limits) and then Store (the row) inside one
 * transaction; WritePosts also syncs that commit. Lists and lookups borrow a reader, bind, step
 * through the rows and reset the statement. Open must bring up the writer first, because it
 * creates the tables that the checkpointer and the readers rely on. No lock guards the writer
 * here, so batches must come one at a time.
 */
#include "server/score/SqliteScoreStore.h"

#include <sqlite3.h>

#include <algorithm>

namespace qv::score {

namespace {

// With the 2 MiB page cache that OpenConnection gives a reader, sixteen of them come to 32 MiB.
constexpr int kReaderLimit = 16;

// Run at every start of the writer, hence the IF NOT EXISTS. Each list index repeats the ORDER BY
// of its query, id_user included, so a LIMIT read takes its first rows without sorting; change the
// two together. The index on wins is partial and serves kRace because that query has the same
// "wins > 0" condition.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS players (
    id_user TEXT PRIMARY KEY NOT NULL,
    name    TEXT NOT NULL,
    avatar  TEXT NOT NULL,
    score   INTEGER NOT NULL,
    country TEXT NOT NULL DEFAULT '',
    wins    INTEGER NOT NULL DEFAULT 0,
    losses  INTEGER NOT NULL DEFAULT 0,
    fails   INTEGER NOT NULL DEFAULT 0,
    updated INTEGER NOT NULL,
    posts_period INTEGER NOT NULL DEFAULT 0,
    posts_count  INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS players_by_score ON players (score DESC, id_user);
CREATE INDEX IF NOT EXISTS players_by_country ON players (country, score DESC, id_user);
CREATE INDEX IF NOT EXISTS players_by_wins ON players (wins DESC, id_user) WHERE wins > 0;
-- A player page reads the best rows of one name; the default name is shared by many.
CREATE INDEX IF NOT EXISTS players_by_name_score ON players (name, score DESC, id_user);
DROP INDEX IF EXISTS players_by_name;
CREATE TABLE IF NOT EXISTS post_counts (
    key    TEXT PRIMARY KEY NOT NULL,
    period INTEGER NOT NULL,
    count  INTEGER NOT NULL
) WITHOUT ROWID;
)";

// Files made before the device counter moved into the players row.
constexpr const char* kHasPostCounter = "SELECT posts_count FROM players LIMIT 0";
// The probe above asks for posts_count alone, so both columns must appear together: AddPostCounter
// runs this inside a transaction. SQLite demands a default for an added NOT NULL column.
constexpr const char* kAddPostCounter =
    "ALTER TABLE players ADD COLUMN posts_period INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE players ADD COLUMN posts_count INTEGER NOT NULL DEFAULT 0;";

// Post counters of an address, keyed "a:" + address and "n:" + address (new players); each
// holds the start of its window and the posts counted in it. A device's own counter lives
// in its players row, which every post writes anyway, so it costs no page of its own.
constexpr const char* kReadCount = "SELECT period, count FROM post_counts WHERE key = ?1";
// The CASE reads the row as it was before the update, so setting period in the same statement does
// not disturb it. With (600, 4) stored, a post in period 600 gives (600, 5) and one in period 660
// gives (660, 1).
constexpr const char* kBumpCount =
    "INSERT INTO post_counts (key, period, count) VALUES (?1, ?2, 1) ON CONFLICT (key) DO "
    "UPDATE SET count = CASE WHEN period = ?2 THEN count + 1 ELSE 1 END, period = ?2";
constexpr const char* kSweepCounts = "DELETE FROM post_counts WHERE period < ?1";
constexpr const char* kDeviceCount =
    "SELECT posts_period, posts_count FROM players WHERE id_user = ?1";

// A post keeps the better score and adds up the race counters; an unknown country
// ("Null" on the wire) keeps the one already known. One UPDATE per indexed column, each
// only when its value changes: most posts repeat a best score, and SQLite rewrites an
// index whenever an UPDATE assigns one of its columns, changed or not.
constexpr const char* kInsertNew = R"(
INSERT INTO players (id_user, name, avatar, score, country, wins, losses, fails, updated,
                     posts_period, posts_count)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, 1)
ON CONFLICT (id_user) DO NOTHING
)";
// Touches no indexed column, so it can run for each repeated post without rewriting an index.
constexpr const char* kTouch =
    "UPDATE players SET avatar = ?2, updated = ?3, losses = losses + ?4, fails = fails + ?5, "
    "posts_count = CASE WHEN posts_period = ?6 THEN posts_count + 1 ELSE 1 END, "
    "posts_period = ?6 WHERE id_user = ?1";
constexpr const char* kRename = "UPDATE players SET name = ?2 WHERE id_user = ?1 AND name <> ?2";
constexpr const char* kRaiseScore =
    "UPDATE players SET score = ?2 WHERE id_user = ?1 AND score < ?2";
constexpr const char* kMoveCountry =
    "UPDATE players SET country = ?2 WHERE id_user = ?1 AND country <> ?2";
constexpr const char* kAddWins = "UPDATE players SET wins = wins + ?2 WHERE id_user = ?1";

// id_user settles equal scores, so tied players keep the same order from one read to the next.
constexpr const char* kWorld =
    "SELECT name, avatar, score FROM players ORDER BY score DESC, id_user LIMIT ?1";
constexpr const char* kCountry =
    "SELECT name, avatar, score FROM players WHERE country = ?1 "
    "ORDER BY score DESC, id_user LIMIT ?2";
constexpr const char* kRace =
    "SELECT name, avatar, wins FROM players WHERE wins > 0 ORDER BY wins DESC, id_user LIMIT ?1";
constexpr const char* kCount = "SELECT count(*) FROM players";
constexpr const char* kByName =
    "SELECT name, avatar, country, score, wins, losses FROM players WHERE name = ?1 "
    "ORDER BY score DESC, id_user LIMIT ?2";

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

}  // namespace

// One SQLite handle with the statements for its role. The writer prepares the storing, counting
// and transaction statements, a reader the lists and the name lookup, and both prepare count. The
// others stay null, so Store, Admit and their helpers work on the writer alone.
struct SqliteScoreStore::Connection {
    sqlite3* db = nullptr;
    Statement insertNew, touch, rename, raiseScore, moveCountry, addWins;
    Statement readCount, bumpCount, sweepCounts, deviceCount;
    // Start of the latest day for which Admit swept old counters. Zero makes the first admitted
    // post after a start sweep.
    int64_t sweptPeriod = 0;
    Statement world, country, race, byName, count, begin, commit, rollback;

    // Statements go before the handle: sqlite3_close_v2 keeps a connection half alive while any of
    // its statements remain, and the members would otherwise be destroyed only after this body. A
    // null handle, left by a failed open, is accepted.
    ~Connection() {
        insertNew.reset(), touch.reset(), rename.reset(), raiseScore.reset();
        moveCountry.reset(), readCount.reset(), bumpCount.reset(), sweepCounts.reset();
        deviceCount.reset();
        addWins.reset(), world.reset(), country.reset(), race.reset(), count.reset();
        byName.reset();
        begin.reset(), commit.reset(), rollback.reset();
        sqlite3_close_v2(db);
    }

    // Reads the connection's latest error, so call it before any further statement, a ROLLBACK
    // included, replaces that text.
    std::string Error(const char* what) const {
        return std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    }

    // Compiles only the first statement in the text. The persistent flag tells SQLite that the
    // statement will be kept and reused for long.
    bool Prepare(const char* sql, Statement& out, std::string& error) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
            error = Error("cannot prepare a statement");
            return false;
        }
        out.reset(s);
        return true;
    }

    // Runs the statements of the text in turn and stops at the first failure; those before it stay
    // in effect unless a transaction surrounds them.
    bool Exec(const char* sql, std::string& error) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
        error = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        return false;
    }

    // Applies one post inside the open transaction, counting it in the device's window
    // starting at `period`.
    bool Store(const ScorePost& post, int64_t period);
    bool AddPostCounter(std::string& error);
    // Decides whether the post is within its limits and counts it when it is.
    bool Admit(const ScorePost& post, const PostLimits& limits, int64_t period,
               PostOutcome& outcome);
    bool Count(const std::string& key, int64_t period, int64_t& count);
    bool Bump(const std::string& key, int64_t period);

    // Runs a statement without result rows, leaving it ready for the next use.
    bool Step(sqlite3_stmt* s) {
        // The result is kept while the reset and the clearing run on failure too, since a
        // statement that was stepped and not reset refuses new bindings.
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);  // the texts were bound without a copy
        return rc == SQLITE_DONE;
    }
};

// Finds out whether the columns exist by compiling a query that names one: compilation fails when
// it is missing. The first probe spares an up-to-date file the write lock.
bool SqliteScoreStore::Connection::AddPostCounter(std::string& error) {
    sqlite3_stmt* s = nullptr;
    auto has = [&] {
        bool ok = sqlite3_prepare_v2(db, kHasPostCounter, -1, &s, nullptr) == SQLITE_OK;
        sqlite3_finalize(s);
        return ok;
    };
    if (has()) return true;
    // Under the write lock, since another process opening the same old file may add the
    // columns first.
    if (!Exec("BEGIN IMMEDIATE", error)) return false;
    // Asks again now that the lock is held, as the answer may have changed while waiting for it.
    bool ok = (has() || Exec(kAddPostCounter, error)) && Exec("COMMIT", error);
    std::string ignored;
    // SQLite ends the transaction itself on some errors, and autocommit is then back on. The
    // separate string keeps the first error for the caller.
    if (!ok && !sqlite3_get_autocommit(db)) Exec("ROLLBACK", ignored);
    return ok;
}

// Returns null with the error text set on failure; the Connection's destructor then closes
// whatever was opened. A reader neither creates the file nor its tables, so its statements compile
// only after a writer has been opened on the same path.
static std::unique_ptr<SqliteScoreStore::Connection> OpenConnection(const std::string& path,
                                                                    bool writer,
                                                                    std::string& error) {
    auto c = std::make_unique<SqliteScoreStore::Connection>();
    // NOMUTEX turns off SQLite's own locking of the handle: a connection may serve just one thread
    // at a time.
    int flags = SQLITE_OPEN_NOMUTEX |
                (writer ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY);
    if (sqlite3_open_v2(path.c_str(), &c->db, flags, nullptr) != SQLITE_OK) {
        error = c->Error(("cannot open database " + path).c_str());
        return nullptr;
    }
    // Failures now carry their detailed codes. OK, ROW and DONE keep their values, so the
    // comparisons in this code hold.
    sqlite3_extended_result_codes(c->db, 1);
    sqlite3_busy_timeout(c->db, 5000);
    if (writer) {
        // SQLite falls back to read-only access when the file is write-protected, even though
        // writing was asked for. Checked here, it fails at start with a plain message.
        if (sqlite3_db_readonly(c->db, "main") == 1) {
            error = "database " + path + " is read-only";
            return nullptr;
        }
        // NORMAL: a commit reaches the kernel at once and the disk through WalSync, before
        // any post of it is answered "Done".
        std::string why;
        // The order matters: the schema creates players, AddPostCounter then looks at its columns,
        // and the statements prepared below name those columns. CREATE TABLE IF NOT EXISTS leaves
        // an older table as it is, so it cannot add them. A negative cache size is in KiB, here 64
        // MiB.
        if (!c->Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
                     "PRAGMA cache_size=-65536;",
                     why) ||
            !c->Exec(kSchema, why) || !c->AddPostCounter(why)) {
            error = "cannot use database " + path + ": " + why;
            return nullptr;
        }
        if (!c->Prepare(kInsertNew, c->insertNew, error) || !c->Prepare(kTouch, c->touch, error) ||
            !c->Prepare(kRename, c->rename, error) ||
            !c->Prepare(kRaiseScore, c->raiseScore, error) ||
            !c->Prepare(kMoveCountry, c->moveCountry, error) ||
            !c->Prepare(kAddWins, c->addWins, error) ||
            !c->Prepare(kReadCount, c->readCount, error) ||
            !c->Prepare(kBumpCount, c->bumpCount, error) ||
            !c->Prepare(kSweepCounts, c->sweepCounts, error) ||
            !c->Prepare(kDeviceCount, c->deviceCount, error) ||
            !c->Prepare("BEGIN IMMEDIATE", c->begin, error) ||
            !c->Prepare("COMMIT", c->commit, error) || !c->Prepare("ROLLBACK", c->rollback, error))
            return nullptr;
    } else {
        std::string why;
        // Affects memory use alone, so its outcome does not decide whether the reader opens.
        c->Exec("PRAGMA cache_size=-2048;", why);
        if (!c->Prepare(kWorld, c->world, error) || !c->Prepare(kCountry, c->country, error) ||
            !c->Prepare(kRace, c->race, error) || !c->Prepare(kByName, c->byName, error))
            return nullptr;
    }
    if (!c->Prepare(kCount, c->count, error)) return nullptr;
    return c;
}

// The lambda holds `this`, so the store must stay at one address for as long as the pool may open
// readers.
SqliteScoreStore::SqliteScoreStore(std::string path)
    : path_(std::move(path)), walSync_(path_), readers_(kReaderLimit, [this](std::string& error) {
          return OpenConnection(path_, false, error);
      }) {}

// Stop removes the commit hook from the writer's handle and joins the copying thread, so it has to
// run while writer_ is still open.
SqliteScoreStore::~SqliteScoreStore() {
    checkpointer_.Stop();
}

// Each step needs the one before: the writer makes the file and its tables, and the checkpointer
// hooks into the writer's handle. On failure the half-built store is destroyed and error says why.
std::unique_ptr<SqliteScoreStore> SqliteScoreStore::Open(const std::string& path,
                                                         std::string& error) {
    std::unique_ptr<SqliteScoreStore> store(new SqliteScoreStore(path));
    store->writer_ = OpenConnection(path, true, error);
    if (!store->writer_) return nullptr;
    if (error = store->checkpointer_.Start(path, store->writer_->db); !error.empty())
        return nullptr;
    // A reader now, so a file that cannot be read fails at start and not on the first list.
    auto reader = store->readers_.Borrow(error);
    if (!reader) return nullptr;
    return store;
}

namespace {

// SQLite keeps the pointer and not a copy, so the text must stay unchanged until the bindings are
// cleared. An empty string is bound as '' and not as NULL, which the NOT NULL columns require.
void BindText(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

}  // namespace

// Tries an insert first and falls back to updates when the player exists. Also counts the post in
// the device's window, so it should follow an Admit that left the outcome at Stored. A failure may
// leave some updates done; WriteBatch rolls them back.
bool SqliteScoreStore::Connection::Store(const ScorePost& p, int64_t period) {
    sqlite3_stmt* s = insertNew.get();
    BindText(s, 1, p.idUser);
    BindText(s, 2, p.name);
    BindText(s, 3, p.avatar);
    sqlite3_bind_int64(s, 4, p.score);
    BindText(s, 5, p.country);
    sqlite3_bind_int64(s, 6, p.win);
    sqlite3_bind_int64(s, 7, p.lose);
    sqlite3_bind_int64(s, 8, p.fail);
    sqlite3_bind_int64(s, 9, p.time);
    sqlite3_bind_int64(s, 10, period);
    if (!Step(s)) return false;
    // One changed row means a new player, complete with a count of 1. A conflict on id_user
    // changes none, and the updates follow.
    if (sqlite3_changes(db) == 1) return true;

    s = touch.get();
    BindText(s, 1, p.idUser);
    BindText(s, 2, p.avatar);
    sqlite3_bind_int64(s, 3, p.time);
    sqlite3_bind_int64(s, 4, p.lose);
    sqlite3_bind_int64(s, 5, p.fail);
    sqlite3_bind_int64(s, 6, period);
    if (!Step(s)) return false;

    // Apart from the rest, so the name index is left alone when the name stays (most posts).
    s = rename.get();
    BindText(s, 1, p.idUser);
    BindText(s, 2, p.name);
    if (!Step(s)) return false;

    // With 900 stored, a post of 700 or 900 matches no row and one of 950 replaces it. Matching no
    // row still counts as success in Step.
    s = raiseScore.get();
    BindText(s, 1, p.idUser);
    sqlite3_bind_int64(s, 2, p.score);
    if (!Step(s)) return false;

    // An empty country differs from any known one and would overwrite it.
    if (!p.country.empty()) {
        s = moveCountry.get();
        BindText(s, 1, p.idUser);
        BindText(s, 2, p.country);
        if (!Step(s)) return false;
    }
    // Losses and fails were added by touch; wins has an index, so it is written only when there is
    // something to add.
    if (p.win > 0) {
        s = addWins.get();
        BindText(s, 1, p.idUser);
        sqlite3_bind_int64(s, 2, p.win);
        if (!Step(s)) return false;
    }
    return true;
}

// Gives 0 both for an unknown key and for a counter of another window: with (600, 7) stored,
// period 600 reads 7 and period 660 reads 0. False means the read itself failed. Step is not used
// because the columns must be read before the reset.
bool SqliteScoreStore::Connection::Count(const std::string& key, int64_t period, int64_t& count) {
    sqlite3_stmt* s = readCount.get();
    BindText(s, 1, key);
    int rc = sqlite3_step(s);
    count =
        rc == SQLITE_ROW && sqlite3_column_int64(s, 0) == period ? sqlite3_column_int64(s, 1) : 0;
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// Runs in the transaction of the post it counts, so a rollback takes the count back too.
bool SqliteScoreStore::Connection::Bump(const std::string& key, int64_t period) {
    sqlite3_stmt* s = bumpCount.get();
    BindText(s, 1, key);
    sqlite3_bind_int64(s, 2, period);
    return Step(s);
}

// A false return is a database failure; a refusal returns true with the reason in outcome. All
// limits are checked before any counter is raised, so a refused post uses up nothing. The device's
// counter is merely read here and raised by Store. Posts stored earlier in the batch are already
// visible, being on the same connection. A limit of zero or less is off.
bool SqliteScoreStore::Connection::Admit(const ScorePost& p, const PostLimits& limits,
                                         int64_t period, PostOutcome& outcome) {
    outcome = PostOutcome::Stored;
    // Rounds down to a multiple of 86400: 200000 % 86400 is 27200, which gives 172800.
    const int64_t day = p.time - p.time % 86400;
    const bool byAddress = !p.address.empty();
    const std::string addressKey = "a:" + p.address, newKey = "n:" + p.address;
    sqlite3_stmt* s = deviceCount.get();
    BindText(s, 1, p.idUser);
    int rc = sqlite3_step(s);
    // No row means an unknown player. A second post of that player in the same batch finds the row
    // that the first one stored.
    const bool fresh = rc == SQLITE_DONE;
    int64_t n =
        rc == SQLITE_ROW && sqlite3_column_int64(s, 0) == period ? sqlite3_column_int64(s, 1) : 0;
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return false;
    // n excludes this post: with a limit of 3, counts 0, 1 and 2 pass and 3 is refused. The comma
    // expression sets the outcome and returns true.
    if (limits.perDevice > 0 && n >= limits.perDevice)
        return outcome = PostOutcome::DeviceBusy, true;
    if (byAddress && limits.perAddress > 0) {
        if (!Count(addressKey, period, n)) return false;
        if (n >= limits.perAddress) return outcome = PostOutcome::AddressBusy, true;
    }
    // The daily limit concerns the post that creates a player; later posts of that player skip it.
    const bool countNew = fresh && byAddress && limits.newPlayersPerAddressDay > 0;
    if (countNew) {
        if (!Count(newKey, day, n)) return false;
        if (n >= limits.newPlayersPerAddressDay)
            return outcome = PostOutcome::TooManyNewPlayers, true;
    }
    if (byAddress && limits.perAddress > 0 && !Bump(addressKey, period)) return false;
    if (countNew && !Bump(newKey, day)) return false;
    // Counters of past days are dropped now and then so the table follows the active keys.
    if (day > sweptPeriod) {
        // For day 172800 this removes periods below 86400, so counters from the start of the
        // previous day onward remain.
        s = sweepCounts.get();
        sqlite3_bind_int64(s, 1, day - 86400);
        if (!Step(s)) return false;
        sweptPeriod = day;
    }
    return true;
}

// One transaction for the whole batch: a database error undoes every post in it, so the outcomes
// hold only when the returned text is empty.
std::string SqliteScoreStore::WriteBatch(std::span<const ScorePost> posts,
                                         std::vector<PostOutcome>& outcomes) {
    Connection& c = *writer_;
    outcomes.assign(posts.size(), PostOutcome::Stored);
    // At least 1, since the window divides the time below.
    const int64_t window = std::max<int64_t>(limits_.windowSeconds, 1);
    // BEGIN IMMEDIATE takes the write lock at once, so no other connection can change the counters
    // between Admit's reads and the writes.
    if (!c.Step(c.begin.get())) return c.Error("cannot begin a transaction");
    for (size_t i = 0; i < posts.size(); ++i) {
        const ScorePost& p = posts[i];
        // With a window of 60, time 1234 falls in the period starting at 1200.
        const int64_t period = p.time - p.time % window;
        bool ok = c.Admit(p, limits_, period, outcomes[i]);
        // A refused post is passed over and the rest of the batch goes on.
        if (ok && outcomes[i] != PostOutcome::Stored) continue;
        if (!ok || !c.Store(p, period)) {
            // Taken before the rollback, which would replace the message.
            std::string error = c.Error("cannot store a score");
            c.Step(c.rollback.get());
            return error;
        }
    }
    if (!c.Step(c.commit.get())) {
        std::string error = c.Error("cannot commit");
        // A failed commit may leave the transaction open, for instance when the database is busy,
        // and the next BEGIN would then fail.
        if (!sqlite3_get_autocommit(c.db)) c.Step(c.rollback.get());
        return error;
    }
    return {};
}

// Success here means committed but not yet synced; WritePosts adds that step. An empty batch opens
// no transaction.
std::string SqliteScoreStore::CommitPosts(std::span<const ScorePost> posts,
                                          std::vector<PostOutcome>& outcomes) {
    outcomes.clear();
    if (posts.empty()) return {};
    std::string error = WriteBatch(posts, outcomes);
    // Has to come after the transaction has ended, as SQLite refuses a checkpoint on a connection
    // that is inside one.
    checkpointer_.BetweenCommits();
    return error;
}

// With synchronous=NORMAL a commit in WAL mode does not wait for the disk, so the sync follows it.
// If the sync fails, the error is returned although the posts are already committed.
std::string SqliteScoreStore::WritePosts(std::span<const ScorePost> posts,
                                         std::vector<PostOutcome>& outcomes) {
    std::string error = CommitPosts(posts, outcomes);
    if (error.empty() && !posts.empty()) error = SyncCommits();
    return error;
}

// The number in a row is the score, or the wins for the race board. On an error midway, rows keeps
// what was read so far. SQLite takes a negative limit as no limit.
std::string SqliteScoreStore::ReadBoard(Board board, std::string_view country, int limit,
                                        std::vector<protocol::ListRow>& rows) {
    rows.clear();
    std::string error;
    auto c = readers_.Borrow(error);
    if (!c) return error;
    sqlite3_stmt* s = nullptr;
    switch (board) {
        case Board::World:
            s = c->world.get();
            sqlite3_bind_int(s, 1, limit);
            break;
        case Board::Country:
            s = c->country.get();
            // Bound without a copy, so the caller's text must last until the bindings are cleared
            // below. A view with a null pointer binds NULL, which equals no country and gives an
            // empty list.
            sqlite3_bind_text(s, 1, country.data(), static_cast<int>(country.size()),
                              SQLITE_STATIC);
            sqlite3_bind_int(s, 2, limit);
            break;
        case Board::Race:
            s = c->race.get();
            sqlite3_bind_int(s, 1, limit);
            break;
    }
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        auto text = [&](int column) {
            // The text is fetched before its length, since fetching may convert the value and
            // change the byte count. NULL becomes an empty string.
            const unsigned char* t = sqlite3_column_text(s, column);
            return std::string(t ? reinterpret_cast<const char*>(t) : "",
                               static_cast<size_t>(sqlite3_column_bytes(s, column)));
        };
        rows.push_back({text(0), text(1), sqlite3_column_int64(s, 2)});
    }
    if (rc != SQLITE_DONE) error = c->Error("cannot read a list");
    // Ends the read before the connection is used again; a statement left open would hold its
    // snapshot and keep the log from being emptied.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return error;
}

// Names are not unique, so several players may come back, best score first. The comparison is
// exact, including upper and lower case.
std::string SqliteScoreStore::FindPlayers(std::string_view name, int limit,
                                          std::vector<PlayerRecord>& players) {
    players.clear();
    std::string error;
    auto c = readers_.Borrow(error);
    if (!c) return error;
    sqlite3_stmt* s = c->byName.get();
    sqlite3_bind_text(s, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 2, limit);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        auto text = [&](int column) {
            const unsigned char* t = sqlite3_column_text(s, column);
            return std::string(t ? reinterpret_cast<const char*>(t) : "",
                               static_cast<size_t>(sqlite3_column_bytes(s, column)));
        };
        // The order follows the columns of kByName and has to change with them.
        players.push_back({text(0), text(1), text(2), sqlite3_column_int64(s, 3),
                           sqlite3_column_int64(s, 4), sqlite3_column_int64(s, 5)});
    }
    if (rc != SQLITE_DONE) error = c->Error("cannot read a player");
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return error;
}

// Leaves count untouched on failure. SQLite keeps no row total, so the work grows with the number
// of players.
std::string SqliteScoreStore::CountPlayers(int64_t& count) {
    std::string error;
    auto c = readers_.Borrow(error);
    if (!c) return error;
    sqlite3_stmt* s = c->count.get();
    // An aggregate without grouping yields one row even for an empty table, with 0 in it, so
    // anything other than a row is an error.
    if (sqlite3_step(s) == SQLITE_ROW)
        count = sqlite3_column_int64(s, 0);
    else
        error = c->Error("cannot count players");
    sqlite3_reset(s);
    return error;
}

}  // namespace qv::score
