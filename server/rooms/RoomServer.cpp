#include "server/rooms/RoomServer.h"

#include <enet/enet.h>
#include <enet/time.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/rooms/EnetLibrary.h"
#include "server/rooms/Lobby.h"

namespace qv::rooms {

struct RoomServer::Impl : Outbox {
    RoomServerConfig config;
    ENetHost* host = nullptr;
    std::unique_ptr<Presence> presence;
    std::unique_ptr<Lobby> lobby;
    std::thread thread;
    std::atomic<bool> stop{false};
    std::atomic<bool> running{false};
    int port = 0;
    std::string address;
    std::unordered_map<ClientId, ENetPeer*> peers;
    ClientId nextId = 1;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    RoomServerStats live;  // the server thread's own counters
    mutable std::mutex statsMutex;
    RoomServerStats stats;  // a copy for other threads, refreshed every tick

    double Now() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    void Send(ClientId to, const std::string& packet, bool state) override {
        auto it = peers.find(to);
        if (it == peers.end()) return;
        // A picture is only worth its newest copy, so state never waits for a resend.
        enet_uint32 flags =
            state ? ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT : ENET_PACKET_FLAG_RELIABLE;
        ENetPacket* p = enet_packet_create(packet.data(), packet.size(), flags);
        if (enet_peer_send(it->second, state ? kChannelState : kChannelReliable, p) != 0)
            enet_packet_destroy(p);
        ++live.messagesOut;
    }

    void Drop(ClientId client, const std::string& reason) override {
        auto it = peers.find(client);
        if (it == peers.end()) return;
        Send(client, Encode(Refused{reason}), false);
        enet_peer_disconnect_later(it->second, 0);
        ++live.dropped;
        // One key=value line per event; the reason is our own text, never the client's.
        std::fprintf(stderr, "event=room_client_dropped server=%s client=%llu reason=\"%s\"\n",
                     address.c_str(), static_cast<unsigned long long>(client), reason.c_str());
    }

    void Run() {
        double nextTick = 0;
        while (!stop.load(std::memory_order_relaxed)) {
            ENetEvent e;
            int got = enet_host_service(host, &e, 2);
            while (got > 0) {
                Handle(e);
                got = enet_host_check_events(host, &e);
            }
            if (got < 0) std::fprintf(stderr, "room server: ENet service failed\n");
            enet_host_flush(host);  // the answers go out now, not after the next wait
            double now = Now();
            if (now >= nextTick) {
                nextTick = now + 0.25;
                if (presence) presence->Tick();
                DropSilentPeers();
                live.clients = lobby->clientCount();
                live.rooms = lobby->roomCount();
                bool healthy = !presence || presence->Healthy();
                if (healthy != live.lobbyHealthy)
                    std::fprintf(stderr, "event=%s server=%s\n",
                                 healthy ? "room_lobby_restored" : "room_lobby_lost",
                                 address.c_str());
                live.lobbyHealthy = healthy;
                std::lock_guard lock(statsMutex);
                stats = live;
            }
        }
        for (auto& [id, peer] : peers) enet_peer_disconnect(peer, 0);
        enet_host_flush(host);
    }

    // ENet notices a dead peer only when a resend comes due, and resends back off, so a cut
    // link could take twice the timeout. A live peer acknowledges at least a ping every
    // half second (lastReceiveTime is the last acknowledgement), so silence is the exact test.
    void DropSilentPeers() {
        enet_uint32 now = enet_time_get();
        std::vector<ClientId> silent;
        for (auto& [id, peer] : peers)
            if (peer->lastReceiveTime != 0 &&
                ENET_TIME_DIFFERENCE(now, peer->lastReceiveTime) > static_cast<enet_uint32>(config.timeoutMs))
                silent.push_back(id);
        for (ClientId id : silent) {
            ENetPeer* peer = peers[id];
            peers.erase(id);
            ++live.disconnects;
            lobby->Disconnected(id);
            peer->data = nullptr;
            enet_peer_reset(peer);
        }
    }

    void CountRelay(double seconds) {
        size_t bucket = 0;
        while (bucket < RoomServerStats::kRelayBounds.size() &&
               seconds > RoomServerStats::kRelayBounds[bucket])
            ++bucket;
        ++live.relayBuckets[bucket];
        live.relaySecondsSum += seconds;
    }

