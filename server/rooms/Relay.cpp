#include "server/rooms/Relay.h"

#include <enet/time.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>

namespace qv::rooms {

namespace {

ClientId IdOf(const ENetPeer* peer) {
    return static_cast<ClientId>(reinterpret_cast<uintptr_t>(peer->data));
}

const char* ReasonFor(AddressLimits::Verdict why) {
    switch (why) {
        case AddressLimits::Verdict::TooFast:
            return "Too many connections from your address, try again in a moment.";
        case AddressLimits::Verdict::TooMany:
            return "Too many players from your address on this room server.";
        default:
            return "The room server is full, try again later.";
    }
}

}  // namespace

Relay::Relay(const RoomServerConfig& config, std::string address, std::vector<ENetHost*> hosts,
             Presence& presence, AddressLimits& limits)
    : config_(config), address_(std::move(address)), hosts_(std::move(hosts)), limits_(limits) {
    int index = presence.Register(address_);
    lobby_ = std::make_unique<Lobby>(config_, address_, presence, index, *this);
}

Relay::~Relay() {
    Stop();
    lobby_.reset();
    for (ENetHost* h : hosts_) enet_host_destroy(h);
}

void Relay::Start() {
    thread_ = std::thread([this] { Run(); });
}

void Relay::Stop() {
    if (!thread_.joinable()) return;
    stop_ = true;
    thread_.join();
}

double Relay::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

RoomServerStats Relay::stats() const {
    std::lock_guard lock(statsMutex_);
    return stats_;
}

void Relay::Send(ClientId to, const std::string& packet, bool state) {
    auto it = peers_.find(to);
    if (it == peers_.end()) return;
    // A picture is only worth its newest copy, so state never waits for a resend.
    enet_uint32 flags = state ? ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT : ENET_PACKET_FLAG_RELIABLE;
    ENetPacket* p = enet_packet_create(packet.data(), packet.size(), flags);
    if (enet_peer_send(it->second.peer, state ? kChannelState : kChannelReliable, p) != 0)
        enet_packet_destroy(p);
    ++live_.messagesOut;
}

void Relay::Drop(ClientId client, const std::string& reason) {
    auto it = peers_.find(client);
    if (it == peers_.end()) return;
    Send(client, Encode(Refused{reason}), false);
    enet_peer_disconnect_later(it->second.peer, 0);
    ++live_.dropped;
    // One key=value line per event; the reason is our own text, never the client's.
    std::fprintf(stderr, "event=room_client_dropped server=%s client=%llu reason=\"%s\"\n",
                 address_.c_str(), static_cast<unsigned long long>(client), reason.c_str());
}

void Relay::Cut(ClientId client, const std::string& reason) {
    auto it = peers_.find(client);
    if (it == peers_.end()) return;
    ENetPeer* peer = it->second.peer;
    Send(client, Encode(Refused{reason}), false);
    ++live_.dropped;
    ++live_.disconnects;
    Forget(client);
    // It never greeted, so it gets one second to take the reason, not ENet's thirty.
    enet_peer_timeout(peer, 0, 500, 1000);
    enet_peer_disconnect_later(peer, 0);
}

// The client leaves the lobby and gives back its share of its address.
void Relay::Forget(ClientId id) {
    auto it = peers_.find(id);
    if (it == peers_.end()) return;
    ENetPeer* peer = it->second.peer;
    limits_.Release(it->second.ip);
    peers_.erase(it);
    peer->data = nullptr;
    lobby_->Disconnected(id);
}

void Relay::Run() {
    std::vector<pollfd> fds;
    for (ENetHost* h : hosts_) fds.push_back({h->socket, POLLIN, 0});
    double nextHousekeeping = 0;
    while (!stop_.load(std::memory_order_relaxed)) {
        bool busy = false;
        for (ENetHost* h : hosts_) {
            ENetEvent e;
            int got = enet_host_service(h, &e, 0);
            while (got > 0) {
                busy = true;
                Handle(h, e);
                got = enet_host_check_events(h, &e);
            }
            if (got < 0) std::fprintf(stderr, "room server: ENet service failed\n");
        }
        double now = Now();
        lobby_->Tick(now);
        for (ENetHost* h : hosts_) enet_host_flush(h);  // answers go out now
        if (now >= nextHousekeeping) {
            nextHousekeeping = now + 0.1;
            Housekeeping(now);
        }
        // ENet resends and pings run from service calls, so the wait stays short.
        if (!busy) poll(fds.data(), fds.size(), 2);
    }
    for (auto& [id, p] : peers_) enet_peer_disconnect(p.peer, 0);
    for (ENetHost* h : hosts_) enet_host_flush(h);
}

void Relay::Refuse(ENetHost* host, ENetPeer* peer, AddressLimits::Verdict why) {
    std::string packet = Encode(Refused{ReasonFor(why)});
    ENetPacket* p = enet_packet_create(packet.data(), packet.size(), ENET_PACKET_FLAG_RELIABLE);
    if (enet_peer_send(peer, kChannelReliable, p) != 0) enet_packet_destroy(p);
    peer->data = nullptr;
    // Later, so the reason is delivered first; a peer that does not acknowledge it is let
    // go within a second.
    enet_peer_timeout(peer, 0, 500, 1000);
    enet_peer_disconnect_later(peer, 0);
    enet_host_flush(host);
    ++live_.refused;
}

void Relay::Handle(ENetHost* host, ENetEvent& e) {
    switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            handshakes_.erase(e.peer);
            double now = Now();
            auto verdict = limits_.Admit(e.peer->address.host, now);
            if (verdict != AddressLimits::Verdict::Admitted) return Refuse(host, e.peer, verdict);
            ClientId id = nextId_++;
            e.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
            // Our own silence rule (any packet) finds a cut link; ENet's, which counts
            // only acknowledgements, is left for peers that never acknowledge at all.
            enet_peer_timeout(e.peer, 0, std::max(10000, 3 * config_.timeoutMs),
                              std::max(30000, 8 * config_.timeoutMs));
            // A picture stream is small (25 KB/s); ENet's throttle would drop pictures
            // whenever a busy machine makes round trips vary, so it never slows down.
            enet_peer_throttle_configure(e.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                         ENET_PEER_PACKET_THROTTLE_SCALE, 0);
            peers_[id] = {e.peer, e.peer->address.host, e.peer->incomingDataTotal, now};
            ++live_.connects;
            lobby_->Connected(id, now);
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            ClientId id = IdOf(e.peer);
            if (id != 0) {
                ++live_.messagesIn;
                auto began = std::chrono::steady_clock::now();
                lobby_->Received(
                    id, {reinterpret_cast<const char*>(e.packet->data), e.packet->dataLength},
                    Now());
                CountRelay(std::chrono::duration<double>(std::chrono::steady_clock::now() - began)
                               .count());
            }
            enet_packet_destroy(e.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            handshakes_.erase(e.peer);
            ClientId id = IdOf(e.peer);
            if (id == 0) break;  // never admitted
            ++live_.disconnects;
            Forget(id);
            break;
        }
        default:
            break;
    }
}

