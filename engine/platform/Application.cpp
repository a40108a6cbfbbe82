/*
 * Keeps a handful of process-wide settings in file-local globals and turns to the system for two
 * jobs: opening an address and preparing the directory for saved data. The quit flag and the
 * pacing numbers are atomics, the replaceable opener sits behind a mutex, and the data directory
 * is a plain string filled on first use. An address must pass the scheme and control-character
 * filter before the installed opener, or the built-in one, sees it. The pacing setters only store
 * numbers for others to read.
 */
#include "engine/platform/Application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

extern char** environ;

namespace qv {
namespace {

std::atomic<bool> gQuit{false};
std::atomic<int> gTargetFrameRate{-1};
std::atomic<int> gVSyncCount{1};
std::atomic<int> gSleepTimeout{Application::kSystemSetting};
std::mutex gOpenerMutex;
std::function<bool(const std::string&)> gOpener;
std::string gDataDir;
// Kept apart from the string so that an empty path set on purpose still counts as set and is not
// replaced by the default.
bool gDataDirSet = false;

bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    return s.size() > n && strncasecmp(s.c_str(), prefix, n) == 0;
}

#ifdef __EMSCRIPTEN__
// A page opens the address in a new tab of its own browser.
bool OpenInBrowser(const std::string& url) {
    MAIN_THREAD_EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    return true;
}
#else
// No shell: the address is one argument, and the child gets a clean signal state and its own
// session so a Ctrl-C in the game's terminal does not reach the browser.
bool SpawnXdgOpen(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    // With /dev/null as its input the child cannot take keystrokes from the game's terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&attr, &none);
    // A signal the game ignores would stay ignored across exec, so these three are put back to
    // their default action.
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // posix_spawnp() returns the error number itself. Zero means the child was started, not that a
    // browser window appeared.
    if (rc != 0) return false;
    // Reaped in the background so the game never waits and leaves no zombie.
    try {
        // The pid is captured by value because the detached thread outlives this call.
        std::thread([pid] {
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the opener stays a zombie until the game exits.
    }
    return true;
}

bool OpenInBrowser(const std::string& url) {
    return SpawnXdgOpen(url);
}
#endif

}  // namespace

void Application::Quit() {
    gQuit = true;
}
bool Application::QuitRequested() {
    return gQuit;
}
void Application::ResetQuit() {
    gQuit = false;
}

bool Application::IsOpenableURL(const std::string& url) {
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://") &&
        !StartsWithNoCase(url, "mailto:"))
        return false;
    // Bytes are read as unsigned so that UTF-8 bytes from 0x80 up do not turn negative and fail
    // the < 0x20 test.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) return false;
    std::function<bool(const std::string&)> opener;
    {
        // The opener is copied under the lock and called after its release, so a slow one blocks
        // nobody and one that calls SetURLOpener() does not deadlock.
        std::lock_guard lock(gOpenerMutex);
        opener = gOpener;
    }
    return opener ? opener(url) : OpenInBrowser(url);
}

void Application::SetURLOpener(std::function<bool(const std::string&)> opener) {
    std::lock_guard lock(gOpenerMutex);
    gOpener = std::move(opener);
}

int Application::targetFrameRate() {
    return gTargetFrameRate;
}
void Application::setTargetFrameRate(int fps) {
    // Zero and negative rates become the single value -1; 60 stays 60.
    gTargetFrameRate = fps <= 0 ? -1 : fps;
}
int Application::vSyncCount() {
    return gVSyncCount;
}
void Application::setVSyncCount(int count) {
    gVSyncCount = count < 0 ? 0 : count;
}
int Application::sleepTimeout() {
    return gSleepTimeout;
}
void Application::setSleepTimeout(int value) {
    gSleepTimeout = value;
}

std::string Application::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/quorvane";  // relative ones are ignored
    std::string home;
    // An empty HOME counts as unset, and the user's entry in the password database is asked
    // instead.
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    // The last resort is a relative path, so it lands in the current directory.
    if (home.empty()) return "quorvane-data";
    return home + "/.local/share/quorvane";
}

const std::string& Application::dataDir() {
    if (!gDataDirSet) {
        gDataDir = DefaultDataDir();
        gDataDirSet = true;
    }
    // The reference is to the global itself: a later setDataDir() changes what its holder sees.
    return gDataDir;
}

void Application::setDataDir(const std::string& path) {
    gDataDir = path;
    gDataDirSet = true;
}

bool Application::EnsureDataDir(const std::string& path, std::string& error) {
    error.clear();
    if (path.empty()) {
        error = "the data directory is not set";
        return false;
    }
    // Creates each parent in turn: "/a/b" gives "/a", then "/a/b". Starting at 1 skips the root
    // slash, and a doubled or trailing slash only repeats a mkdir() that answers EEXIST.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        const std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot create " + part + ": " + std::strerror(errno);
            return false;
        }
    }
    struct stat st {};
    // EEXIST above is also the answer for a plain file of that name, so the type is checked here.
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = path + " is not a directory";
        return false;
    }
    // access(W_OK) says yes to root on a read-only filesystem; a real write does not.
    std::string probe = path + "/.write-test-XXXXXX";
    // mkostemp() writes the chosen name into `probe`, which is then the name to unlink.
    int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot write in " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = ::write(fd, "x", 1) == 1;
    // The message is built before close() and unlink() can change errno.
    if (!ok) error = "cannot write in " + path + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return ok;
}

}  // namespace qv
