/*
 * Plays the room service from plain public fields: a test sets the connection, room and role, and
 * reads back the requests made. Creating or joining a room only records the request, so the test
 * must set room and master and queue the matching events itself. Two kinds of event skip the queue
 * and reach the listeners inside the call that causes them: a room call sent to all, and the
 * creation of this client's own net object.
 */
#pragma once
// A room service the test scripts: it records what the game sends and
// delivers the events the test queues, on the next Poll as the real one does.
#include <functional>
#include <string>
#include <vector>

#include "game/race/RoomLink.h"

namespace qv {

class ScriptedRoomLink : public RoomLink {
public:
    struct Sent {
        std::string method;
        RoomTarget target;
        std::string arg;
    };
    std::vector<Sent> sent;
    std::vector<std::string> created;  // template names of objects this client made
    bool isConnected = true, lobby = true, room = false, master = false, closed = false;
    int players = 1, ping = 50;
    std::string name = "Room7";
    std::vector<RoomInfo> rooms;
    int randomJoins = 0, creates = 0, leaves = 0;
    bool refuse = false;  // requests cannot be sent

    bool Connect(const std::string&) override { return isConnected = true; }
    void Disconnect() override { isConnected = false; }
    bool connected() const override { return isConnected; }
    bool insideLobby() const override { return isConnected && lobby; }
    std::vector<RoomInfo> roomList() const override { return rooms; }
    // A refused request is not counted. Otherwise the raised counter is nonzero, which makes the
    // result true.
    bool JoinRandomRoom() override { return !refuse && ++randomJoins; }
    bool CreateRoom(const std::string& n, int) override {
        if (refuse) return false;
        ++creates;
        // An empty name keeps the current one, such as the default "Room7".
        if (!n.empty()) name = n;
        return true;
    }
    bool JoinRoom(const std::string& n) override {
        if (refuse) return false;
        name = n;
        return true;
    }
    bool LeaveRoom() override {
        ++leaves;
        // The room is gone at once, but listeners hear of it only at the next Poll.
        room = false;
        Queue([](RoomListener& l) { l.OnLeftRoom(); });
        return true;
    }
    bool inRoom() const override { return room; }
    bool isMaster() const override { return room && master; }
    int playerCount() const override { return room ? players : 0; }
    std::string roomName() const override { return name; }
    void CloseRoom() override { closed = true; }
    void Call(const std::string& method, RoomTarget target, const std::string& arg) override {
        // Calls made outside a room vanish without a record, so WasSent stays false for them.
        if (!room) return;
        sent.push_back({method, target, arg});
        // Only a call to all comes back to this client, marked with its own master flag; other
        // targets are just recorded.
        if (target == RoomTarget::all) {
            RoomCall call{method, arg, master};
            Notify([&](RoomListener& l) { l.OnRoomCall(call); });
        }
    }
    uint32_t CreateNetObject(const std::string& templateName) override {
        // Ids start at 1, so 0 can mean that no object was made.
        if (!room) return 0;
        created.push_back(templateName);
        const uint32_t id = nextId_++;
        // Listeners learn the id before the caller gets it back.
        Notify([&](RoomListener& l) { l.OnNetObjectCreated(id, templateName, true); });
        return id;
    }
    void SendNetObjectState(uint32_t id, const std::string& bytes) override {
        states.push_back({id, bytes});
    }
    int pingMs() const override { return ping; }
    void Poll() override {
        std::vector<std::function<void(RoomListener&)>> due;
        // Swapping empties the queue before delivery. An event queued by a listener, for example
        // through LeaveRoom, waits for the next Poll and cannot disturb the loop below.
        due.swap(queue_);
        for (auto& e : due) Notify(e);
    }

    // --- what the other device and the service do ---
    void Queue(std::function<void(RoomListener&)> e) { queue_.push_back(std::move(e)); }
    void Arrive(const std::string& method, const std::string& arg = {}, bool fromMaster = true) {
        // Captured by value, since the arguments are gone by the time Poll runs this.
        Queue([=](RoomListener& l) { l.OnRoomCall({method, arg, fromMaster}); });
    }
    uint32_t RemoteObject(const std::string& templateName) {
        // Remote and own objects draw from one counter, so their ids never clash.
        const uint32_t id = nextId_++;
        Queue([=](RoomListener& l) { l.OnNetObjectCreated(id, templateName, false); });
        return id;
    }
    bool WasSent(const std::string& method) const {
        for (const Sent& s : sent)
            if (s.method == method) return true;
        return false;
    }
    std::vector<std::pair<uint32_t, std::string>> states;

private:
    std::vector<std::function<void(RoomListener&)>> queue_;
    uint32_t nextId_ = 1;
};

}  // namespace qv
