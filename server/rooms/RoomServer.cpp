#include "server/rooms/RoomServer.h"

#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "server/rooms/EnetLibrary.h"
#include "server/rooms/Relay.h"

namespace qv::rooms {

struct RoomServer::Impl {
    std::unique_ptr<Presence> presence;
    std::unique_ptr<AddressLimits> limits;
    std::vector<std::unique_ptr<Relay>> relays;
    int port = 0;
    std::string address;
};

namespace {

// Thousands of clients share a socket, and ENet's 256 KB buffers overflow whenever the
// thread is off the CPU for a few milliseconds. The kernel caps SO_RCVBUF at
// net.core.rmem_max; a server running as root may go past it.
void GrowSocketBuffers(ENetSocket socket) {
    const int size = 8 << 20;  // about 80 ms of 2,000 clients' traffic
    if (setsockopt(socket, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size) != 0)
        setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    if (setsockopt(socket, SOL_SOCKET, SO_SNDBUFFORCE, &size, sizeof size) != 0)
        setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
}

// A port nobody holds, checked by binding it without sharing (so a second server started
// on the same port by mistake fails here, as it would without relays).
bool PortFree(const ENetAddress& at, int& port) {
    ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (s == ENET_SOCKET_NULL) return false;
    ENetAddress a = at;
    a.port = static_cast<enet_uint16>(port);
    bool ok = enet_socket_bind(s, &a) == 0;
    ENetAddress bound{};
    if (ok && enet_socket_get_address(s, &bound) == 0) port = bound.port;
    enet_socket_destroy(s);
    return ok;
}

// An ENet host on `at`, its socket shared between relays when `shared` is set.
ENetHost* OpenHost(const RoomServerConfig& config, ENetAddress at, size_t peers, bool shared) {
    ENetHost* host = enet_host_create(nullptr, peers, kChannelCount, 0, 0);
    if (!host) return nullptr;
    int one = 1;
    if (shared) setsockopt(host->socket, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
    if (enet_socket_bind(host->socket, &at) != 0) {
        enet_host_destroy(host);
        return nullptr;
    }
    enet_socket_get_address(host->socket, &host->address);
    // ENet's own bounds on what a peer can make it hold; the lobby checks the exact limits
    // so that an oversized message gets its sender dropped with a reason.
    host->maximumPacketSize = 4 * kMaxPacketBytes;
    host->maximumWaitingData = 1 << 20;
    // No address holds more than its share, even among peers still in the handshake; a
    // few over the limit are let through so that the relay can tell them why.
    host->duplicatePeers = static_cast<size_t>(std::max(1, config.peersPerAddress) + 4);
    GrowSocketBuffers(host->socket);
    return host;
}

int RelayCount(const RoomServerConfig& config) {
    if (config.relayThreads > 0) return std::min(config.relayThreads, 64);
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores / 2, 1, 4);
}

}  // namespace

RoomServer::RoomServer() = default;
RoomServer::~RoomServer() {
    Stop();
}

std::string RoomServer::Start(const RoomServerConfig& given) {
    if (impl_) return "room server already running";
    if (!InitEnet()) return "cannot initialise ENet";
    RoomServerConfig config = given;
    // One address never holds more than a small share of the process.
    config.peersPerAddress =
        std::max(1, std::min(config.peersPerAddress, std::max(1, config.maxClients / 16)));
    ENetAddress addr{};
    if (enet_address_set_host_ip(&addr, config.host.c_str()) != 0 &&
        enet_address_set_host(&addr, config.host.c_str()) != 0)
        return "cannot resolve room server host \"" + config.host + "\"";
    if (config.port < 0 || config.port > 65535) return "bad room server port";
    if (config.maxClients < 1) return "the room server needs room for at least one client";
    auto impl = std::make_unique<Impl>();
    int relays = RelayCount(config);
    int port = config.port;
    std::string listenError = "cannot listen for rooms on " + config.host + ":" +
                              std::to_string(config.port) + " (address in use?)";
    if (!PortFree(addr, port)) return listenError;
    impl->port = port;
    std::string advertiseHost = config.host;
    int advertisePort = port;
    if (!config.advertise.empty()) {
        size_t colon = config.advertise.rfind(':');
        advertiseHost = config.advertise.substr(0, colon);
        advertisePort =
            colon == std::string::npos ? port : std::atoi(config.advertise.c_str() + colon + 1);
    }
    impl->address = advertiseHost + ":" + std::to_string(advertisePort);

    std::string error;
    impl->presence = MakePresence(config.presence, error);
    if (!impl->presence) return error;
    impl->limits = std::make_unique<AddressLimits>(config.maxClients, config.peersPerAddress,
                                                   config.connectsPerAddressPerSecond);
    // Clients spread over the relays' shared socket by the kernel's hash of their
    // address; a room lives on the relay of its creator, and a client joining it from
    // another relay is sent to that relay's own socket.
    size_t slots = static_cast<size_t>(config.maxClients / relays + config.maxClients / 4 + 16);
    slots = std::min<size_t>(slots, ENET_PROTOCOL_MAXIMUM_PEER_ID);
    for (int k = 0; k < relays; ++k) {
        std::vector<ENetHost*> hosts;
        ENetAddress at = addr;
        at.port = static_cast<enet_uint16>(port);
        hosts.push_back(OpenHost(config, at, slots, relays > 1));
        std::string own = impl->address;
        if (relays > 1 && hosts.back()) {
            at.port = static_cast<enet_uint16>(config.port == 0 ? 0 : port + 1 + k);
            hosts.push_back(OpenHost(config, at, slots, false));
            if (hosts.back()) {
                int ownPort = hosts.back()->address.port;
                own = advertiseHost + ":" +
                      std::to_string(config.advertise.empty() || config.port == 0
                                         ? ownPort
                                         : advertisePort + 1 + k);
            }
        }
        if (std::find(hosts.begin(), hosts.end(), nullptr) != hosts.end()) {
            for (ENetHost* h : hosts)
                if (h) enet_host_destroy(h);
            for (auto& r : impl->relays) r.reset();
            return listenError;
        }
        impl->relays.push_back(
            std::make_unique<Relay>(config, own, std::move(hosts), *impl->presence, *impl->limits));
    }
    for (auto& r : impl->relays) r->Start();
    impl_ = std::move(impl);
    return {};
}

void RoomServer::Stop() {
    if (!impl_) return;
    for (auto& r : impl_->relays) r->Stop();
    impl_->relays.clear();
    impl_->presence.reset();
    impl_.reset();
}

bool RoomServer::running() const {
    return impl_ != nullptr;
}
int RoomServer::port() const {
    return impl_ ? impl_->port : 0;
}
std::string RoomServer::address() const {
    return impl_ ? impl_->address : std::string();
}

RoomServerStats RoomServer::stats() const {
    RoomServerStats sum;
    if (!impl_) return sum;
    for (auto& r : impl_->relays) {
        RoomServerStats s = r->stats();
        sum.clients += s.clients;
        sum.rooms += s.rooms;
        sum.messagesIn += s.messagesIn;
        sum.messagesOut += s.messagesOut;
        sum.dropped += s.dropped;
        sum.refused += s.refused;
        sum.connects += s.connects;
        sum.disconnects += s.disconnects;
        for (size_t i = 0; i < sum.relayBuckets.size(); ++i)
            sum.relayBuckets[i] += s.relayBuckets[i];
        sum.relaySecondsSum += s.relaySecondsSum;
    }
    sum.lobbyHealthy = impl_->presence->Healthy();
    return sum;
}

}  // namespace qv::rooms
