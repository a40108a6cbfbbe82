#pragma once
// The lobby that the relay threads of a process, and several processes, share: which
// relay holds which room, so a room list and a random join see every room and a client
// can be sent to the relay that holds its room. Every call is quick and never waits for
// Redis: what needs Redis is answered later (Answers) or served from the last snapshot.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qv::rooms {

struct DirectoryRoom {
    std::string name;
    std::string address;  // "HOST:PORT" of the relay that holds it
    int players = 0;
    int maxPlayers = 0;
    bool open = true;
};

// Matched: a search took a seat in `room` instead of claiming the name.
enum class ClaimAnswer { Granted, Taken, Busy, Matched };

struct ClaimResult {
    uint64_t ticket = 0;
    std::string name;
    ClaimAnswer answer = ClaimAnswer::Busy;
    DirectoryRoom room;  // Matched only
};

class Presence {
public:
    virtual ~Presence() = default;
    // A relay joins the lobby under its address; the index names it in the calls below.
    virtual int Register(const std::string& address) = 0;
    // Asks for a room name across every relay and process; the answer comes from Answers.
    virtual void ClaimName(int relay, uint64_t ticket, const std::string& name) = 0;
    virtual std::vector<ClaimResult> Answers(int relay) = 0;
    // A race search, one atomic step across every relay and process: a seat in the oldest
    // queued room of this size (Matched), or else `newRoom` claimed (Granted) with its
    // other seats queued. Answered through Answers like a claim.
    virtual void Match(int relay, uint64_t ticket, const std::string& newRoom, int maxPlayers) = 0;
    // A relay's view of one of its rooms (after a granted claim), and its end. A room
    // that closes, fills or ends leaves the search queue for good.
    virtual void Publish(const DirectoryRoom& room) = 0;
    virtual void Remove(const std::string& name) = 0;
    // Joinable rooms of other relays and live processes until `visit` returns false.
    virtual void ForEachOpen(int relay, const std::function<bool(const DirectoryRoom&)>& visit) = 0;
    // A live room of another relay or process.
    virtual std::optional<DirectoryRoom> Find(int relay, const std::string& name) = 0;
    // False while the shared lobby cannot be reached.
    virtual bool Healthy() const { return true; }
};

// The lobby of one process; with `redisUrl` ("redis://HOST:PORT") it is shared with the
// other processes through Redis, worked by a thread of its own. Null with an error text
// when the URL is bad or Redis cannot be reached at start.
std::unique_ptr<Presence> MakePresence(const std::string& redisUrl, std::string& error);

}  // namespace qv::rooms
