// The race search as one operation of the room service: the oldest room waiting for
// players of the asked size gets the searcher, or the searcher's new room waits. The
// shared lobby decides (Presence::Match) for every relay and process at once, so two
// searches at the same moment meet instead of each making a room.
#include <cstdlib>

#include "server/rooms/Lobby.h"

namespace qv::rooms {

void Lobby::OnMatch(ClientId id, Client& c, const MatchRoom& m) {
    if (!c.room.empty() || c.creating) return Fail(id, RoomOp::Match, "Already in a room.");
    if (m.maxPlayers < 2 || m.maxPlayers > kMaxPlayersPerRoom)
        return Fail(id, RoomOp::Match, "A race room takes from 2 to 16 players.");
    Claim({id, NewRoomName(), m.maxPlayers, true, 0, true});
}

bool Lobby::Seated(const PendingCreate& p, const DirectoryRoom& seat) {
    Client& c = clients_[p.client];
    if (seat.address == address_) {
        auto it = rooms_.find(seat.name);
        if (it == rooms_.end() || !Joinable(it->second) || it->second.maxPlayers != p.maxPlayers)
            return false;
        Enter(p.client, c, it->second, false);
        return true;
    }
    const size_t colon = seat.address.rfind(':');
    if (colon == std::string::npos) return false;
    // The seat is held for this searcher: the relay that has the room lets it in.
    out_.Send(p.client, Encode(Redirect{seat.address.substr(0, colon),
                                        std::atoi(seat.address.c_str() + colon + 1), seat.name,
                                        RoomOp::Join}));
    return true;
}

}  // namespace qv::rooms
