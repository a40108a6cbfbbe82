/*
 * Runs replays through verifier processes and turns what they print, or how they die, into a
 * result. Submit queues a job, a worker thread takes it, writes the replay to a scratch file,
 * sends that path to its resident verifier and waits for one line of JSON; the job's callback then
 * gets the result. Run does the same work with a process for a single replay. The mutex guards the
 * queue and the stop flag, while the verifier map, limits and scratch path are set before the
 * workers start and then read without it. After Stop the pool can be started again.
 */
#include "server/score/VerifierPool.h"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <stddef.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#if defined(__x86_64__)
#include <linux/audit.h>
#endif

namespace qv::score {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// A sanitized build maps terabytes of shadow memory: an address-space limit would stop it
// before it starts. Its verifiers keep the time limits only.
constexpr bool kAddressLimitWorks = false;
#else
constexpr bool kAddressLimitWorks = true;
#endif

// Where no network namespace can be made: socket() fails with EACCES.
void ForbidSockets() {
#if defined(__x86_64__)
    // Works on the stack and through prctl, with no allocation, so it can run between fork and
    // exec. A jump's last two numbers are how many instructions to skip on a match and on a
    // mismatch: the expected architecture skips the kill, and a call number other than socket
    // skips the EACCES return and lands on the allow.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_socket, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EACCES & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog prog{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    // The kernel takes a filter from an unprivileged process only once this flag is set, so it has
    // to come first.
    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog);
#endif
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void RunChild(const char* binary, char* const argv[], int in, int out,
                           const VerifierLimits& limits) {
    // The child leads a process group of its own, so a kill on the negative pid also reaches
    // processes it starts.
    setpgid(0, 0);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);  // the server blocks its stop signals
    dup2(out, STDOUT_FILENO);
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        // With no input pipe, as in a single run, standard input reads as empty from /dev/null.
        dup2(in >= 0 ? in : null, STDIN_FILENO);
        dup2(null, STDERR_FILENO);
    }
#ifdef SYS_close_range
    syscall(SYS_close_range, 3u, ~0u, 0u);  // the server's sockets and files stay behind
#endif
    const rlim_t cpu = static_cast<rlim_t>(limits.cpuSeconds);
    // With 15 seconds the soft limit sends SIGXCPU at 15 and the hard limit SIGKILL at 16, for a
    // process that ignores the first. The limits are set before exec because they carry over to
    // the new program.
    rlimit r{cpu, cpu + 1};
    setrlimit(RLIMIT_CPU, &r);
    if (kAddressLimitWorks && limits.memoryBytes) {
        r = {limits.memoryBytes, limits.memoryBytes};
        setrlimit(RLIMIT_AS, &r);
    }
    r = {0, 0};
    // A crashing verifier leaves no core file, which could be as large as its memory.
    setrlimit(RLIMIT_CORE, &r);
    r = {64u << 20, 64u << 20};  // its scratch files only
    setrlimit(RLIMIT_FSIZE, &r);
    // Tries a new network namespace alone, which needs privileges, then one inside a new user
    // namespace, which often does not. If both fail, the socket filter takes over.
    if (unshare(CLONE_NEWNET) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) ForbidSockets();
    execv(binary, argv);
    // Reached when exec fails. _exit skips the exit handlers and stdio buffers copied from the
    // server, which exit would run and flush a second time.
    _exit(127);
}

// The number after "key": in a JSON line; false when absent or null.
bool NumberField(const std::string& line, const char* key, int64_t& out) {
    // The tag includes the quotes and the colon, so asking for score does not match a longer key
    // such as "highscore". From "score":1200, the number parsed is 1200, as strtoll stops at the
    // comma; for null it consumes nothing and `out` keeps its value.
    const std::string tag = std::string("\"") + key + "\":";
    size_t at = line.find(tag);
    if (at == std::string::npos) return false;
    const char* p = line.c_str() + at + tag.size();
    char* end = nullptr;
    long long v = std::strtoll(p, &end, 10);
    if (end == p) return false;
    out = v;
    return true;
}

// The value runs to the next quote. A missing key gives an empty string, which callers take as no
// verdict; a missing closing quote gives the rest of the line.
std::string TextField(const std::string& line, const char* key) {
    const std::string tag = std::string("\"") + key + "\":\"";
    size_t at = line.find(tag);
    if (at == std::string::npos) return {};
    size_t end = line.find('"', at + tag.size());
    return line.substr(at + tag.size(),
                       end == std::string::npos ? std::string::npos : end - at - tag.size());
}