void Relay::Housekeeping(double now) {
    // Silence: nothing at all received for the timeout. ENet's byte counter of a peer
    // grows with every datagram and is zeroed once a second, so any change but to zero
    // means it was heard from.
    std::vector<ClientId> silent;
    for (auto& [id, p] : peers_) {
        uint32_t total = p.peer->incomingDataTotal;
        if (total != p.incoming && total != 0) p.heard = now;
        p.incoming = total;
        if ((now - p.heard) * 1000 > config_.timeoutMs) silent.push_back(id);
    }
    for (ClientId id : silent) {
        ENetPeer* peer = peers_[id].peer;
        ++live_.disconnects;
        Forget(id);
        enet_peer_reset(peer);
    }
    // A peer that starts ENet's handshake and never finishes holds a slot as well.
    for (ENetHost* h : hosts_) {
        for (size_t i = 0; i < h->peerCount; ++i) {
            ENetPeer* p = &h->peers[i];
            bool shaking = p->state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT ||
                           p->state == ENET_PEER_STATE_CONNECTION_PENDING ||
                           p->state == ENET_PEER_STATE_CONNECTION_SUCCEEDED;
            if (!shaking) continue;
            auto [it, fresh] = handshakes_.try_emplace(p, p->connectID, now);
            if (!fresh && it->second.first != p->connectID) it->second = {p->connectID, now};
            if ((now - it->second.second) * 1000 > config_.helloTimeoutMs) {
                handshakes_.erase(it);
                enet_peer_disconnect_now(p, 0);  // the other side hears it, if it listens
                ++live_.refused;
            }
        }
    }
    std::erase_if(handshakes_, [](auto& kv) {
        ENetPeerState s = kv.first->state;
        return s != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT &&
               s != ENET_PEER_STATE_CONNECTION_PENDING && s != ENET_PEER_STATE_CONNECTION_SUCCEEDED;
    });
    live_.clients = lobby_->clientCount();
    live_.rooms = lobby_->roomCount();
    std::lock_guard lock(statsMutex_);
    stats_ = live_;
}

void Relay::CountRelay(double seconds) {
    size_t bucket = 0;
    while (bucket < RoomServerStats::kRelayBounds.size() &&
           seconds > RoomServerStats::kRelayBounds[bucket])
        ++bucket;
    ++live_.relayBuckets[bucket];
    live_.relaySecondsSum += seconds;
}

}  // namespace qv::rooms
