#pragma once
// The room server: the lobby and every room of the two-player races, over ENet (UDP).
// One thread serves all rooms of a process; several processes share one lobby through
// Redis when `presence` is set. Several servers may run in one process (tests do).
#include <cstdint>
#include <memory>
#include <string>

namespace qv::rooms {

struct RoomServerConfig {
    std::string host = "127.0.0.1";
    int port = 8471;  // 0 picks a free port
    // The address clients are sent to when a room of this process is joined through
    // another one; empty: host:port as bound.
    std::string advertise;
    std::string presence;  // "" (lobby in this process) or "redis://HOST:PORT"
    std::string version = "v1.0";
    int maxClients = 4000;
    // Per client: messages and bytes a second, with a burst of two seconds' worth.
    int messagesPerSecond = 200;
    int bytesPerSecond = 256 * 1024;
    int timeoutMs = 4000;  // a silent peer is dropped after this
};

struct RoomServerStats {
    uint64_t clients = 0;
    uint64_t rooms = 0;
    uint64_t messagesIn = 0;
    uint64_t messagesOut = 0;
    uint64_t dropped = 0;  // peers disconnected for bad packets or flooding
};

class RoomServer {
public:
    RoomServer();
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Binds and starts serving. Error text, empty on success.
    std::string Start(const RoomServerConfig& config);
    // Tells every client it is going away and stops.
    void Stop();

    bool running() const;
    int port() const;
    // "HOST:PORT" as clients should dial it.
    std::string address() const;
    RoomServerStats stats() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv::rooms