// Fills `result` from the verifier's JSON line and its exit status.
void Judge(const std::string& line, bool exitedZero, VerifyResult& result) {
    // Kept even when no verdict is found, so the caller can see what was printed. In that case the
    // kind stays at its default, Failed.
    result.line = line;
    const std::string verdict = TextField(line, "verdict");
    if (verdict.empty()) {
        result.reason = "the verifier gave no verdict";
        return;
    }
    NumberField(line, "score", result.score);
    NumberField(line, "coins", result.coins);
    NumberField(line, "distance", result.distance);
    result.reason = verdict;
    // Both signs are needed: a "verified" line with a failing exit status still counts as refused.
    result.kind = exitedZero && verdict == "verified" ? VerifyResult::Kind::Verified
                                                      : VerifyResult::Kind::Refused;
}

// SIGXCPU and SIGKILL are what the soft and hard CPU limits send, so they get their own text. An
// exit status of 127 is also what RunChild gives when exec fails.
std::string DeathOf(int status) {
    if (!WIFSIGNALED(status))
        return "the verifier quit (exit " + std::to_string(WEXITSTATUS(status)) + ")";
    const int sig = WTERMSIG(status);
    return sig == SIGXCPU || sig == SIGKILL
               ? "the verifier ran out of CPU time or memory"
               : "the verifier crashed (signal " + std::to_string(sig) + ")";
}

// CPU seconds a process has used so far, from /proc.
double CpuOf(int pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), {});
    // The second field is the program's name in brackets and may itself hold spaces or brackets,
    // so counting starts after the last closing one. Eleven fields are skipped to reach user and
    // system time, given in clock ticks: at 100 ticks a second, 150 and 50 make 2 seconds. A
    // process that is gone gives 0.
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) fields >> skip;  // state .. cmajflt
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

void VerifierPool::KillResident(Resident& r) {
    // The check matters: negating a pid of -1 would aim the signal at process 1.
    if (r.pid > 0) {
        kill(-r.pid, SIGKILL);
        int status;
        // Reaps the child so it does not stay a zombie; the loop repeats a wait that a signal
        // interrupted.
        while (waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (r.in >= 0) close(r.in);
    if (r.out >= 0) close(r.out);
    // Back to pid -1 and no pending text, which makes RunResident start a fresh verifier and keeps
    // old output out of its answers.
    r = {};
}

std::string VerifierPool::WriteJobFile(const std::string& replay) {
    // Workers share the directory, so the atomic counter keeps their names apart and the process
    // id keeps them apart from another server's.
    const std::string file = scratchDir_ + "/job-" + std::to_string(getpid()) + "-" +
                             std::to_string(fileCounter_++) + ".qvr";
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(replay.data(), static_cast<std::streamsize>(replay.size()));
    // An empty string reports a file that could not be opened or written. The stream closes on
    // return, before a verifier is given the path.
    return f ? file : std::string();
}

VerifyResult VerifierPool::RunResident(Resident& r, const std::string& binary,
                                       const std::string& replay) {
    VerifyResult result;
    const std::string file = WriteJobFile(replay);
    if (file.empty()) {
        result.reason = "cannot write the replay for its verifier";
        return result;
    }
    // A fresh verifier now and then, so nothing it keeps can build up for ever.
    if (r.pid > 0 && (r.binary != binary || r.jobs >= 500)) KillResident(r);
    // True for the first job and after a kill, so a crash, a timeout or a change of game version
    // all lead here.
    if (r.pid <= 0) {
        int toChild[2], fromChild[2];
        // Close-on-exec keeps these ends out of verifiers that other workers start at the same
        // moment. A copy of the write end held there would hide the end of file when this verifier
        // dies.
        if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) {
            std::filesystem::remove(file);
            result.reason = "no pipe for the verifier";
            return result;
        }
        // Built before the fork, because allocating memory in the child of a threaded process
        // could deadlock on a lock another thread held.
        std::string arg0 = binary, arg1 = "--verify", arg2 = "-";
        char* argv[] = {arg0.data(), arg1.data(), arg2.data(), nullptr};
        const pid_t pid = fork();
        if (pid == 0) {
            int in = dup(toChild[0]), out = dup(fromChild[1]);  // without close-on-exec
            RunChild(binary.c_str(), argv, in, out, limits_);
        }
        // The parent drops the child's ends. If it kept the write end of the answer pipe, read
        // would not report the verifier's death.
        close(toChild[0]);
        close(fromChild[1]);
        r.binary = binary;
        r.pid = pid;
        r.in = toChild[1];
        r.out = fromChild[0];
        if (pid < 0) {
            KillResident(r);
            std::filesystem::remove(file);
            result.reason = "cannot start a verifier";
            return result;
        }
    }
    // This job's CPU time on top of what the verifier has used so far.
    const double cpuBefore = CpuOf(r.pid);
    const rlim_t cpu = static_cast<rlim_t>(cpuBefore) + static_cast<rlim_t>(limits_.cpuSeconds) + 1;
    rlimit limit{cpu, cpu + 1};
    prlimit(r.pid, RLIMIT_CPU, &limit, nullptr);
    ++r.jobs;
    const std::string request = file + "\n";
    // SIGPIPE is blocked on the worker thread, so writing to a verifier that has gone returns an
    // error. That skips the read loop and ends in the branch for a dead verifier.
    bool alive =
        write(r.in, request.data(), request.size()) == static_cast<ssize_t>(request.size());
    std::string line;
    bool timedOut = false;
    const auto deadline = std::chrono::steady_clock::now() + limits_.wall;
    while (alive) {
        // Looks at the buffered text before polling, since one read may bring a whole line or
        // more; what follows the newline stays for later.
        if (size_t eol = r.pending.find('\n'); eol != std::string::npos) {
            line = r.pending.substr(0, eol);
            r.pending.erase(0, eol + 1);
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{r.out, POLLIN, 0};
        // Waits at most a second at a time: with 20000 ms left it polls for 1000. A timeout or an
        // interrupted poll goes round again and checks the deadline.
        int n = poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), 1000)));
        if (n <= 0) continue;
        char buf[4096];
        ssize_t got = read(r.out, buf, sizeof buf);
        // End of file means the verifier closed its output, so no answer will come.
        if (got <= 0) break;
        // Past 64 KiB the output is still read but dropped, which bounds memory without leaving
        // the verifier blocked on a full pipe.
        if (r.pending.size() < 64 * 1024) r.pending.append(buf, static_cast<size_t>(got));
    }
    std::filesystem::remove(file);
    if (!line.empty()) {
        // Taken while the process still exists, as a killed one has no /proc entry and would count
        // as 0.
        result.cpuSeconds = CpuOf(r.pid) - cpuBefore;
        // A resident has not exited after answering, so there is no exit status and the verdict
        // alone decides.
        Judge(line, true, result);
        // It leaves after a run it could not bring to its end.
        if (result.reason.find("past its claimed end") != std::string::npos ||
            result.reason.find("never") != std::string::npos)
            KillResident(r);
        return result;
    }
    if (timedOut) {
        // It has to go even if it might still finish: its late line would be read as the answer to
        // the next job.
        KillResident(r);
        result.reason = "the verifier ran out of time";
        return result;
    }
    // It died on this job.
    kill(-r.pid, SIGKILL);
    int status = 0;
    // Waits here and not in KillResident because the exit status is needed for the reason.
    while (waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The process is already reaped and its pid may be reused, so KillResident must only close the
    // pipes and reset the record.
    r.pid = -1;
    KillResident(r);
    result.reason = DeathOf(status);
    return result;
}

