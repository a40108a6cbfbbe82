#pragma once
// The room client's transport: one connection to the room server carrying the room
// protocol's packets. ENet over UDP on a desktop, a WebSocket in a page; the server
// speaks both with the same protocol and limits. Every call is made under the room
// client's lock.
#include <memory>
#include <string>
#include <vector>

namespace qv::net {

struct LinkEvent {
    enum Type { Connected, Closed, Packet } type = Packet;
    std::string data;
};

class RoomLink {
public:
    virtual ~RoomLink() = default;
    // Starts connecting, from localAddress when one is given (an address of this machine);
    // a reason when that is impossible at once, else empty.
    virtual std::string Open(const std::string& host, int port, int timeoutMs,
                             const std::string& localAddress) = 0;
    virtual void Close() = 0;
    // Collects what arrived, waiting up to timeoutMs for the first of it.
    virtual void Pump(int timeoutMs, std::vector<LinkEvent>& out) = 0;
    // state: a live update that a newer one replaces (may be dropped); else reliable.
    virtual bool Send(const std::string& packet, bool state) = 0;
    virtual bool open() const = 0;  // a connection exists or is being made
    virtual int roundTripMs() const = 0;
    // The socket to wait on, or -1 (none, or the browser's own).
    virtual int socketHandle() const = 0;
    // The worker's idle wait: returns early when traffic arrives.
    virtual void Wait(int timeoutMs) = 0;
};

// The platform's transport.
std::unique_ptr<RoomLink> MakeRoomLink();

}  // namespace qv::net
