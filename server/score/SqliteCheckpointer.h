#pragma once
// Copies SQLite's write-ahead log back into the database file on a thread of its own, so a
// commit (and every post waiting on it) never pays for that copy. Between group commits the
// copies are passive; once the writer has been idle a moment, a truncating copy empties the
// log, and the log is cut back to a size limit whenever it starts afresh.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace qv::score {

class SqliteCheckpointer {
public:
    SqliteCheckpointer() = default;
    ~SqliteCheckpointer();
    SqliteCheckpointer(const SqliteCheckpointer&) = delete;
    SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

    // Takes checkpointing over from the writing connection `writer`. Error text on failure.
    std::string Start(const std::string& path, sqlite3* writer);
    void Stop();

    // Called by the writer right after a commit. Under steady posts the copies made beside
    // the writer never catch the log's end, so the log could only grow; once it is long, the
    // writer finishes the copy itself before its next transaction, which then starts the log
    // afresh (and cuts the file back to the size limit).
    void BetweenCommits();

private:
    static int Committed(void* self, sqlite3* db, const char* name, int walPages);
    void Run();

    sqlite3* db_ = nullptr;
    sqlite3* writer_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    int walPages_ = 0;
    std::atomic<bool> writerCopy_{false};
    bool dirty_ = false;  // commits since the last truncating copy
    std::chrono::steady_clock::time_point lastCommit_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace qv::score
