// The race search as one operation of the room service: the oldest room waiting for
// players of the asked size gets the searcher, or the searcher's new room waits. With a
// shared lobby the choice is one atomic step in Redis, so two searches on any processes
// at the same moment meet instead of each making a room.
#include <algorithm>
#include <cstdlib>

#include "server/rooms/Lobby.h"

namespace qv::rooms {

void Lobby::OnMatch(ClientId id, Client& c, const MatchRoom& m) {
    if (!c.room.empty()) return Fail(id, RoomOp::Match, "Already in a room.");
    if (m.maxPlayers < 2 || m.maxPlayers > kMaxPlayersPerRoom)
        return Fail(id, RoomOp::Match, "A race room takes from 2 to 16 players.");
    // A seat taken whose room has gone meanwhile is skipped; each try removes one.
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::optional<DirectoryRoom> seat;
        std::string mine;
        if (presence_ && presence_->Healthy()) {
            mine = NewRoomName();
            if (!presence_->ClaimName(mine)) continue;
            seat = presence_->Match(mine, m.maxPlayers);
            if (!seat || seat->name != mine) presence_->Remove(mine);  // not needed after all
        }
        if (!seat) {
            // Alone, or the shared lobby out of reach: this process's own queue.
            while (!localSeats_.empty() && !seat) {
                auto it = rooms_.find(localSeats_.front());
                localSeats_.pop_front();
                if (it != rooms_.end() && Joinable(it->second) &&
                    it->second.maxPlayers == m.maxPlayers)
                    seat = DirectoryRoom{it->first, address_, 1, m.maxPlayers, true};
            }
            if (!seat) {
                mine = NewRoomName();
                if (presence_ && !presence_->ClaimName(mine)) mine.clear();
                if (mine.empty()) continue;
                for (int i = 1; i < m.maxPlayers; ++i) localSeats_.push_back(mine);
                seat = DirectoryRoom{mine, address_, 1, m.maxPlayers, true};
            }
        }
        if (seat->name == mine && seat->address == address_) {
            Room& r = rooms_[mine];
            r.name = mine;
            r.maxPlayers = m.maxPlayers;
            r.queued = true;
            return Enter(id, c, r, true);
        }
        if (seat->address == address_) {
            auto it = rooms_.find(seat->name);
            if (it == rooms_.end() || !Joinable(it->second)) continue;
            return Enter(id, c, it->second, false);
        }
        const size_t colon = seat->address.rfind(':');
        if (colon == std::string::npos) continue;
        Redirect go{seat->address.substr(0, colon), std::atoi(seat->address.c_str() + colon + 1),
                    seat->name, RoomOp::Join};
        return out_.Send(id, Encode(go));
    }
    Fail(id, RoomOp::Match, "No room could be found or made; please try again.");
}

void Lobby::Unqueue(Room& r) {
    if (!r.queued) return;
    r.queued = false;
    std::erase(localSeats_, r.name);
    if (presence_) presence_->Unmatch(r.name, r.maxPlayers);
}

}  // namespace qv::rooms
