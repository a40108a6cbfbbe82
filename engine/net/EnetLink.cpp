// The desktop's room transport: ENet over UDP, a reliable channel for commands and an
// unreliable one for live state.
#include <enet/enet.h>
#include <enet/time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/net/RoomLink.h"
#include "server/protocol/RoomProtocol.h"

namespace qv::net {

namespace rp = qv::rooms;

namespace {

bool InitEnet() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = enet_initialize() == 0; });
    return ok;
}

class EnetLink : public RoomLink {
public:
    ~EnetLink() override { Close(); }

    std::string Open(const std::string& h, int port, int timeoutMs,
                     const std::string& localAddress) override {
        if (!InitEnet()) return "cannot initialise ENet";
        ENetAddress addr{};
        if (enet_address_set_host(&addr, h.c_str()) != 0) return "cannot resolve \"" + h + "\"";
        addr.port = static_cast<enet_uint16>(port);
        ENetAddress local{};
        bool bind =
            !localAddress.empty() && enet_address_set_host_ip(&local, localAddress.c_str()) == 0;
        host_ = enet_host_create(bind ? &local : nullptr, 1, rp::kChannelCount, 0, 0);
        if (!host_) return "cannot open a UDP socket";
        host_->maximumPacketSize = rp::kMaxPacketBytes;
        peer_ = enet_host_connect(host_, &addr, rp::kChannelCount, 0);
        if (!peer_) {
            enet_host_destroy(host_);
            host_ = nullptr;
            return "cannot start connecting";
        }
        enet_peer_timeout(peer_, 0, timeoutMs, timeoutMs);
        timeoutMs_ = timeoutMs;
        linked_ = false;
        Seen();
        return {};
    }

    void Close() override {
        if (peer_ && linked_) enet_peer_disconnect_now(peer_, 0);
        if (host_) enet_host_destroy(host_);
        host_ = nullptr;
        peer_ = nullptr;
        linked_ = false;
        Seen();
    }

    void Pump(int timeoutMs, std::vector<LinkEvent>& out) override {
        PumpHost(timeoutMs, out);
        Seen();
    }

    void PumpHost(int timeoutMs, std::vector<LinkEvent>& out) {
        if (!host_) return;
        ENetEvent e;
        int got = enet_host_service(host_, &e, static_cast<enet_uint32>(std::max(0, timeoutMs)));
        while (got > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) {
                linked_ = true;
                lastHeard_ = enet_time_get();
                lastIncoming_ = peer_->incomingDataTotal;
                // The silence rule below finds a cut link; ENet's own, on acknowledgements
                // only, is kept for a server that never acknowledges.
                enet_peer_timeout(peer_, 0, std::max(10000, 3 * timeoutMs_),
                                  std::max(30000, 8 * timeoutMs_));
                out.push_back({LinkEvent::Connected, {}});
            } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                out.push_back(
                    {LinkEvent::Packet, std::string(reinterpret_cast<const char*>(e.packet->data),
                                                    e.packet->dataLength)});
                enet_packet_destroy(e.packet);
            } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
                out.push_back({LinkEvent::Closed, {}});
                // The peer is gone; a new connection needs a new host.
                enet_host_destroy(host_);
                host_ = nullptr;
                peer_ = nullptr;
                linked_ = false;
                return;
            }
            got = enet_host_check_events(host_, &e);
        }
        // Anything from the server shows it is there (ENet's byte counter grows with every
        // datagram and is zeroed once a second); a late acknowledgement under load does not
        // make it gone. Silence beyond the timeout is a cut link, found sooner than by
        // ENet's backed-off resends.
        enet_uint32 now = enet_time_get();
        if (host_ && linked_) {
            if (peer_->incomingDataTotal != lastIncoming_ && peer_->incomingDataTotal != 0)
                lastHeard_ = now;
            lastIncoming_ = peer_->incomingDataTotal;
        }
        if (host_ && linked_ && peer_->lastReceiveTime != 0 &&
            ENET_TIME_LESS(lastHeard_, peer_->lastReceiveTime))
            lastHeard_ = peer_->lastReceiveTime;
        if (host_ && linked_ &&
            ENET_TIME_DIFFERENCE(now, lastHeard_) > static_cast<enet_uint32>(timeoutMs_)) {
            out.push_back({LinkEvent::Closed, {}});
            enet_peer_reset(peer_);
            enet_host_destroy(host_);
            host_ = nullptr;
            peer_ = nullptr;
            linked_ = false;
        }
    }

    bool Send(const std::string& packet, bool state) override {
        if (!peer_ || !linked_) return false;
        enet_uint32 flags =
            state ? ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT : ENET_PACKET_FLAG_RELIABLE;
        ENetPacket* p = enet_packet_create(packet.data(), packet.size(), flags);
        if (enet_peer_send(peer_, state ? rp::kChannelState : rp::kChannelReliable, p) != 0) {
            enet_packet_destroy(p);
            return false;
        }
        enet_host_flush(host_);
        return true;
    }

    bool open() const override { return host_ != nullptr; }

    int roundTripMs() const override {
        return peer_ && linked_ ? static_cast<int>(peer_->roundTripTime) : 0;
    }

    int socketHandle() const override { return host_ ? static_cast<int>(host_->socket) : -1; }

    // Called without the lock: it waits on the socket as last seen under it.
    void Wait(int timeoutMs) override {
        ENetSocket socket = socket_.load();
        if (socket == ENET_SOCKET_NULL) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return;
        }
        // A closed socket only makes this return early.
        enet_uint32 cond = ENET_SOCKET_WAIT_RECEIVE;
        enet_socket_wait(socket, &cond, static_cast<enet_uint32>(timeoutMs));
    }

private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    bool linked_ = false;
    int timeoutMs_ = 3500;
    enet_uint32 lastHeard_ = 0, lastIncoming_ = 0;
    std::atomic<ENetSocket> socket_{ENET_SOCKET_NULL};
    void Seen() { socket_ = host_ ? host_->socket : ENET_SOCKET_NULL; }
};

}  // namespace

std::unique_ptr<RoomLink> MakeRoomLink() {
    return std::make_unique<EnetLink>();
}

}  // namespace qv::net
