#include "server/score/WalSync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace qv::score {

WalSync::File::~File() {
    if (fd >= 0) close(fd);
}

std::string WalSync::Open() {
    file_.reset();
    // Never created here: the log is SQLite's, and exists once a commit was made.
    int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "cannot open " + path_ + ": " + std::strerror(errno);
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        close(fd);
        return "cannot read " + path_ + ": " + std::strerror(errno);
    }
    // A log made since the last start must also be found again after a power cut.
    std::string dir = std::filesystem::path(path_).parent_path().string();
    int dirFd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    auto file = std::make_shared<File>();
    file->fd = fd;
    file->inode = st.st_ino;
    file_ = std::move(file);
    return {};
}

std::string WalSync::Sync() {
    std::shared_ptr<const File> file;
    {
        std::lock_guard lock(mutex_);
        // SQLite removes the log when its last connection closes and makes a new one later.
        struct stat st {};
        if (stat(path_.c_str(), &st) != 0)
            return "cannot find " + path_ + ": " + std::strerror(errno);
        if (!file_ || st.st_ino != file_->inode)
            if (std::string error = Open(); !error.empty()) return error;
        file = file_;
    }
    if (fdatasync(file->fd) != 0) return "cannot sync " + path_ + ": " + std::strerror(errno);
    return {};
}

}  // namespace qv::score