    void Handle(ENetEvent& e) {
        switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                ClientId id = nextId++;
                e.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
                enet_peer_timeout(e.peer, 0, config.timeoutMs, config.timeoutMs);
                peers[id] = e.peer;
                ++live.connects;
                lobby->Connected(id, Now());
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                auto id = static_cast<ClientId>(reinterpret_cast<uintptr_t>(e.peer->data));
                ++live.messagesIn;
                auto began = std::chrono::steady_clock::now();
                lobby->Received(
                    id, {reinterpret_cast<const char*>(e.packet->data), e.packet->dataLength},
                    Now());
                CountRelay(std::chrono::duration<double>(std::chrono::steady_clock::now() - began)
                               .count());
                enet_packet_destroy(e.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                auto id = static_cast<ClientId>(reinterpret_cast<uintptr_t>(e.peer->data));
                if (id == 0) break;  // never finished connecting
                peers.erase(id);
                ++live.disconnects;
                lobby->Disconnected(id);
                e.peer->data = nullptr;
                break;
            }
            default:
                break;
        }
    }
};

// Thousands of clients share this one socket, and ENet's 256 KB buffers overflow whenever
// the thread is off the CPU for a few milliseconds. The kernel caps SO_RCVBUF at
// net.core.rmem_max; a server running as root may go past it.
static void GrowSocketBuffers(ENetSocket socket) {
    const int size = 8 << 20;  // about 80 ms of 2,000 clients' traffic
    if (setsockopt(socket, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size) != 0)
        setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    if (setsockopt(socket, SOL_SOCKET, SO_SNDBUFFORCE, &size, sizeof size) != 0)
        setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
}

RoomServer::RoomServer() = default;
RoomServer::~RoomServer() {
    Stop();
}

std::string RoomServer::Start(const RoomServerConfig& config) {
    if (impl_) return "room server already running";
    if (!InitEnet()) return "cannot initialise ENet";
    auto impl = std::make_unique<Impl>();
    impl->config = config;
    ENetAddress addr{};
    if (enet_address_set_host_ip(&addr, config.host.c_str()) != 0 &&
        enet_address_set_host(&addr, config.host.c_str()) != 0)
        return "cannot resolve room server host \"" + config.host + "\"";
    if (config.port < 0 || config.port > 65535) return "bad room server port";
    addr.port = static_cast<enet_uint16>(config.port);
    impl->host =
        enet_host_create(&addr, static_cast<size_t>(config.maxClients), kChannelCount, 0, 0);
    if (!impl->host)
        return "cannot listen for rooms on " + config.host + ":" + std::to_string(config.port) +
               " (address in use?)";
    // ENet's own bounds on what a peer can make it hold; the lobby checks the exact limits
    // so that an oversized message gets its sender dropped with a reason.
    impl->host->maximumPacketSize = 4 * kMaxPacketBytes;
    impl->host->maximumWaitingData = 1 << 20;
    GrowSocketBuffers(impl->host->socket);
    ENetAddress bound{};
    enet_socket_get_address(impl->host->socket, &bound);
    impl->port = bound.port;
    impl->address = config.advertise.empty() ? config.host + ":" + std::to_string(impl->port)
                                             : config.advertise;
    if (!config.presence.empty()) {
        std::string error;
        impl->presence = ConnectRedisPresence(config.presence, impl->address, error);
        if (!impl->presence) {
            enet_host_destroy(impl->host);
            return error;
        }
        impl->presence->Tick();
    }
    impl->lobby = std::make_unique<Lobby>(config, impl->address, impl->presence.get(), *impl);
    impl->running = true;
    Impl* raw = impl.get();
    impl->thread = std::thread([raw] { raw->Run(); });
    impl_ = std::move(impl);
    return {};
}

void RoomServer::Stop() {
    if (!impl_) return;
    impl_->stop = true;
    if (impl_->thread.joinable()) impl_->thread.join();
    impl_->lobby.reset();
    impl_->presence.reset();
    enet_host_destroy(impl_->host);
    impl_.reset();
}

bool RoomServer::running() const {
    return impl_ && impl_->running;
}
int RoomServer::port() const {
    return impl_ ? impl_->port : 0;
}
std::string RoomServer::address() const {
    return impl_ ? impl_->address : std::string();
}

RoomServerStats RoomServer::stats() const {
    if (!impl_) return {};
    std::lock_guard lock(impl_->statsMutex);
    return impl_->stats;
}

}  // namespace qv::rooms
