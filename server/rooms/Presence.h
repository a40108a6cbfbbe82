#pragma once
// The lobby that several room-server processes share: which process holds which room, so
// a room list and a random join see every room and a client can be sent to its process.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qv::rooms {

struct DirectoryRoom {
    std::string name;
    std::string address;  // "HOST:PORT" of the process that holds it
    int players = 0;
    int maxPlayers = 0;
    bool open = true;
};

class Presence {
public:
    virtual ~Presence() = default;
    // Reserves a room name across all processes; false when another live process holds it.
    virtual bool ClaimName(const std::string& name) = 0;
    // This process's view of one of its rooms, published at the next Tick.
    virtual void Publish(const DirectoryRoom& room) = 0;
    virtual void Remove(const std::string& name) = 0;
    // Rooms held by other live processes, as of the last Tick.
    virtual const std::vector<DirectoryRoom>& OtherRooms() const = 0;
    virtual std::optional<DirectoryRoom> Find(const std::string& name) = 0;
    // Sends what changed, refreshes this process's heartbeat and the other rooms.
    virtual void Tick() = 0;
    // The atomic step of a race search, across every process: takes a seat in the oldest
    // waiting room of this size and returns that room, or (none there) queues the free
    // seats of newRoom, a name this process has claimed, and returns it with its own
    // address. Null when the shared lobby cannot be reached.
    virtual std::optional<DirectoryRoom> Match(const std::string& /*newRoom*/, int /*maxPlayers*/) {
        return std::nullopt;
    }
    // Takes a room's seats off the search queue (it closed or emptied).
    virtual void Unmatch(const std::string& /*name*/, int /*maxPlayers*/) {}
    // False while the shared lobby cannot be reached (until a later Tick reconnects).
    virtual bool Healthy() const { return true; }
};

// "redis://HOST:PORT"; null with an error text when Redis cannot be reached.
std::unique_ptr<Presence> ConnectRedisPresence(const std::string& url, const std::string& address,
                                               std::string& error);

}  // namespace qv::rooms
