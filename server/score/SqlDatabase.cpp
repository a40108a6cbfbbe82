/*
 * Runs SQL on SQLite or PostgreSQL behind one interface, chosen by the address given to
 * OpenSqlDatabase. Each object owns a single connection and a lock held for a whole statement or
 * script, so threads take turns. Statements are written with PostgreSQL's $1 numbering, which the
 * SQLite side rewrites. Values travel as optional text, with an empty optional for SQL's NULL, and
 * errors come back as text that is empty on success.
 */
#include "server/score/SqlDatabase.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "server/score/PostgresConnect.h"

namespace qv::score {

namespace {

// A caller waits this long for the connection; past it the database counts as busy, so a
// stalled database costs each request a bounded wait rather than a thread for ever.
constexpr auto kLockWait = std::chrono::seconds(2);
// Returned before anything is sent to the database, so a caller that gets it knows its statement
// has not run.
constexpr const char* kBusy = "the database is busy, try again later";

// The connection's lock, taken with a bounded wait. A flag under a plain mutex rather than
// std::timed_mutex, whose timed lock ThreadSanitizer cannot follow.
class ConnectionLock {
public:
    // Having a Held does not mean having the lock, so callers must test it before touching the
    // connection. The destructor releases only what was taken; otherwise a caller that timed out
    // would free the lock under its present holder.
    class Held {
    public:
        explicit Held(ConnectionLock& lock) : lock_(lock), held_(lock.Take()) {}
        ~Held() {
            if (held_) lock_.Release();
        }
        explicit operator bool() const { return held_; }

    private:
        ConnectionLock& lock_;
        bool held_;
    };

private:
    // A free lock is taken without waiting. It cannot be taken twice by one thread: a nested call
    // would wait out kLockWait and fail, so code that holds it must not call Run or Script.
    bool Take() {
        std::unique_lock lock(mutex_);
        if (!free_.wait_for(lock, kLockWait, [this] { return !busy_; })) return false;
        busy_ = true;
        return true;
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
        }
        // One waiter is enough, as only one can take the lock; notifying after the mutex is
        // released lets it go on at once.
        free_.notify_one();
    }
    std::mutex mutex_;
    std::condition_variable free_;
    bool busy_ = false;
};

class SqliteDatabase final : public SqlDatabase {
public:
    ~SqliteDatabase() override { sqlite3_close_v2(db_); }

    std::string Open(const std::string& path) {
        // NOMUTEX turns off SQLite's own lock on the connection, so once it is shared, lock_ alone
        // keeps threads apart and any new method using db_ must hold it.
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        // SQLite usually sets db_ even when opening fails, which lets Error read the message and
        // leaves the closing to the destructor.
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK)
            return Error("cannot open database " + path);
        // Waits up to 5 seconds for a lock another connection has on the file. Run holds lock_
        // meanwhile, so other callers here may give up as busy after 2.
        sqlite3_busy_timeout(db_, 5000);
        // The score writer keeps the file in WAL mode; this connection only shares it.
        return Script("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
    }

    std::string Run(std::string_view sql, std::span<const SqlValue> params,
                    std::vector<SqlRow>* rows) override {
        ConnectionLock::Held lock(lock_);
        if (!lock) return kBusy;
        // SQLite numbers ?1, ?2 ... the way PostgreSQL numbers $1, $2 ...
        std::string text(sql);
        // "id = $1" becomes "id = ?1". Every dollar sign is replaced, even inside quotes, so text
        // containing one belongs in a parameter.
        for (char& c : text)
            if (c == '$') c = '?';
        sqlite3_stmt* s = nullptr;
        // Only the first statement in the text is prepared; several at once go through Script.
        if (sqlite3_prepare_v2(db_, text.c_str(), -1, &s, nullptr) != SQLITE_OK)
            return Error("cannot prepare a statement");
        // Parameters count from 1, so params[0] is ?1. SQLITE_TRANSIENT makes SQLite take its own
        // copy of the text.
        for (size_t i = 0; i < params.size(); ++i) {
            const int index = static_cast<int>(i + 1);
            if (params[i])
                sqlite3_bind_text(s, index, params[i]->data(), static_cast<int>(params[i]->size()),
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(s, index);
        }
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            // Without `rows` the results are skipped, but stepping goes on to the end so that the
            // statement completes.
            if (!rows) continue;
            SqlRow row;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                if (sqlite3_column_type(s, c) == SQLITE_NULL) {
                    row.emplace_back();
                    continue;
                }
                // The text is fetched before its length, because the conversion to text can change
                // the number of bytes.
                const unsigned char* t = sqlite3_column_text(s, c);
                row.emplace_back(std::string(reinterpret_cast<const char*>(t),
                                             static_cast<size_t>(sqlite3_column_bytes(s, c))));
            }
            rows->push_back(std::move(row));
        }
        // The message is taken before finalize, while it still belongs to this step. Rows read
        // before a failure stay in `rows`.
        std::string error = rc == SQLITE_DONE ? std::string() : Error("cannot run a statement");
        sqlite3_finalize(s);
        return error;
    }