std::string VerifierPool::VersionOf(const std::string& binary, std::string& version) {
    // Inside single quotes the shell takes spaces and dollar signs literally. A quote in the path
    // would end them, so such a path is turned away before the command runs.
    std::string cmd = "'" + binary + "' --version 2>/dev/null";
    if (binary.find('\'') != std::string::npos) return "a verifier path may not hold a quote";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "cannot run " + binary;
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, p) != nullptr;
    const int status = pclose(p);
    char name[64] = {}, ver[64] = {};
    // The second word of the first line is the version: "quorvane 1.4" gives 1.4. The widths of 63
    // leave room for the terminating zero.
    if (!read || status != 0 || std::sscanf(line, "%63s %63s", name, ver) != 2)
        return binary + " --version did not name a game version";
    version = ver;
    return {};
}

std::string VerifierPool::Start(std::map<std::string, std::string> verifiers, int workers,
                                VerifierLimits limits, std::string scratchDir, size_t queueMax) {
    // A second Start would replace the verifier map while workers read it without a lock.
    if (!workers_.empty()) return "the verifier pool is already running";
    std::error_code ec;
    std::filesystem::create_directories(scratchDir, ec);
    if (ec) return "cannot make " + scratchDir + ": " + ec.message();
    verifiers_ = std::move(verifiers);
    limits_ = limits;
    scratchDir_ = std::move(scratchDir);
    queueMax_ = queueMax;
    stopping_ = false;
    // At least one worker starts even when 0 is passed, or queued jobs would wait for ever.
    for (int i = 0; i < std::max(1, workers); ++i) workers_.emplace_back([this, i] { Work(i); });
    return {};
}

