#pragma once
// What the race needs of the room service, as the game sees it: connect with a
// version text, the lobby and its room list, create/join/leave rooms, the
// master, calls by name tagged with their sender, objects created over the
// network with a state stream, ping, and the connection events. One link
// serves the process; the room service's client plugs in behind it, tests put
// a scripted one in its place. Events reach listeners on the main thread,
// from Poll().
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv {

enum class RoomTarget { others, master, all };

struct RoomInfo {
    std::string name;
    int playerCount = 0;
    int maxPlayers = 0;
    bool open = true;
};

// A call by name as it arrives; fromMaster is the service's tag of the sender.
struct RoomCall {
    std::string method;
    std::string arg;  // text or bytes
    bool fromMaster = false;
};

class RoomListener {
public:
    virtual ~RoomListener() = default;
    virtual void OnCreatedRoom() {}
    virtual void OnJoinedRoom() {}
    virtual void OnLeftRoom() {}
    virtual void OnOtherPlayerLeft() {}
    virtual void OnDisconnected() {}
    virtual void OnRandomJoinFailed() {}
    virtual void OnJoinRoomFailed() {}
    virtual void OnCreateRoomFailed() {}
    virtual void OnRoomCall(const RoomCall&) {}
    // An object made over the network (by this client when mine).
    virtual void OnNetObjectCreated(uint32_t /*id*/, const std::string& /*templateName*/,
                                    bool /*mine*/) {}
    virtual void OnNetObjectState(uint32_t /*id*/, const std::string& /*bytes*/) {}
};

class RoomLink {
public:
    virtual ~RoomLink() = default;

    virtual bool Connect(const std::string& gameVersion) = 0;
    virtual void Disconnect() = 0;
    virtual bool connected() const = 0;
    virtual bool insideLobby() const = 0;
    virtual std::vector<RoomInfo> roomList() const = 0;

    // Each returns false when the request cannot even be sent.
    virtual bool JoinRandomRoom() = 0;
    // The race search: joins the oldest waiting room of this size or makes one, in one
    // step of the service, so two searches at the same moment meet. A service without
    // such a step does the random join (whose failure then makes the room).
    virtual bool MatchRoom(int /*maxPlayers*/) { return JoinRandomRoom(); }
    virtual bool CreateRoom(const std::string& name,
                            int maxPlayers) = 0;  // "" lets the service name it
    virtual bool JoinRoom(const std::string& name) = 0;
    virtual bool LeaveRoom() = 0;

    virtual bool inRoom() const = 0;
    virtual bool isMaster() const = 0;
    virtual int playerCount() const = 0;
    virtual std::string roomName() const = 0;
    virtual void CloseRoom() = 0;  // no newcomers from now on

    // Dropped by the service when not in a room. RoomTarget::all also runs the
    // call here at once, through the listeners.
    virtual void Call(const std::string& method, RoomTarget target,
                      const std::string& arg = {}) = 0;
    // 0 when it cannot be made. Listeners hear of the new object (mine) before it returns.
    virtual uint32_t CreateNetObject(const std::string& templateName) = 0;
    virtual void SendNetObjectState(uint32_t id, const std::string& bytes) = 0;
    virtual int pingMs() const = 0;
    // Why the last connection failed or ended, in the service's words; empty when unknown.
    virtual std::string lastError() const { return {}; }

    // Delivers what arrived since the last poll.
    virtual void Poll() = 0;

    void AddListener(RoomListener* l);
    void RemoveListener(RoomListener* l);

    // The process's link, or none (races then do nothing).
    static RoomLink* Shared();
    static void SetShared(std::shared_ptr<RoomLink> link);

protected:
    // Each listener in turn; one added or removed meanwhile is honoured.
    template <class F>
    void Notify(F&& f) {
        std::vector<RoomListener*> copy = listeners_;
        for (RoomListener* l : copy)
            if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) f(*l);
    }

private:
    std::vector<RoomListener*> listeners_;
};

}  // namespace qv
