/*
 * Drives real clients, a real room server and a private Redis process from within a test. Poll
 * moves client events into a player's list, which Next, Count and Quiet read, with Next alone
 * moving a cursor through it. That list grows only while a test polls or waits on the player.
 * TestRedis ties its process and directory to its own lifetime, and a test gives its url to
 * StartRoomServer through the config.
 */
#include "server/rooms/RoomTestSupport.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace qv::test {

RoomPlayer::RoomPlayer(std::string n)
    : client(net::RoomClientSettings{true, 3000, 3000, 0}), name(std::move(n)) {}

void RoomPlayer::Poll() {
    for (NetEvent& e : client.Poll()) events.push_back(std::move(e));
}

bool RoomPlayer::Join(const rooms::RoomServer& server, const std::string& version) {
    if (!client.Connect("127.0.0.1", server.port(), version, name)) return false;
    // A refusal is another event type, which Next passes over, so it shows as false only after the
    // full timeout.
    return Next(NetEventType::ConnectedToLobby) != nullptr;
}

const NetEvent* RoomPlayer::Next(NetEventType type, int timeoutMs) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Events passed over are not offered again. The returned pointer leads into events, so use
        // it before a later Poll grows the vector and may move its elements.
        for (; seen_ < events.size(); ++seen_)
            if (events[seen_].type == type) return &events[seen_++];
        if (std::chrono::steady_clock::now() > until) return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Poll();
    }
}

size_t RoomPlayer::Count(NetEventType type) const {
    size_t n = 0;
    for (const NetEvent& e : events) n += e.type == type;
    return n;
}

bool RoomPlayer::Quiet(NetEventType type, int forMs) {
    size_t before = Count(type);
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(forMs);
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Poll();
    }
    // True means no new event came. The cursor stays put, so whatever was polled here is still
    // open to Next.
    return Count(type) == before;
}

bool PollUntil(std::vector<RoomPlayer*> players, const std::function<bool()>& pred, int timeoutMs) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        for (RoomPlayer* p : players) p->Poll();
        if (pred()) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

static int FreeTcpPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    // Binding to port 0 lets the kernel choose, and getsockname reads the choice; the result is 0
    // if either fails.
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

TestRedis::TestRedis() {
    char tmpl[] = "/tmp/qv-redis-XXXXXX";
    if (!mkdtemp(tmpl)) return;
    dir_ = tmpl;
    port_ = FreeTcpPort();
    std::string port = std::to_string(port_);
    pid_ = fork();
    if (pid_ == 0) {
        execlp("redis-server", "redis-server", "--port", port.c_str(), "--bind", "127.0.0.1",
               "--dir", dir_.c_str(), "--save", "", "--appendonly", "no", "--daemonize", "no",
               "--loglevel", "warning", static_cast<char*>(nullptr));
        // Reached only if exec fails; _exit keeps the child from running the test process's exit
        // handlers and flushing its copied buffers.
        _exit(127);
    }
    // Ready once it accepts a connection; bounded.
    for (int i = 0; i < 200; ++i) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port_));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool up = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(fd);
        if (up) return;
        int status = 0;
        // A child that has already ended will not open the port, so the wait stops early.
        if (waitpid(pid_, &status, WNOHANG) == pid_) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Makes ok() false after 200 failed tries or an early exit.
    port_ = 0;
}

TestRedis::~TestRedis() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Redis must have exited before its directory is deleted below.
        waitpid(pid_, &status, 0);
    }
    if (!dir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
}

std::unique_ptr<rooms::RoomServer> StartRoomServer(rooms::RoomServerConfig config) {
    config.host = "127.0.0.1";
    config.port = 0;
    auto s = std::make_unique<rooms::RoomServer>();
    std::string error = s->Start(config);
    // EXPECT, because ASSERT cannot be used in a function that returns a value; the server is
    // handed back even if Start failed.
    EXPECT_EQ(error, "");
    return s;
}

}  // namespace qv::test
