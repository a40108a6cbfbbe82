/*
 * Shows desktop reminders by having the user's systemd run notify-send from a transient timer, so
 * they do not depend on this process staying alive. Schedule builds a systemd-run command and
 * Cancel stops the units again; the two find each other only through the name UnitName makes from
 * the reminder's id. Both do nothing unless Available has found the service manager and the
 * programs, and both block the caller while the commands run.
 */
#include "engine/platform/SystemdReminders.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

// Handed to the child so that it inherits variables such as XDG_RUNTIME_DIR, through which the
// --user commands find the user's manager.
extern char** environ;

namespace qv {

namespace {

// Limit for one command; Cancel runs two, so it can block for about 10 seconds at worst.
constexpr int kCommandTimeoutMs = 5000;

// The program's full path from PATH, or empty.
std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    // For "/usr/bin:/bin" the parts start at 0 and 9; the last one ends at 13, which puts start at
    // 14 and ends the loop. Empty parts are skipped.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            std::string full = dir + "/" + name;
            if (::access(full.c_str(), X_OK) == 0) return full;
        }
        start = end + 1;
    }
    return {};
}

// The user service manager listens here while it runs.
bool UserManagerRuns() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    struct stat st {};
    std::string socket = std::string(runtime) + "/systemd/private";
    // The path must be a socket; a plain file or directory of that name does not count.
    return ::stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

// Runs a program to its end and returns its exit code, or -1 if it could not be started, was ended
// by a signal or ran past the timeout.
int RunProgram(const std::vector<std::string>& argv, int timeoutMs) {
    if (argv.empty()) return -1;
    std::vector<char*> args;
    // The pointers refer to the strings in argv, which must stay unchanged until the spawn. The
    // null added below ends the list.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The child reads nothing from the game's input and prints nothing into its output.
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &files, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) return -1;

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        // Polled without blocking, so that the deadline can be checked between tries.
        pid_t got = ::waitpid(pid, &status, WNOHANG);
        if (got == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (got < 0) return -1;
        if (std::chrono::steady_clock::now() >= end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            // The child was killed and then waited for, so no zombie process is left behind.
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string SystemdReminders::UnitName(int id) {
    return "quorvane-reminder-" + std::to_string(id);
}

std::vector<std::string> SystemdReminders::ScheduleCommand(const Reminder& r) {
    std::string notify = FindProgram("notify-send");
    if (notify.empty()) notify = "/usr/bin/notify-send";
    // With a delay of 60 and a repeat of 3600, the timer fires after 60 seconds and then 3600
    // seconds after each activation of the service. AccuracySec narrows systemd's default window
    // of one minute, and --collect unloads the unit even after a failed run.
    std::vector<std::string> cmd = {"systemd-run",
                                    "--user",
                                    "--quiet",
                                    "--collect",
                                    "--unit=" + UnitName(r.id),
                                    "--description=Quorvane reminder",
                                    "--timer-property=AccuracySec=1s",
                                    "--on-active=" + std::to_string(r.delaySeconds) + "s"};
    if (r.repeatSeconds > 0)
        cmd.push_back("--on-unit-active=" + std::to_string(r.repeatSeconds) + "s");
    // Ends systemd-run's own options; what follows is the command for the timer to run.
    cmd.push_back("--");
    cmd.push_back(notify);
    cmd.push_back("--app-name=Quorvane");
    if (!r.icon.empty()) cmd.push_back("--icon=" + r.icon);
    if (r.sound) cmd.push_back("--hint=string:sound-name:message-new-instant");
    // The accent colour has no desktop equivalent; the urgency carries the "look at me".
    cmd.push_back("--urgency=normal");
    cmd.push_back(r.title);
    cmd.push_back(r.text);
    return cmd;
}

bool SystemdReminders::Available() {
    // Negative means not checked yet. The result is kept, so the reason is printed once and
    // programs installed later go unnoticed by this object.
    if (available_ < 0) {
        std::string why;
        if (!UserManagerRuns())
            why = "no user service manager runs";
        else if (FindProgram("systemd-run").empty())
            why = "systemd-run is not installed";
        else if (FindProgram("notify-send").empty())
            why = "notify-send is not installed";
        available_ = why.empty() ? 1 : 0;
        if (!available_)
            std::fprintf(stderr, "quorvane: reminders are not available: %s\n", why.c_str());
    }
    return available_ == 1;
}

void SystemdReminders::Cancel(int id) {
    if (!Available()) return;
    const std::string unit = UnitName(id);
    // Stopping the timer prevents further runs, and stopping the service ends one under way. The
    // exit code is ignored because these units often do not exist.
    RunProgram({"systemctl", "--user", "stop", unit + ".timer", unit + ".service"},
               kCommandTimeoutMs);
    // A failed run would keep the name taken for the next timer.
    RunProgram({"systemctl", "--user", "reset-failed", unit + ".timer", unit + ".service"},
               kCommandTimeoutMs);
}

// Does not replace an earlier reminder: systemd-run fails while a unit of the same name is loaded,
// so call Cancel first to reuse an id.
void SystemdReminders::Schedule(const Reminder& reminder) {
    if (!Available()) return;
    if (RunProgram(ScheduleCommand(reminder), kCommandTimeoutMs) != 0)
        std::fprintf(stderr,
                     "quorvane: the reminder could not be scheduled (systemd-run failed)\n");
}

}  // namespace qv
