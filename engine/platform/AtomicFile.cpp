/*
 * Reads small files whole up to a limit and writes them through a temporary sibling, so that a
 * name goes from old content to new in one step. Write() resolves links, fills and syncs the
 * temporary file, moves it onto the name by rename or link, then syncs the directory.
 * RemoveLeftovers() finds what an interrupted Write() left by the same naming pattern. Nothing is
 * remembered between calls, and error texts are mostly built from errno.
 */
#include "engine/platform/AtomicFile.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

namespace qv::AtomicFile {
namespace {

// Shared by Write(), which adds six characters after it, and RemoveLeftovers(), which looks for
// exactly that shape.
constexpr const char* kTempMark = ".tmp-";

// Reads errno, so it has to run before another system call can overwrite it.
std::string SystemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

std::string BaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        // write() may take less than it was given: of 10 bytes it may accept 4, and the next round
        // offers the other 6. Empty data never gets here and counts as written.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The rename is only durable once the directory entry itself reaches the disk.
bool SyncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int rc = ::fsync(fd);
    ::close(fd);
    return rc == 0 || errno == EINVAL;  // some filesystems cannot sync directories
}

}  // namespace

// "save.txt" gives ".", "/save.txt" gives "/", and "a/b/save.txt" gives "a/b".
std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

ReadResult Read(const std::string& path, std::string& out, size_t limit, std::string& error) {
    out.clear();
    // O_NONBLOCK: opening a FIFO or a device for reading would otherwise wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A missing file is told by the result alone; `error` is left as it was.
        if (errno == ENOENT) return ReadResult::missing;
        error = SystemError("cannot open", path);
        return ReadResult::failed;
    }
    struct stat st {};
    // The open descriptor is examined rather than the name, so the file checked is the file read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file: " + path;
        ::close(fd);
        return ReadResult::failed;
    }
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            error = SystemError("cannot read", path);
            ::close(fd);
            return ReadResult::failed;
        }
        if (n == 0) break;
        // Tested before the append, so `out` never grows past the limit. With a limit of 4096, a
        // first read that brings 5000 bytes leaves `out` empty.
        if (out.size() + static_cast<size_t>(n) > limit) {
            error = path + " is larger than " + std::to_string(limit) + " bytes";
            ::close(fd);
            return ReadResult::tooLarge;
        }
        out.append(chunk.data(), static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::ok;
}

WriteResult Write(const std::string& linkOrPath, std::string_view data, bool replace,
                  std::string& error) {
    const std::string path = FollowLinks(linkOrPath);
    // The temporary file sits beside the target because rename() and link() work only within one
    // file system.
    std::string temp = path + kTempMark + "XXXXXX";
    // mkostemp() creates the file readable and writable by its owner alone, and the finished file
    // keeps that mode.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = SystemError("cannot create", temp);
        return WriteResult::failed;
    }
    // The data must be on disk before the name points at it, or a crash could leave the new name
    // with missing content.
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    if (!ok) error = SystemError("cannot write", temp);
    // close() can report a write error that came late; an earlier failure keeps its own message.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = SystemError("cannot write", temp);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return WriteResult::failed;
    }

    if (replace) {
        if (::rename(temp.c_str(), path.c_str()) != 0) {
            error = SystemError("cannot replace", path);
            ::unlink(temp.c_str());
            return WriteResult::failed;
        }
    } else {
        // link() refuses to overwrite, which rename() cannot be told to do portably.
        if (::link(temp.c_str(), path.c_str()) != 0) {
            // Saved because the lstat(), rename() and unlink() calls below may change errno.
            int linkErrno = errno;
            if (linkErrno == EEXIST) {
                ::unlink(temp.c_str());
                return WriteResult::exists;
            }
            // File systems without hard links answer in several ways; a browser's says EMLINK.
            bool noLinks = linkErrno == EPERM || linkErrno == EOPNOTSUPP || linkErrno == ENOSYS ||
                           linkErrno == EMLINK;
            struct stat existing {};
            // lstat() does not follow links, so even a dangling link at `path` counts as existing.
            if (noLinks && ::lstat(path.c_str(), &existing) == 0) {
                ::unlink(temp.c_str());
                return WriteResult::exists;  // rename() would overwrite it
            }
            if (!noLinks || ::rename(temp.c_str(), path.c_str()) != 0) {
                // If the fallback rename() fails too, the reason reported is still the one link()
                // gave.
                errno = linkErrno;
                error = SystemError("cannot create", path);
                ::unlink(temp.c_str());
                return WriteResult::failed;
            }
        } else {
            ::unlink(temp.c_str());
        }
    }

    // The new content already stands under its name here, so a failure means its survival of a
    // crash is not assured, not that the old file is back.
    if (!SyncDirectory(DirectoryOf(path))) {
        error = SystemError("cannot sync the directory of", path);
        return WriteResult::failed;
    }
#ifdef __EMSCRIPTEN__
    // A page's files live in memory until the page copies them to IndexedDB.
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module.qvFilesChanged) Module.qvFilesChanged();
    });
#endif
    return WriteResult::ok;
}

std::string FollowLinks(const std::string& start) {
    std::string path = start;
    // The same bound the kernel puts on a chain of links; a loop ends here too.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        // A link's size is normally the length of its target; where it is reported as 0, 255 is
        // assumed. The extra byte exposes truncation: a result that fills the buffer may have been
        // cut, so the link is not followed.
        std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size()) return path;
        std::string next(target.data(), static_cast<size_t>(n));
        // A relative target counts from the link's own directory: "/a/save" pointing to
        // "../b/save" becomes "/a/../b/save".
        path = next.front() == '/' ? next : DirectoryOf(path) + "/" + next;
    }
    return path;
}

bool IsDanglingLink(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
    // lstat() saw the link, stat() follows it. Only ENOENT counts, so a loop or a forbidden
    // directory is not called dangling.
    return ::stat(path.c_str(), &st) != 0 && errno == ENOENT;
}

std::string CorruptName(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = path + ".corrupt-" + stamp;
    std::string name = base;
    struct stat st {};
    // Names taken within the same second get "-2", "-3" and so on. The name is only found, not
    // reserved.
    for (int n = 2; ::lstat(name.c_str(), &st) == 0; ++n) name = base + "-" + std::to_string(n);
    return name;
}

void RemoveLeftovers(const std::string& linkOrPath) {
    const std::string path = FollowLinks(linkOrPath);
    const std::string dir = DirectoryOf(path);
    const std::string prefix = BaseName(path) + kTempMark;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        std::string_view name = e->d_name;
        // The exact length spares similar names: for "prefs.txt", "prefs.txt.tmp-a1B2c3" is
        // removed and "prefs.txt.tmp-old" stays.
        if (name.size() == prefix.size() + 6 && name.substr(0, prefix.size()) == prefix)
            ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

}  // namespace qv::AtomicFile
