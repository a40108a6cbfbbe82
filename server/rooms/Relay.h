#pragma once
// One relay thread of the room server: its ENet hosts (the shared public socket and, with
// several relays, a socket of its own that redirected clients dial), its lobby and rooms.
#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/rooms/AddressLimits.h"
#include "server/rooms/Lobby.h"

namespace qv::rooms {

class Relay final : public Outbox {
public:
    // Takes the hosts (the second may be null); `address` is this relay's own.
    Relay(const RoomServerConfig& config, std::string address, std::vector<ENetHost*> hosts,
          Presence& presence, AddressLimits& limits);
    ~Relay() override;

    void Start();
    void Stop();  // tells every client it is going away and joins the thread
    RoomServerStats stats() const;

    void Send(ClientId to, const std::string& packet, bool state) override;
    void Drop(ClientId client, const std::string& reason) override;
    void Cut(ClientId client, const std::string& reason) override;

private:
    struct Peer {
        ENetPeer* peer = nullptr;
        uint32_t ip = 0;
        uint32_t incoming = 0;  // ENet's received-bytes counter at the last look
        double heard = 0;       // when anything last came from it
    };

    void Run();
    void Handle(ENetHost* host, ENetEvent& e);
    void Refuse(ENetHost* host, ENetPeer* peer, AddressLimits::Verdict why);
    void Housekeeping(double now);
    void Forget(ClientId id);
    void CountRelay(double seconds);
    double Now() const;

    RoomServerConfig config_;
    std::string address_;
    std::vector<ENetHost*> hosts_;
    AddressLimits& limits_;
    std::unique_ptr<Lobby> lobby_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::unordered_map<ClientId, Peer> peers_;
    // Peers still in ENet's handshake: when first seen, by slot.
    std::unordered_map<ENetPeer*, std::pair<enet_uint32, double>> handshakes_;
    ClientId nextId_ = 1;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();

    RoomServerStats live_;  // this thread's own counters
    mutable std::mutex statsMutex_;
    RoomServerStats stats_;  // a copy for other threads
};

}  // namespace qv::rooms
