// The race search as one operation of the room service: a room of the asked size that
// waits for players gets the searcher, here or (from the shared lobby's snapshot) on
// another relay or process; otherwise the searcher's new room waits. One relay thread
// decides for all its clients, so two searches on it never both make a room.
#include <cstdlib>

#include "server/rooms/Lobby.h"

namespace qv::rooms {

void Lobby::OnMatch(ClientId id, Client& c, const MatchRoom& m) {
    if (!c.room.empty() || c.creating) return Fail(id, RoomOp::Match, "Already in a room.");
    if (m.maxPlayers < 2 || m.maxPlayers > kMaxPlayersPerRoom)
        return Fail(id, RoomOp::Match, "A race room takes from 2 to 16 players.");
    for (auto& [name, r] : rooms_)
        if (Joinable(r) && r.maxPlayers == m.maxPlayers) return Enter(id, c, r, false);
    std::optional<Redirect> to;
    presence_.ForEachOpen(relay_, [&](const DirectoryRoom& d) {
        const size_t colon = d.address.rfind(':');
        if (colon == std::string::npos || d.maxPlayers != m.maxPlayers) return true;
        // A plain join there: if the seat went meanwhile, the search simply asks again.
        to = Redirect{d.address.substr(0, colon), std::atoi(d.address.c_str() + colon + 1), d.name,
                      RoomOp::Join};
        return false;
    });
    if (to) return out_.Send(id, Encode(*to));
    Claim({id, NewRoomName(), m.maxPlayers, true, 0});
}

}  // namespace qv::rooms
