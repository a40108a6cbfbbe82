#pragma once
// The race's link over the engine's room client: our room server's lobby,
// rooms, calls (on the room controller's fixed view 1) and picture objects.
#include <set>
#include <string>

#include "engine/net/RoomClient.h"
#include "game/race/RoomLink.h"

namespace qv {

class RoomClientLink : public RoomLink {
public:
    static constexpr int kRoomView = 1;  // the room controller's scene view

    RoomClientLink(std::string host, int port);
    // "HOST:PORT"; false when it is not one.
    static bool SplitAddress(const std::string& address, std::string& host, int& port);

    bool Connect(const std::string& gameVersion) override;
    void Disconnect() override { client_.Disconnect(); }
    bool connected() const override { return client_.connected(); }
    bool insideLobby() const override { return client_.insideLobby(); }
    std::vector<RoomInfo> roomList() const override;
    bool JoinRandomRoom() override { return client_.JoinRandomRoom(); }
    bool MatchRoom(int maxPlayers) override { return client_.MatchRoom(maxPlayers); }
    bool CreateRoom(const std::string& name, int maxPlayers) override {
        return client_.CreateRoom(name, maxPlayers);
    }
    bool JoinRoom(const std::string& name) override { return client_.JoinRoom(name); }
    bool LeaveRoom() override { return client_.LeaveRoom(); }
    bool inRoom() const override { return client_.inRoom(); }
    bool isMaster() const override { return client_.isMasterClient(); }
    int playerCount() const override { return client_.playerCount(); }
    std::string roomName() const override { return client_.roomName(); }
    void CloseRoom() override { client_.SetRoomOpen(false); }
    void Call(const std::string& method, RoomTarget target, const std::string& arg) override;
    uint32_t CreateNetObject(const std::string& templateName) override;
    void SendNetObjectState(uint32_t id, const std::string& bytes) override {
        client_.SendState(static_cast<int>(id), bytes);
    }
    int pingMs() const override { return client_.ping(); }
    std::string lastError() const override { return client_.lastError(); }
    void Poll() override;

private:
    void Dispatch(const net::NetEvent& e);

    net::RoomClient client_;
    std::string host_;
    int port_ = 0;
    std::set<int> announced_;  // own objects already told to the listeners
};

}  // namespace qv
