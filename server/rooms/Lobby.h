#pragma once
// The rooms of one process and the clients in them: every message a client sends is
// checked here and answered or forwarded within the sender's room only. Transport-free,
// so the room server drives it from its ENet loop.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/protocol/RoomProtocol.h"
#include "server/rooms/Presence.h"
#include "server/rooms/RoomServer.h"
#include "server/rooms/TokenBucket.h"

namespace qv::rooms {

using ClientId = uint32_t;

class Outbox {
public:
    virtual ~Outbox() = default;
    // Reliable and in order, or (state) on the state channel where a newer update may
    // overtake a lost one.
    virtual void Send(ClientId to, const std::string& packet, bool state = false) = 0;
    // Tells the client why and disconnects it.
    virtual void Drop(ClientId client, const std::string& reason) = 0;
    // The same for a client that never greeted: its slot is freed at once.
    virtual void Cut(ClientId client, const std::string& reason) { Drop(client, reason); }
};

class Lobby {
public:
    // `presence` is the lobby shared with the other relays, this one registered as `relay`.
    Lobby(const RoomServerConfig& config, std::string address, Presence& presence, int relay,
          Outbox& out);

    void Connected(ClientId id, double now);
    void Disconnected(ClientId id);
    void Received(ClientId id, std::string_view packet, double now);
    // Answers of the shared lobby and the greeting deadline; called often.
    void Tick(double now);
    size_t clientCount() const { return clients_.size(); }
    size_t roomCount() const { return rooms_.size(); }

private:
    struct Client {
        bool hello = false;
        bool dropped = false;
        std::string name;
        std::string room;       // empty: in the lobby
        uint64_t creating = 0;  // the claim of a room name it waits for
        int actor = 0;
        TokenBucket messages, bytes;
    };
    struct Member {
        int actor = 0;
        ClientId client = 0;
    };
    struct Room {
        std::string name;
        int maxPlayers = 2;
        bool open = true;
        int nextActor = 1;
        int master = 0;
        std::vector<Member> members;  // join order
        std::map<int, ObjectInfo> objects;
    };

    struct PendingCreate {
        ClientId client = 0;
        std::string name;
        int maxPlayers = 2;
        bool picked = false;  // named by the server: another name may be tried
        int tries = 0;
        bool match = false;  // a race search: a seat in a queued room may answer it
    };

    void Handle(ClientId id, Client& c, std::string_view packet);
    void Claim(PendingCreate p);
    void Claimed(const ClaimResult& r);
    void OnHello(ClientId id, Client& c, const Hello& m);
    void OnCreate(ClientId id, Client& c, const CreateRoom& m);
    void OnJoin(ClientId id, Client& c, const std::string& name, RoomOp op);
    void OnRandom(ClientId id, Client& c);
    void OnMatch(ClientId id, Client& c, const MatchRoom& m);
    // A search's seat in a queued room: entered here or sent on; false if it went meanwhile.
    bool Seated(const PendingCreate& p, const DirectoryRoom& seat);
    void OnList(ClientId id);
    void OnCall(Client& c, Room& r, const Call& m);
    void OnCreateObject(ClientId id, Client& c, Room& r, CreateObject& m);
    void OnDestroyObject(Client& c, Room& r, int viewId);
    void OnState(Client& c, Room& r, State& m);
    void Enter(ClientId id, Client& c, Room& r, bool created);
    void Leave(ClientId id, Client& c);
    void Fail(ClientId id, RoomOp op, const std::string& reason);
    void Drop(ClientId id, Client& c, const std::string& reason);
    void Publish(const Room& r);
    void Broadcast(const Room& r, const std::string& packet, int exceptActor, bool state = false);
    Room* RoomOf(const Client& c);
    bool Joinable(const Room& r) const;
    std::string NewRoomName();

    RoomServerConfig config_;
    std::string address_;
    Presence& presence_;
    int relay_;
    Outbox& out_;
    std::unordered_map<ClientId, Client> clients_;
    std::map<std::string, Room> rooms_;
    std::unordered_map<uint64_t, PendingCreate> creates_;
    uint64_t nextTicket_ = 1;
    std::deque<std::pair<double, ClientId>> greetings_;  // deadline, client; in order
    uint64_t roomCounter_ = 0;
};

}  // namespace qv::rooms
