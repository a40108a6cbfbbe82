/*
 * Turns event types into fixed text that matches the enumerator names.
 */
#include "engine/net/NetTypes.h"

namespace qv::net {

// The result points to a string literal, so it stays valid for the whole run and the caller must
// not free it.
const char* NetEventName(NetEventType type) {
    // Having no default case lets compilers that check enum switches warn when a new event type
    // lacks its name here.
    switch (type) {
        case NetEventType::ConnectedToLobby:
            return "ConnectedToLobby";
        case NetEventType::ConnectFailed:
            return "ConnectFailed";
        case NetEventType::Disconnected:
            return "Disconnected";
        case NetEventType::RoomListUpdated:
            return "RoomListUpdated";
        case NetEventType::CreatedRoom:
            return "CreatedRoom";
        case NetEventType::JoinedRoom:
            return "JoinedRoom";
        case NetEventType::CreateRoomFailed:
            return "CreateRoomFailed";
        case NetEventType::JoinRoomFailed:
            return "JoinRoomFailed";
        case NetEventType::RandomJoinFailed:
            return "RandomJoinFailed";
        case NetEventType::LeftRoom:
            return "LeftRoom";
        case NetEventType::PlayerJoined:
            return "PlayerJoined";
        case NetEventType::OtherPlayerLeft:
            return "OtherPlayerLeft";
        case NetEventType::MasterChanged:
            return "MasterChanged";
        case NetEventType::RoomOpenChanged:
            return "RoomOpenChanged";
        case NetEventType::Call:
            return "Call";
        case NetEventType::ObjectCreated:
            return "ObjectCreated";
        case NetEventType::ObjectDestroyed:
            return "ObjectDestroyed";
        case NetEventType::State:
            return "State";
    }
    // Reached only by a value outside the listed enumerators, such as an integer cast to the type,
    // so callers get printable text instead of null.
    return "?";
}

}  // namespace qv::net
