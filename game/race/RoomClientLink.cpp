/*
 * Adapts the engine's room client to the RoomLink interface. Requests go straight to the client,
 * while Poll takes its events and Dispatch turns each into a callback on the listeners. Objects
 * made here are announced at once and not when the service reports them, so announced_ remembers
 * which ids the listeners already know. That set is emptied on connecting, leaving and losing the
 * connection.
 */
#include "game/race/RoomClientLink.h"

#include <cstdlib>

#include "game/state/Modules.h"

namespace qv {

namespace {

net::CallTarget ToNet(RoomTarget t) {
    switch (t) {
        case RoomTarget::master:
            return net::CallTarget::MasterClient;
        case RoomTarget::all:
            return net::CallTarget::All;
        case RoomTarget::others:
        default:
            return net::CallTarget::Others;
    }
}

}  // namespace

// Only stores the address; nothing is opened before Connect.
RoomClientLink::RoomClientLink(std::string host, int port) : host_(std::move(host)), port_(port) {}

// Splits at the last colon, so a bracketed host may contain colons: "[a:b]:80" gives "a:b" and 80.
// "box:" fails because no digits read as 0, "box:80x" for the trailing letter and "box:70000" for
// exceeding 65535. On failure host and port are left untouched.
bool RoomClientLink::SplitAddress(const std::string& address, std::string& host, int& port) {
    const size_t colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    char* end = nullptr;
    const long p = std::strtol(address.c_str() + colon + 1, &end, 10);
    if (!end || *end != '\0' || p <= 0 || p > 65535) return false;
    host = address.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    port = static_cast<int>(p);
    return true;
}

bool RoomClientLink::Connect(const std::string& gameVersion) {
    // Ids of an earlier connection must not hide new objects that carry the same numbers.
    announced_.clear();
    return client_.Connect(host_, port_, gameVersion, Modules::namePlayOnline);
}

std::vector<RoomInfo> RoomClientLink::roomList() const {
    std::vector<RoomInfo> out;
    for (const net::NetRoomInfo& r : client_.roomList())
        out.push_back({r.name, r.playerCount, r.maxPlayers, true});
    return out;
}

void RoomClientLink::Call(const std::string& method, RoomTarget target, const std::string& arg) {
    // "all" comes back as the next event of Poll, tagged with this client.
    client_.Call(kRoomView, method, ToNet(target), MethodArg{arg});
}

uint32_t RoomClientLink::CreateNetObject(const std::string& templateName) {
    const int id = client_.CreateObject(templateName, Vector3::zero(), Quaternion::identity(), 0);
    if (id <= 0) return 0;
    // Remembered before the listeners run, so a later ObjectCreated event for this id is skipped.
    // NetworkMagnager::CreateWriter relies on the listeners having been told by the time this
    // returns.
    announced_.insert(id);
    Notify([&](RoomListener& l) {
        l.OnNetObjectCreated(static_cast<uint32_t>(id), templateName, true);
    });
    return static_cast<uint32_t>(id);
}

void RoomClientLink::Poll() {
    for (const net::NetEvent& e : client_.Poll()) Dispatch(e);
}

void RoomClientLink::Dispatch(const net::NetEvent& e) {
    using T = net::NetEventType;
    switch (e.type) {
        case T::CreatedRoom:
            Notify([](RoomListener& l) { l.OnCreatedRoom(); });
            break;
        case T::JoinedRoom:
            Notify([](RoomListener& l) { l.OnJoinedRoom(); });
            break;
        case T::CreateRoomFailed:
            Notify([](RoomListener& l) { l.OnCreateRoomFailed(); });
            break;
        case T::JoinRoomFailed:
            Notify([](RoomListener& l) { l.OnJoinRoomFailed(); });
            break;
        case T::RandomJoinFailed:
            Notify([](RoomListener& l) { l.OnRandomJoinFailed(); });
            break;
        case T::LeftRoom:
            announced_.clear();
            Notify([](RoomListener& l) { l.OnLeftRoom(); });
            break;
        case T::OtherPlayerLeft:
            Notify([](RoomListener& l) { l.OnOtherPlayerLeft(); });
            break;
        case T::Disconnected:
        // A failed attempt is reported like a lost connection, so listeners have a single place to
        // reset.
        case T::ConnectFailed:
            announced_.clear();
            Notify([](RoomListener& l) { l.OnDisconnected(); });
            break;
        case T::Call: {
            // Calls addressed to any other view are not for the room controller and are dropped.
            if (e.viewId != kRoomView) break;
            RoomCall call{e.method, detail::ArgString(e.arg), e.sender.isMaster};
            Notify([&](RoomListener& l) { l.OnRoomCall(call); });
            break;
        }
        case T::ObjectCreated: {
            const int id = e.object.viewId;
            if (announced_.count(id)) break;  // our own, told at its creation
            // Ownership follows the actor number. The id is then stored, so a repeated report of
            // the same object creates no second copy.
            const bool mine = e.object.ownerActor == client_.actorNumber();
            announced_.insert(id);
            Notify([&](RoomListener& l) {
                l.OnNetObjectCreated(static_cast<uint32_t>(id), e.object.templateName, mine);
            });
            break;
        }
        case T::State:
            Notify([&](RoomListener& l) {
                l.OnNetObjectState(static_cast<uint32_t>(e.viewId), e.data);
            });
            break;
        default:
            break;
    }
}

}  // namespace qv
