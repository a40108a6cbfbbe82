#pragma once
// The game's client of the room service. Commands may be given any time; what they lead
// to comes back as events from Poll(), which also updates the room view below, so the
// view always matches the events handed out so far. Poll() belongs to one thread (the
// main thread in the game); the transport runs on a worker of its own, or on the caller's
// Service() calls when many clients share one thread (the load generator).
#include <memory>
#include <string>
#include <vector>

#include "engine/net/NetTypes.h"

namespace qv::net {

struct RoomClientSettings {
    bool ownThread = true;
    int connectTimeoutMs = 5000;
    int timeoutMs = 3500;           // a silent server counts as gone after this
    int roomListIntervalMs = 2000;  // refresh of roomList() while in the lobby; 0: on request
    std::string localAddress;       // the IP to send from; empty: any (load tests pick one)
    int answerTimeoutMs = 5000;     // a join or a leave unanswered after this ends the link
};

enum class ClientState { Disconnected, Connecting, InLobby, Joining, InRoom, Leaving };

class RoomClient {
public:
    explicit RoomClient(RoomClientSettings settings = {});
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    // Starts connecting; false (and a ConnectFailed event) when the address is unusable.
    bool Connect(const std::string& host, int port, const std::string& version,
                 const std::string& playerName);
    void Disconnect();

    // Each is false when refused at once (not in the lobby, not in a room, too long ...);
    // otherwise the answer comes as an event.
    bool CreateRoom(const std::string& name, int maxPlayers);  // empty name: server picks
    bool JoinRoom(const std::string& name);
    bool JoinRandomRoom();
    // The race search in one step on the server: the oldest room of this size that waits
    // for players, or a new one that waits (CreatedRoom then comes before JoinedRoom).
    // A refusal comes as JoinRoomFailed.
    bool MatchRoom(int maxPlayers);
    bool LeaveRoom();
    bool SetRoomOpen(bool open);  // master only
    bool RequestRoomList();
    // A call to the object with this view number on the other devices. Calls to All are
    // also handed out locally as the next event of Poll(), tagged with this client.
    bool Call(int viewId, const std::string& method, CallTarget target, const MethodArg& arg = {});
    // A network object from a named template, owned by this client; its view number, or 0.
    int CreateObject(const std::string& templateName, const Vector3& position,
                     const Quaternion& rotation, int group = 0);
    bool DestroyObject(int viewId);  // own objects only
    // One state update of an own object to the others in the room.
    bool SendState(int viewId, const std::string& data);

    // Events since the last Poll, in arrival order.
    std::vector<NetEvent> Poll();
    // Runs the transport for up to timeoutMs; only for clients without their own thread.
    void Service(int timeoutMs);

    // --- the view as of the last Poll ---
    ClientState state() const;
    bool connected() const;  // in the lobby or in a room
    bool insideLobby() const;
    bool inRoom() const;
    bool isMasterClient() const;
    int actorNumber() const;
    const std::string& roomName() const;
    int playerCount() const;
    int maxPlayers() const;
    bool roomOpen() const;
    const std::vector<NetPlayer>& players() const;  // join order
    const std::vector<NetRoomInfo>& roomList() const;
    const std::string& lastError() const;
    // Round-trip time to the server in milliseconds (0 when not connected).
    int ping() const;
    // The UDP socket (-1 when none), for a caller that waits on many clients' sockets.
    int socketHandle() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv::net
