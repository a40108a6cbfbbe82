#pragma once
// Makes an SQLite write-ahead log durable from a thread of our own. The writer runs with
// synchronous=NORMAL, so its commits only reach the operating system (safe against a
// killed process: the kernel keeps what was written) and SQLite still syncs around each
// checkpoint; a sync here after a commit makes that commit safe against power loss too,
// without holding the database's write lock while the disk works.
#include <sys/types.h>

#include <memory>
#include <mutex>
#include <string>

namespace qv::score {

class WalSync {
public:
    explicit WalSync(std::string databasePath) : path_(std::move(databasePath) + "-wal") {}
    WalSync(const WalSync&) = delete;
    WalSync& operator=(const WalSync&) = delete;

    // Every byte written to the log before the call is on disk when it returns empty.
    // Several threads may sync at once: the disk then flushes for all of them together.
    std::string Sync();

private:
    struct File {
        int fd = -1;
        ino_t inode = 0;
        ~File();
    };
    std::string Open();

    std::string path_;
    std::mutex mutex_;
    // Shared so a sync in progress keeps its descriptor while another thread opens anew.
    std::shared_ptr<const File> file_;
};

}  // namespace qv::score
