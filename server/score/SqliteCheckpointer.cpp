#include "server/score/SqliteCheckpointer.h"

#include <sqlite3.h>

namespace qv::score {

namespace {
// Pages in the log before a copy starts (SQLite's own default).
constexpr int kCheckpointPages = 1000;
// Past this many pages the writer finishes the copy between two group commits.
constexpr int kWriterCopyPages = 4000;
// The log file is cut back to this size whenever it starts afresh.
constexpr const char* kJournalLimit = "PRAGMA journal_size_limit=33554432";
// A writer this quiet is idle: the log can be emptied without holding up a commit.
constexpr auto kIdle = std::chrono::milliseconds(250);
}  // namespace

SqliteCheckpointer::~SqliteCheckpointer() {
    Stop();
}

std::string SqliteCheckpointer::Start(const std::string& path, sqlite3* writer) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        std::string error = "cannot open database " + path + ": " + sqlite3_errmsg(db_);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return error;
    }
    sqlite3_busy_timeout(db_, 5000);
    // A connection that has not read the file yet does not know it is in WAL mode.
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::string error = "cannot use database " + path + ": " + sqlite3_errmsg(db_);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return error;
    }
    sqlite3_exec(db_, kJournalLimit, nullptr, nullptr, nullptr);
    sqlite3_exec(writer, kJournalLimit, nullptr, nullptr, nullptr);
    writer_ = writer;
    sqlite3_wal_hook(writer_, &SqliteCheckpointer::Committed, this);
    thread_ = std::thread([this] { Run(); });
    return {};
}

void SqliteCheckpointer::Stop() {
    if (writer_) sqlite3_wal_hook(writer_, nullptr, nullptr);
    writer_ = nullptr;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

int SqliteCheckpointer::Committed(void* self, sqlite3*, const char*, int walPages) {
    auto* c = static_cast<SqliteCheckpointer*>(self);
    {
        std::lock_guard lock(c->mutex_);
        c->dirty_ = true;
        c->lastCommit_ = std::chrono::steady_clock::now();
        if (walPages >= kWriterCopyPages) c->writerCopy_ = true;
        if (walPages < kCheckpointPages) return SQLITE_OK;
        c->walPages_ = walPages;
    }
    c->wake_.notify_one();
    return SQLITE_OK;
}

void SqliteCheckpointer::BetweenCommits() {
    if (!writer_ || !writerCopy_.exchange(false)) return;
    // Passive: it never waits on a reader; most pages were copied beside the writer already.
    sqlite3_wal_checkpoint_v2(writer_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void SqliteCheckpointer::Run() {
    for (;;) {
        bool truncate = false;
        {
            std::unique_lock lock(mutex_);
            bool woken = wake_.wait_for(lock, kIdle, [&] { return walPages_ > 0 || stopping_; });
            if (stopping_) return;
            if (woken) {
                walPages_ = 0;
            } else if (dirty_ && std::chrono::steady_clock::now() - lastCommit_ >= kIdle) {
                truncate = true;
                dirty_ = false;
            } else {
                continue;
            }
        }
        if (truncate) {
            // Gives up at once rather than wait on a long read; the next idle moment retries.
            sqlite3_busy_timeout(db_, 50);
            if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                          nullptr) != SQLITE_OK) {
                std::lock_guard lock(mutex_);
                dirty_ = true;
            }
            sqlite3_busy_timeout(db_, 5000);
            continue;
        }
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
}

}  // namespace qv::score
