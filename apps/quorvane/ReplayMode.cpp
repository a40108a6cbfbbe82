/*
 * Supports verifying and watching replays: it admits a replay only if it matches the running
 * build, words the result as one JSON line, and owns the child windows and the temporary directory
 * until their destructors run. The build check compares against RunReplay's version and hash, so
 * main calls RunReplay::SetBuild first.
 */
#include "apps/quorvane/ReplayMode.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdlib>
#include <filesystem>

#include "game/replay/RunReplay.h"

namespace qv {

namespace {

std::string JsonText(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

// `out` may already be filled when the version or content check refuses, so use it only after
// true.
bool LoadReplayForThisBuild(const std::string& path, protocol::Replay& out, std::string& refusal) {
    if (!protocol::LoadReplayFile(path, out, refusal)) return false;
    if (out.gameVersion != RunReplay::gameVersion()) {
        refusal =
            "made by game version " + out.gameVersion + ", this is " + RunReplay::gameVersion();
        return false;
    }
    if (out.contentHash != RunReplay::contentHash()) {
        refusal = "made with other game content";
        return false;
    }
    return true;
}

// A negative firstDifferingFrame means none and prints as null; 120 prints as 120.
std::string VerdictJson(const ReplayOutcome& o, double cpuMs) {
    char line[512];
    std::snprintf(
        line, sizeof line,
        "{\"score\":%" PRId64 ",\"coins\":%" PRId64 ",\"distance\":%" PRId64
        ",\"frames\":%u,\"verdict\":%s,\"first_differing_frame\":%s,\"cpu_ms\":%.1f}",
        o.score, o.coins, o.distance, o.frames, JsonText(o.verdict).c_str(),
        o.firstDifferingFrame < 0 ? "null" : std::to_string(o.firstDifferingFrame).c_str(), cpuMs);
    return line;
}

std::string RefusalJson(const std::string& reason) {
    return "{\"score\":null,\"coins\":null,\"distance\":null,\"frames\":0,\"verdict\":" +
           JsonText("refused: " + reason) + ",\"first_differing_frame\":null}";
}

// Waiting after the signal reaps each child, and blocks until it has exited.
ReplayWindows::~ReplayWindows() {
    for (int pid : pids_) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

bool ReplayWindows::Open(const std::string& replayPath) {
    // Done ones first, so the list stays short.
    std::erase_if(pids_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) == pid; });
    // Built before the fork, so the child only has to call execv or _exit.
    std::string arg0 = "/proc/self/exe", arg1 = "--replay", arg2 = replayPath, arg3 = "--speed",
                arg4 = "2";
    char* argv[] = {arg0.data(), arg1.data(), arg2.data(), arg3.data(), arg4.data(), nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        execv("/proc/self/exe", argv);
        // _exit skips the exit handlers and stdio buffers copied from the parent.
        _exit(127);
    }
    if (pid < 0) return false;
    pids_.push_back(pid);
    return true;
}

ScratchDir::ScratchDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/quorvane-verify-XXXXXX";
    // mkdtemp fills in the Xs in place; on failure path_ stays empty.
    if (char* made = mkdtemp(templ.data())) path_ = made;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace qv