    std::string Script(std::string_view sql) override {
        ConnectionLock::Held lock(lock_);
        if (!lock) return kBusy;
        char* message = nullptr;
        if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message) == SQLITE_OK)
            return {};
        std::string error = message ? message : sqlite3_errmsg(db_);
        // SQLite allocated the message, so SQLite must free it; null is allowed.
        sqlite3_free(message);
        return error;
    }

private:
    std::string Error(const std::string& what) const {
        return what + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    }
    sqlite3* db_ = nullptr;
    ConnectionLock lock_;
};

class PostgresDatabase final : public SqlDatabase {
public:
    ~PostgresDatabase() override { PQfinish(db_); }

    std::string Open(const std::string& url) {
        db_ = ConnectPostgres(url);
        // libpq prints notices to stderr by default; the empty function drops them.
        PQsetNoticeProcessor(
            db_, [](void*, const char*) {}, nullptr);
        if (PQstatus(db_) != CONNECTION_OK) return Error("cannot connect to PostgreSQL");
        return {};
    }

    // A lost connection shows only once a statement has failed on it, so that call returns the
    // error and the next one reconnects.
    std::string Run(std::string_view sql, std::span<const SqlValue> params,
                    std::vector<SqlRow>* rows) override {
        ConnectionLock::Held lock(lock_);
        if (!lock) return kBusy;
        // A connection lost since the last statement is tried once more.
        if (PQstatus(db_) != CONNECTION_OK) PQreset(db_);
        std::vector<const char*> values;
        // These pointers lead into `params`, which must stay unchanged until the call returns; a
        // null pointer sends NULL.
        for (const SqlValue& p : params) values.push_back(p ? p->c_str() : nullptr);
        PGresult* r = PQexecParams(db_, std::string(sql).c_str(), static_cast<int>(values.size()),
                                   nullptr, values.data(), nullptr, nullptr, 0);
        ExecStatusType status = PQresultStatus(r);
        std::string error;
        // COMMAND_OK is success without a result set, TUPLES_OK success with one, even an empty
        // one. A null result reads as a fatal error, so it needs no check of its own.
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            error = Error("cannot run a statement");
        } else if (rows) {
            for (int i = 0; i < PQntuples(r); ++i) {
                SqlRow row;
                for (int c = 0; c < PQnfields(r); ++c) {
                    if (PQgetisnull(r, i, c))
                        row.emplace_back();
                    else
                        row.emplace_back(std::string(PQgetvalue(r, i, c),
                                                     static_cast<size_t>(PQgetlength(r, i, c))));
                }
                rows->push_back(std::move(row));
            }
        }
        PQclear(r);
        return error;
    }

    std::string Script(std::string_view sql) override {
        ConnectionLock::Held lock(lock_);
        if (!lock) return kBusy;
        // PQexec accepts several statements and runs them as one transaction unless the script has
        // its own. Only the last result is returned.
        PGresult* r = PQexec(db_, std::string(sql).c_str());
        ExecStatusType status = PQresultStatus(r);
        std::string error = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK
                                ? std::string()
                                : Error("cannot run a script");
        PQclear(r);
        return error;
    }

private:
    std::string Error(const char* what) const {
        std::string message = db_ ? PQerrorMessage(db_) : "out of memory";
        // libpq ends its messages with a newline, which would break up a log line.
        while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
            message.pop_back();
        return std::string(what) + ": " + message;
    }
    PGconn* db_ = nullptr;
    ConnectionLock lock_;
};

}  // namespace

// Both PostgreSQL prefixes are tested first and the rest is a file: "sqlite:a.db" and "a.db" open
// the same one, as the prefix is 7 characters long. When opening fails, the object is destroyed on
// return and closes what it had.
std::unique_ptr<SqlDatabase> OpenSqlDatabase(const std::string& url, std::string& error) {
    if (url.starts_with("postgresql://") || url.starts_with("postgres://")) {
        auto db = std::make_unique<PostgresDatabase>();
        if (error = db->Open(url); !error.empty()) return nullptr;
        return db;
    }
    std::string path = url.starts_with("sqlite:") ? url.substr(7) : url;
    auto db = std::make_unique<SqliteDatabase>();
    if (error = db->Open(path); !error.empty()) return nullptr;
    return db;
}

}  // namespace qv::score
