#pragma once
// A real room server on a free loopback port and room clients that collect their events,
// so a test can wait for "A saw X" with a bounded timeout.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/RoomClient.h"
#include "server/rooms/RoomServer.h"

namespace qv::test {

using net::NetEvent;
using net::NetEventType;

class RoomPlayer {
public:
    explicit RoomPlayer(std::string name);
    net::RoomClient client;
    std::string name;
    std::vector<NetEvent> events;  // everything Poll handed out, in order

    void Poll();
    // Connects with the version and waits for the lobby; false on timeout or refusal.
    bool Join(const rooms::RoomServer& server, const std::string& version = "v1.0");
    // Waits for the next event of this type after those already seen by Next; null on timeout.
    const NetEvent* Next(NetEventType type, int timeoutMs = 3000);
    size_t Count(NetEventType type) const;
    // Polls for a while and reports whether an event of this type came in that time.
    bool Quiet(NetEventType type, int forMs = 300);

private:
    size_t seen_ = 0;
};

// Polls every player until pred holds or the time runs out.
bool PollUntil(std::vector<RoomPlayer*> players, const std::function<bool()>& pred,
               int timeoutMs = 3000);

// A redis-server of the test's own on a free loopback port in a temporary directory.
class TestRedis {
public:
    TestRedis();
    ~TestRedis();
    bool ok() const { return pid_ > 0 && port_ > 0; }
    std::string url() const { return "redis://127.0.0.1:" + std::to_string(port_); }
    // Faults, on this Redis only (by its PID): stop/continue it, end it, start it again
    // (empty) on the same port.
    void Pause();
    void Resume();
    void Kill();
    bool Restart();

private:
    bool Launch();
    int pid_ = -1;
    int port_ = 0;
    std::string dir_;
};

// A quorvane-server process serving rooms only, on a free loopback port; ended by PID.
class RoomProcess {
public:
    explicit RoomProcess(const std::vector<std::string>& extraArgs = {});
    ~RoomProcess();
    bool ok() const { return port_ > 0; }
    int port() const { return port_; }
    void Kill();  // SIGKILL: no goodbye to Redis or clients
    const std::string& log() const { return logPath_; }

private:
    int pid_ = -1;
    int port_ = 0;
    std::string logPath_;
};

// A player already in the lobby of a server process.
bool JoinProcess(RoomPlayer& p, const RoomProcess& server);

std::unique_ptr<rooms::RoomServer> StartRoomServer(rooms::RoomServerConfig config = {});

}  // namespace qv::test
