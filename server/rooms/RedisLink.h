#pragma once
// The shared lobby's Redis commands. One hash holds every room of every process
// (name -> "address\tplayers\tmax\topen"); each relay address has a lease key that
// expires soon after its process dies, so the rooms of a dead process drop out. Claims
// and updates go through one script, so a name live anywhere is never taken. Blocking
// calls with a short timeout: only the lobby's own thread uses a link.
#include <string>
#include <vector>

#include "server/rooms/Presence.h"

struct redisContext;

namespace qv::rooms {

struct RoomWrite {
    std::string name;
    std::string holder;  // the relay address that holds the room
    std::string value;   // empty: release the name
};

class RedisLink {
public:
    RedisLink(std::string host, int port, int timeoutMs);
    ~RedisLink();
    RedisLink(const RedisLink&) = delete;
    RedisLink& operator=(const RedisLink&) = delete;

    bool Connect(std::string& error);
    bool ok() const;
    // Claims, updates and releases; per write 1 done, 0 refused
    // (the name is held by another live relay). False when the link is lost.
    bool Write(const std::vector<RoomWrite>& writes, std::vector<int>& results);
    // Renews the leases of these addresses, then reads the live rooms held by others.
    // `dead` gets names whose holder's lease is gone (for Sweep).
    bool Refresh(const std::vector<std::string>& mine, int leaseMs,
                 std::vector<DirectoryRoom>& others, std::vector<std::string>& dead);
    // The race search's step, atomic in Redis: pops the oldest seat of a live holder from
    // the seat list of this size into `seat` ("room\taddress"), or else claims `write`
    // and queues its maxPlayers - 1 seats. `result`: 2 a seat, 1 claimed, 0 name taken.
    bool Match(const RoomWrite& write, int maxPlayers, int& result, std::string& seat);
    // Takes every queued seat of the room off its seat list.
    bool Unmatch(const std::string& name, const std::string& holder, int maxPlayers);
    // Drops entries whose holder is still gone.
    bool Sweep(const std::vector<std::string>& names);
    // Ends these leases and releases these rooms at once (a clean stop).
    void Leave(const std::vector<std::string>& addresses, const std::vector<std::string>& names);

    static std::string Value(const DirectoryRoom& room);
    static bool Parse(const std::string& name, const std::string& value, DirectoryRoom& room);

private:
    void Lost();

    std::string host_;
    int port_;
    int timeoutMs_;
    redisContext* ctx_ = nullptr;
};

}  // namespace qv::rooms
