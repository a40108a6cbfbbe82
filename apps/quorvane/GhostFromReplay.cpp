/*
 * Gets a ghost track from a file or from bytes in memory, running a replay through a child copy of
 * this program first. LoadGhostOrReplay looks at the first bytes and sends a ghost straight to the
 * loader and a replay to GhostFromReplay. That one forks, waits for the child, and loads the ghost
 * file the child wrote only if the child exited with 0. SaveVerifiedGhost is the child's side of
 * the exchange and writes that file. The two processes share nothing but files in a scratch
 * directory and the exit status.
 */
#include "apps/quorvane/GhostFromReplay.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

#include "apps/quorvane/ReplayMode.h"
#include "engine/core/World.h"
#include "game/ghost/GhostRecorder.h"

namespace qv {

namespace {

// A 30-minute run verifies in well under a second; this bounds a verifier that loops.
constexpr auto kVerifyLimit = std::chrono::seconds(60);

// The "verdict" member of the verifier's JSON line.
std::string VerdictOf(const std::string& line) {
    // A plain text search that needs the member written without spaces. In {"verdict":"desync"}
    // the key is found at 1 and is 11 long, so the value starts at 12 and ends before the quote at
    // 18, giving "desync". Without a closing quote the rest of the line is taken.
    const std::string key = "\"verdict\":\"";
    const size_t at = line.find(key);
    if (at == std::string::npos) return {};
    const size_t end = line.find('"', at + key.size());
    return line.substr(at + key.size(), end == std::string::npos ? end : end - at - key.size());
}

}  // namespace

bool LooksLikeReplay(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[4] = {};
    // A missing file or one under four bytes fails the read and counts as no replay, so
    // LoadGhostOrReplay leaves it to the ghost loader.
    return in.read(head, 4) && std::string(head, 4) == "QVRP";
}

// Blocks the caller until the child is done or the limit has passed, so it should not be called
// where a frame is waiting.
bool GhostFromReplay(const std::string& replayPath, GhostTrack& out, std::string& error) {
    ScratchDir scratch;
    if (scratch.path().empty()) {
        error = "no room for a scratch directory";
        return false;
    }
    const std::string ghostPath = scratch.path() + "/ghost.qvghost";
    const std::string verdictPath = scratch.path() + "/verdict.json";
    std::vector<std::string> args{"quorvane", "--verify", replayPath, "--ghost-out", ghostPath};
    // Made before the fork: the child of a threaded process only opens, dups and execs.
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay unchanged until execv. The null
    // pointer marks the end of the list.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        error = "cannot start the verifier";
        return false;
    }
    if (pid == 0) {
        if (int fd = open(verdictPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600); fd >= 0) {
            dup2(fd, STDOUT_FILENO);
            close(fd);
        }
        if (int fd = open("/dev/null", O_WRONLY); fd >= 0) {
            dup2(fd, STDERR_FILENO);
            close(fd);
        }
        execv("/proc/self/exe", argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and the stdio buffers
        // copied from the parent, whose pending output would otherwise be written twice. 127 makes
        // the parent take the failure path.
        _exit(127);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kVerifyLimit;
    // With WNOHANG the call returns 0 while the child still runs, and collects its status once it
    // has ended.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Collects the killed child, which would otherwise remain as a zombie process.
            waitpid(pid, &status, 0);
            error = "the replay did not finish verifying in time";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::string line;
    std::ifstream verdict(verdictPath);
    std::getline(verdict, line);
    const std::string said = VerdictOf(line);
    // The exit status alone decides; the verdict only words the error. A child that crashed or
    // never started leaves no verdict and gets the general text.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = said.empty() ? "the replay could not be verified" : "not verified: " + said;
        return false;
    }
    return LoadGhostTrack(ghostPath, out, error);
}

bool GhostFromReplayBytes(const std::string& replay, GhostTrack& out, std::string& error) {
    ScratchDir scratch;
    const std::string path = scratch.path() + "/fetched.qvr";
    // The temporary stream is destroyed at the end of this condition, which flushes and closes the
    // file before the child opens it. The test for an empty scratch path comes first, so nothing
    // is written to the root directory.
    if (scratch.path().empty() || !(std::ofstream(path, std::ios::binary) << replay)) {
        error = "no room for the replay";
        return false;
    }
    return GhostFromReplay(path, out, error);
}

bool SaveVerifiedGhost(World& world, const std::string& path) {
    GhostRecorder* recorder = world.FindObjectOfType<GhostRecorder>(true);
    if (!recorder) return false;
    // The recorder is told that the run is over before its track is read.
    recorder->FinishRun();
    std::string error;
    if (recorder->guided()) {
        std::fprintf(stderr, "quorvane: --ghost-out: the guide's first run is not raced\n");
        return false;
    }
    if (recorder->track().empty() || !SaveGhostTrack(path, recorder->track(), error)) {
        // An empty track skips the save and leaves error empty, which is how the two failures get
        // different texts.
        std::fprintf(stderr, "quorvane: --ghost-out: %s\n",
                     error.empty() ? "the run left no ghost" : error.c_str());
        return false;
    }
    return true;
}

bool LoadGhostOrReplay(const std::string& path, GhostTrack& out, std::string& error) {
    if (!LooksLikeReplay(path)) return LoadGhostTrack(path, out, error);
    if (!GhostFromReplay(path, out, error)) {
        // The verifier's reasons do not name the file, so the path is put in front.
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace qv
