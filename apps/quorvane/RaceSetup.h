#pragma once
// The game's side of races: the room server (the one named by --rooms, else our
// own on a free loopback port, as for the score server), the game's link to it,
// and the opponent of our own that the find box offers to a player alone: a
// second game process that renders in a hidden window and races.
#include <sys/types.h>
#include <string>

#include "server/rooms/RoomServer.h"

namespace qv {

struct Options;

class RaceSetup {
public:
    ~RaceSetup() { Stop(); }
    // Error text, empty once the link is in place.
    std::string Start(const Options& opt, const std::string& dataDir);
    // Ends the bot process (ours, by its id) and the room server.
    void Stop();
    std::string address() const { return address_; }

private:
    bool LaunchBot();

    rooms::RoomServer server_;
    std::string address_;
    std::string botDir_;
    pid_t bot_ = -1;
};

}  // namespace qv
