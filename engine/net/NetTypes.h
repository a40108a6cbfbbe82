#pragma once
// What the game sees of the room service: players, rooms, call senders and the events
// that the client hands over on the main thread, in the order they arrived.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Methods.h"

namespace qv::net {

// Who a call goes to. All runs the sender's own copy at once and sends it to the others.
enum class CallTarget { Others = 0, MasterClient = 1, All = 2 };

struct NetPlayer {
    int actorNumber = 0;
    std::string name;
    bool isMaster = false;
    bool isLocal = false;
};

struct NetRoomInfo {
    std::string name;
    int playerCount = 0;
    int maxPlayers = 0;
};

// Set by the server, so a receiver can refuse a master's call that the master did not make.
struct CallSender {
    int actorNumber = 0;
    bool isMaster = false;
};

struct NetObjectInfo {
    int viewId = 0;
    int ownerActor = 0;
    std::string templateName;
    Vector3 position;
    Quaternion rotation;
    int group = 0;
};

enum class NetEventType {
    ConnectedToLobby,  // connected, version accepted, in the lobby
    ConnectFailed,     // text: why (no answer, version refused, ...)
    Disconnected,      // text: why; also after ConnectFailed never
    RoomListUpdated,
    CreatedRoom,  // this client created the room; JoinedRoom follows
    JoinedRoom,
    CreateRoomFailed,  // text: why
    JoinRoomFailed,    // text: why
    RandomJoinFailed,  // no open room anywhere
    LeftRoom,
    PlayerJoined,     // player: the newcomer
    OtherPlayerLeft,  // player: who left
    MasterChanged,    // player: the new master
    RoomOpenChanged,
    Call,             // viewId, method, arg, sender
    ObjectCreated,    // object
    ObjectDestroyed,  // object.viewId
    State,            // viewId, data, sender.actorNumber
};

struct NetEvent {
    NetEventType type = NetEventType::ConnectedToLobby;
    std::string text;
    NetPlayer player;
    int viewId = 0;
    std::string method;
    MethodArg arg;
    CallSender sender;
    NetObjectInfo object;
    std::string data;
};

const char* NetEventName(NetEventType type);

}  // namespace qv::net
