#pragma once
// The room server: the lobby and every room of the two-player races, over ENet (UDP).
// Rooms are spread over a few relay threads, each serving the clients of its own rooms;
// the relays of a process, and several processes (through Redis when `presence` is set),
// share one lobby. Several servers may run in one process (tests do).
#include <array>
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
    // Relay threads, each with the rooms it holds; 0: one per two cores, at most 4. With
    // more than one, relay k also listens on port + 1 + k (a free port when port is 0).
    int relayThreads = 0;
    // Per client: messages and bytes a second, with a burst of two seconds' worth.
    int messagesPerSecond = 200;
    int bytesPerSecond = 256 * 1024;
    // Per address (IP): peers held at once (never more than 1/16 of maxClients) and new
    // connections a second (bursts of twice that).
    int peersPerAddress = 32;
    int connectsPerAddressPerSecond = 16;
    int helloTimeoutMs = 2000;  // a peer that has not greeted by then is dropped
    // A peer from which nothing at all arrived for this long is gone (a cut link: "left"
    // within 5 s); any packet counts, so a late acknowledgement under load does not.
    int timeoutMs = 3500;
};

struct RoomServerStats {
    uint64_t clients = 0;
    uint64_t rooms = 0;
    uint64_t messagesIn = 0;
    uint64_t messagesOut = 0;
    uint64_t dropped = 0;  // peers disconnected for bad packets, flooding or no greeting
    uint64_t refused = 0;  // connections refused: per-address limits or a full server
    uint64_t connects = 0;
    uint64_t disconnects = 0;  // peers gone, whether they left, fell silent or were dropped
    bool lobbyHealthy = true;  // the shared lobby (Redis) answered at the last tick
    // Time from a message's arrival to its forwarding, as histogram buckets (seconds).
    static constexpr std::array<double, 7> kRelayBounds{0.0001, 0.00025, 0.0005, 0.001,
                                                        0.0025, 0.005,   0.01};
    std::array<uint64_t, kRelayBounds.size() + 1> relayBuckets{};  // the last is +Inf
    double relaySecondsSum = 0;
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
