#pragma once
// The room service's events, delivered on the main thread to every active component that
// also derives from RoomListener, in arrival order, at the start of a frame.
#include <string>

#include "engine/net/NetTypes.h"

namespace qv::net {

class RoomListener {
public:
    virtual ~RoomListener() = default;
    virtual void OnConnectedToLobby() {}
    virtual void OnConnectFailed(const std::string& /*reason*/) {}
    virtual void OnDisconnected(const std::string& /*reason*/) {}
    virtual void OnRoomListUpdated() {}
    virtual void OnCreatedRoom() {}
    virtual void OnJoinedRoom() {}
    virtual void OnCreateRoomFailed(const std::string& /*reason*/) {}
    virtual void OnJoinRoomFailed(const std::string& /*reason*/) {}
    virtual void OnRandomJoinFailed() {}
    virtual void OnLeftRoom() {}
    virtual void OnPlayerJoined(const NetPlayer&) {}
    virtual void OnOtherPlayerLeft(const NetPlayer&) {}
    virtual void OnMasterChanged(const NetPlayer&) {}
};

}  // namespace qv::net