void VerifierPool::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // A worker finishes the job it is running before it sees the flag, so this can take as long as
    // that job's time limit.
    for (std::thread& t : workers_) t.join();
    workers_.clear();
    // Jobs never started are answered, so nobody waits on them.
    std::deque<VerifyJob> left;
    {
        std::lock_guard lock(mutex_);
        // Taken out under the lock and answered outside it, since a callback may take locks of its
        // own or ask the pool for its queue length. The results keep the default kind, Failed.
        left.swap(queue_);
    }
    for (VerifyJob& job : left) {
        VerifyResult r;
        r.reason = "the server stopped before verifying it";
        if (job.done) job.done(r);
    }
}

bool VerifierPool::Submit(VerifyJob job) {
    {
        std::lock_guard lock(mutex_);
        // With no workers, before Start or after Stop, a job would never be picked up, so it is
        // refused. The caller then has to clean up itself, as `done` is not called.
        if (stopping_ || workers_.empty() || queue_.size() >= queueMax_) return false;
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

// Counts jobs still waiting, not those a worker has already taken.
size_t VerifierPool::queued() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void VerifierPool::Work(int) {
    // A verifier gone between two jobs must not take the server down with SIGPIPE.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    Resident resident;
    for (;;) {
        VerifyJob job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Checked ahead of the queue, so workers leave even when jobs remain; Stop answers
            // those.
            if (stopping_) {
                KillResident(resident);
                return;
            }
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        VerifyResult result;
        auto it = verifiers_.find(job.gameVersion);
        if (it == verifiers_.end()) {
            // Counted as refused and not failed, since no verifier broke down.
            result.kind = VerifyResult::Kind::Refused;
            result.reason = "no verifier for game version " + job.gameVersion;
        } else {
            result = RunResident(resident, it->second, job.replay);
        }
        // Called with no pool lock held, on this worker, so a slow callback delays the next job.
        if (job.done) job.done(result);
    }
}

VerifyResult VerifierPool::Run(const std::string& binary, const std::string& replay) {
    VerifyResult result;
    const std::string file = WriteJobFile(replay);
    if (file.empty()) {
        result.reason = "cannot write the replay for its verifier";
        return result;
    }
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        std::filesystem::remove(file);
        result.reason = "no pipe for the verifier";
        return result;
    }
    std::string arg0 = binary, arg1 = "--verify", arg2 = file;
    char* argv[] = {arg0.data(), arg1.data(), arg2.data(), nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        int out = dup(pipeFds[1]);  // without close-on-exec
        RunChild(binary.c_str(), argv, -1, out, limits_);
    }
    close(pipeFds[1]);
    if (pid < 0) {
        close(pipeFds[0]);
        std::filesystem::remove(file);
        result.reason = "cannot start a verifier";
        return result;
    }
    std::string out;
    bool timedOut = false;
    const auto deadline = std::chrono::steady_clock::now() + limits_.wall;
    // The same loop as for a resident, except that it reads up to end of file, because this
    // process exits after one replay.
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        int n = poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), 1000)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) continue;
        char buf[4096];
        ssize_t got = read(pipeFds[0], buf, sizeof buf);
        if (got <= 0) break;
        if (out.size() < 64 * 1024) out.append(buf, static_cast<size_t>(got));
    }
    close(pipeFds[0]);
    // Has to come before the wait, which would otherwise block on a process that is still hanging.
    if (timedOut) kill(-pid, SIGKILL);
    int status = 0;
    rusage usage{};
    // wait4 also returns the resources used, so CPU time needs no reading of /proc here.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    kill(-pid, SIGKILL);  // anything it left behind in its group
    std::filesystem::remove(file);
    result.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                        (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    const size_t eol = out.find('\n');
    // With no newline, substr takes the whole output.
    result.line = out.substr(0, eol);
    if (timedOut) {
        result.reason = "the verifier ran out of time";
        return result;
    }
    // Death by a signal is judged before the text, so a verifier that prints a verdict and then
    // crashes still gives Failed.
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        result.reason = sig == SIGXCPU || sig == SIGKILL
                            ? "the verifier ran out of CPU time or memory"
                            : "the verifier crashed (signal " + std::to_string(sig) + ")";
        return result;
    }
    const std::string verdict = TextField(result.line, "verdict");
    if (verdict.empty()) {
        result.reason =
            "the verifier gave no verdict (exit " + std::to_string(WEXITSTATUS(status)) + ")";
        return result;
    }
    NumberField(result.line, "score", result.score);
    NumberField(result.line, "coins", result.coins);
    NumberField(result.line, "distance", result.distance);
    result.reason = verdict;
    result.kind = WEXITSTATUS(status) == 0 && verdict == "verified" ? VerifyResult::Kind::Verified
                                                                    : VerifyResult::Kind::Refused;
    return result;
}

}  // namespace qv::score
