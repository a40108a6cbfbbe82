/*
 * Runs the room tests against real processes and sockets on loopback, with each wait for an event
 * or a start-up bounded by a deadline or a number of tries. Clients get events only when polled,
 * so the waiting helpers alternate short sleeps with polls and read the collected list. Child
 * servers are forked, watched until they accept a connection or print their port, and reaped by
 * PID when they are killed or their owner is destroyed. A failed start leaves the port at 0, which
 * is what ok() reports.
 */
#include "server/rooms/RoomTestSupport.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace qv::test {

RoomPlayer::RoomPlayer(std::string n)
    : client(net::RoomClientSettings{true, 3000, 3000, 0, {}}), name(std::move(n)) {}

void RoomPlayer::Poll() {
    for (NetEvent& e : client.Poll()) events.push_back(std::move(e));
}

bool RoomPlayer::Join(const rooms::RoomServer& server, const std::string& version) {
    if (!client.Connect("127.0.0.1", server.port(), version, name)) return false;
    return Next(NetEventType::ConnectedToLobby) != nullptr;
}

// Events that are passed over count as seen: after Next has returned the second event, a later
// Next no longer finds the first. The result points into events, so a later Poll that grows the
// vector can invalidate it. The scan comes before the time check, so events from the last poll are
// still found.
const NetEvent* RoomPlayer::Next(NetEventType type, int timeoutMs) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        for (; seen_ < events.size(); ++seen_)
            if (events[seen_].type == type) return &events[seen_++];
        if (std::chrono::steady_clock::now() > until) return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Poll();
    }
}

// Counts the whole history, including events Next has passed, and does not poll.
size_t RoomPlayer::Count(NetEventType type) const {
    size_t n = 0;
    for (const NetEvent& e : events) n += e.type == type;
    return n;
}

// True means that no such event came. seen_ is left alone, so Next can still return whatever
// arrived meanwhile.
bool RoomPlayer::Quiet(NetEventType type, int forMs) {
    size_t before = Count(type);
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(forMs);
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Poll();
    }
    return Count(type) == before;
}

bool PollUntil(std::vector<RoomPlayer*> players, const std::function<bool()>& pred, int timeoutMs) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        for (RoomPlayer* p : players) p->Poll();
        // Tested before the deadline, so pred runs at least once, even with a timeout of 0.
        if (pred()) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The port in the zeroed address is 0, so bind lets the kernel pick one and getsockname reads it
// back. Returns 0 if either fails.
static int FreeTcpPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

TestRedis::TestRedis() {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char tmpl[] = "/tmp/qv-redis-XXXXXX";
    if (!mkdtemp(tmpl)) return;
    dir_ = tmpl;
    port_ = FreeTcpPort();
    if (!Launch()) port_ = 0;
}

bool TestRedis::Launch() {
    std::string port = std::to_string(port_);
    pid_ = fork();
    if (pid_ == 0) {
        // Saving and the append-only file are off, so a restarted Redis comes back empty. Without
        // daemonizing, the forked PID stays that of the server itself.
        execlp("redis-server", "redis-server", "--port", port.c_str(), "--bind", "127.0.0.1",
               "--dir", dir_.c_str(), "--save", "", "--appendonly", "no", "--daemonize", "no",
               "--loglevel", "warning", static_cast<char*>(nullptr));
        // Reached only if exec fails; _exit keeps the child from running the test program's exit
        // handlers.
        _exit(127);
    }
    // Ready once it accepts a connection; bounded.
    for (int i = 0; i < 250; ++i) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port_));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool up = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(fd);
        if (up) return true;
        int status = 0;
        // A child that has already exited, for instance because the program was not found, ends
        // the wait early instead of after 250 tries.
        if (waitpid(pid_, &status, WNOHANG) == pid_) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void TestRedis::Pause() {
    if (pid_ > 0) kill(pid_, SIGSTOP);
}

void TestRedis::Resume() {
    if (pid_ > 0) kill(pid_, SIGCONT);
}

void TestRedis::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGCONT);
    kill(pid_, SIGKILL);
    int status = 0;
    // Waits until the process is gone, so that Restart can use the same port again.
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

bool TestRedis::Restart() {
    Kill();
    return port_ > 0 && Launch();
}

TestRedis::~TestRedis() {
    if (pid_ > 0) {
        // A paused process would not act on SIGTERM until continued, and the waitpid below would
        // block.
        kill(pid_, SIGCONT);
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (!dir_.empty()) {
        std::error_code ec;
        // The error_code form reports failure without throwing, which a destructor must not do.
        std::filesystem::remove_all(dir_, ec);
    }
}

// Without QV_SERVER_BIN nothing is started and ok() stays false.
RoomProcess::RoomProcess(const std::vector<std::string>& extraArgs) {
#ifdef QV_SERVER_BIN
    char tmpl[] = "/tmp/qv-rooms-log-XXXXXX";
    int fd = mkstemp(tmpl);
    if (fd < 0) return;
    logPath_ = tmpl;
    std::vector<std::string> args = {QV_SERVER_BIN, "--listen", "none", "--rooms", "127.0.0.1:0"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    pid_ = fork();
    if (pid_ == 0) {
        // Standard output and errors both go to the log, where the parent looks for the address.
        dup2(fd, 1);
        dup2(fd, 2);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fd);
    // The server prints its address once it serves; bounded.
    const std::string mark = "room server at udp 127.0.0.1:";
    for (int i = 0; i < 500 && port_ == 0; ++i) {
        std::ifstream in(logPath_);
        std::string line;
        while (std::getline(in, line))
            if (size_t at = line.find(mark); at != std::string::npos)
                port_ = std::atoi(line.c_str() + at + mark.size());
        int status = 0;
        if (port_ == 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child is already reaped, so its PID must not be signalled or waited for again.
            pid_ = -1;
            break;
        }
        if (port_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
#else
    (void)extraArgs;
#endif
}

void RoomProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

RoomProcess::~RoomProcess() {
    if (pid_ > 0) {
        // Unlike Kill, SIGTERM can be handled by the server before it exits.
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (!logPath_.empty()) std::remove(logPath_.c_str());
}

bool JoinProcess(RoomPlayer& p, const RoomProcess& server) {
    if (!p.client.Connect("127.0.0.1", server.port(), "v1.0", p.name)) return false;
    return p.Next(NetEventType::ConnectedToLobby) != nullptr;
}

std::unique_ptr<rooms::RoomServer> StartRoomServer(rooms::RoomServerConfig config) {
    // Host and port are overwritten whatever the caller set; tests read the real port from the
    // server.
    config.host = "127.0.0.1";
    config.port = 0;
    auto s = std::make_unique<rooms::RoomServer>();
    std::string error = s->Start(config);
    // A failed start is recorded but the server is still returned, as ASSERT_EQ cannot be used in
    // a function that returns a value.
    EXPECT_EQ(error, "");
    return s;
}

}  // namespace qv::test
