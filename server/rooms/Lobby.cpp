#include "server/rooms/Lobby.h"

#include <algorithm>
#include <random>

namespace qv::rooms {

Lobby::Lobby(const RoomServerConfig& config, std::string address, Presence* presence, Outbox& out)
    : config_(config), address_(std::move(address)), presence_(presence), out_(out) {
    // Room names made by the server differ between processes and restarts.
    roomCounter_ = std::random_device{}() & 0xffffff;
}

void Lobby::Connected(ClientId id, double now) {
    Client& c = clients_[id];
    c.messages = TokenBucket(config_.messagesPerSecond, now);
    c.bytes = TokenBucket(config_.bytesPerSecond, now);
}

void Lobby::Disconnected(ClientId id) {
    auto it = clients_.find(id);
    if (it == clients_.end()) return;
    Leave(id, it->second);
    clients_.erase(it);
}

void Lobby::Received(ClientId id, std::string_view packet, double now) {
    auto it = clients_.find(id);
    if (it == clients_.end() || it->second.dropped) return;
    Client& c = it->second;
    if (packet.size() > kMaxPacketBytes)
        return Drop(id, c, "Message too large: disconnected by the room server.");
    if (!c.messages.Take(1, now) || !c.bytes.Take(static_cast<double>(packet.size()), now))
        return Drop(id, c, "Too many messages: disconnected by the room server.");
    Handle(id, c, packet);
}

void Lobby::Handle(ClientId id, Client& c, std::string_view packet) {
    const char* bad = "Malformed message: disconnected by the room server.";
    Kind kind = KindOf(packet);
    if (!c.hello) {
        Hello m;
        if (!Decode(packet, m)) return Drop(id, c, bad);
        return OnHello(id, c, m);
    }
    switch (kind) {
        case Kind::ListRooms: {
            ListRooms m;
            if (!Decode(packet, m)) return Drop(id, c, bad);
            return OnList(id);
        }
        case Kind::CreateRoom: {
            CreateRoom m;
            if (!Decode(packet, m)) return Drop(id, c, bad);
            return OnCreate(id, c, m);
        }
        case Kind::JoinRoom: {
            JoinRoom m;
            if (!Decode(packet, m)) return Drop(id, c, bad);
            return OnJoin(id, c, m.name, m.asRandom ? RoomOp::Random : RoomOp::Join);
        }
        case Kind::JoinRandom: {
            JoinRandom m;
            if (!Decode(packet, m)) return Drop(id, c, bad);
            return OnRandom(id, c);
        }
        case Kind::MatchRoom: {
            MatchRoom m;
            if (!Decode(packet, m)) return Drop(id, c, bad);
            return OnMatch(id, c, m);
        }
        case Kind::LeaveRoom: {
            LeaveRoom m;
            if (!Decode(packet, m)) return Drop(id, c, bad);
            if (c.room.empty()) return;
            Leave(id, c);
            return out_.Send(id, Encode(LeftRoom{}));
        }
        default:
            break;
    }
    // The rest only make sense inside a room; late ones after a leave are dropped quietly.
    Room* r = RoomOf(c);
    switch (kind) {
        case Kind::SetRoomOpen: {
            SetRoomOpen m;
            if (!Decode(packet, m)) return Drop(id, c, bad);
            if (!r || r->master != c.actor || r->open == m.open) return;
            r->open = m.open;
            if (!r->open) Unqueue(*r);
            Broadcast(*r, Encode(RoomOpenChanged{m.open}), 0);
            return Publish(*r);
        }
        case Kind::Call: {
            Call m;
            if (!Decode(packet, m)) return Drop(id, c, bad);
            if (r) OnCall(c, *r, m);
            return;
        }
        case Kind::CreateObject: {
            CreateObject m;
            if (!Decode(packet, m)) return Drop(id, c, bad);
            if (r) OnCreateObject(id, c, *r, m);
            return;
        }
        case Kind::DestroyObject: {
            DestroyObject m;
            if (!Decode(packet, m)) return Drop(id, c, bad);
            if (r) OnDestroyObject(c, *r, m.viewId);
            return;
        }
        case Kind::State: {
            State m;
            if (!Decode(packet, m)) return Drop(id, c, bad);
            if (r) OnState(c, *r, m);
            return;
        }
        default:
            return Drop(id, c, bad);
    }
}

void Lobby::OnHello(ClientId id, Client& c, const Hello& m) {
    if (m.version != config_.version) {
        std::string shown;
        if (!CleanName(m.version, kMaxVersionBytes, shown)) shown = "unknown";
        return Drop(id, c,
                    "Game version " + shown + " is not supported by this room server (it needs " +
                        config_.version + "). Please update the game.");
    }
    if (!CleanName(m.playerName, kMaxPlayerNameBytes, c.name))
        return Drop(id, c, "The player name must be valid UTF-8 of at most 32 bytes.");
    c.hello = true;
    out_.Send(id, Encode(Welcome{address_}));
}

void Lobby::OnList(ClientId id) {
    RoomList list;
    for (auto& [name, r] : rooms_) {
        if (list.rooms.size() >= static_cast<size_t>(kMaxRoomsListed)) break;
        if (Joinable(r))
            list.rooms.push_back({name, static_cast<int32_t>(r.members.size()), r.maxPlayers});
    }
    if (presence_) {
        for (const DirectoryRoom& d : presence_->OtherRooms()) {
            if (list.rooms.size() >= static_cast<size_t>(kMaxRoomsListed)) break;
            if (d.open && d.players < d.maxPlayers)
                list.rooms.push_back({d.name, d.players, d.maxPlayers});
        }
    }
    out_.Send(id, Encode(list));
}

void Lobby::OnCreate(ClientId id, Client& c, const CreateRoom& m) {
    if (!c.room.empty()) return Fail(id, RoomOp::Create, "Already in a room.");
    std::string name;
    if (!CleanName(m.name, kMaxRoomNameBytes, name))
        return Fail(id, RoomOp::Create, "The room name must be valid UTF-8 of at most 64 bytes.");
    if (m.maxPlayers < 1 || m.maxPlayers > kMaxPlayersPerRoom)
        return Fail(id, RoomOp::Create, "A room takes from 1 to 16 players.");
    if (name.empty()) name = NewRoomName();
    if (rooms_.count(name) || (presence_ && !presence_->ClaimName(name)))
        return Fail(id, RoomOp::Create, "Room name already exists.");
    Room& r = rooms_[name];
    r.name = name;
    r.maxPlayers = m.maxPlayers;
    Enter(id, c, r, true);
}

void Lobby::OnJoin(ClientId id, Client& c, const std::string& wanted, RoomOp op) {
    if (!c.room.empty()) return Fail(id, op, "Already in a room.");
    std::string name;
    if (!CleanName(wanted, kMaxRoomNameBytes, name) || name.empty())
        return Fail(id, op, "No room of that name.");
    auto it = rooms_.find(name);
    if (it != rooms_.end()) {
        if (!it->second.open) return Fail(id, op, "The room is closed.");
        if (static_cast<int>(it->second.members.size()) >= it->second.maxPlayers)
            return Fail(id, op, "The room is full.");
        return Enter(id, c, it->second, false);
    }
    if (presence_ && op == RoomOp::Join) {
        if (auto d = presence_->Find(name); d && d->address != address_) {
            size_t colon = d->address.rfind(':');
            if (colon != std::string::npos) {
                Redirect m{d->address.substr(0, colon), std::atoi(d->address.c_str() + colon + 1),
                           name, op};
                return out_.Send(id, Encode(m));
            }
        }
    }
    Fail(id, op, "No room of that name.");
}

void Lobby::OnRandom(ClientId id, Client& c) {
    if (!c.room.empty()) return Fail(id, RoomOp::Random, "Already in a room.");
    for (auto& [name, r] : rooms_)
        if (Joinable(r)) return Enter(id, c, r, false);
    if (presence_) {
        for (const DirectoryRoom& d : presence_->OtherRooms()) {
            size_t colon = d.address.rfind(':');
            if (!d.open || d.players >= d.maxPlayers || colon == std::string::npos) continue;
            Redirect m{d.address.substr(0, colon), std::atoi(d.address.c_str() + colon + 1), d.name,
                       RoomOp::Random};
            return out_.Send(id, Encode(m));
        }
    }
    Fail(id, RoomOp::Random, "No open room.");
}

void Lobby::Enter(ClientId id, Client& c, Room& r, bool created) {
    c.room = r.name;
    c.actor = r.nextActor++;
    if (r.members.empty()) r.master = c.actor;
    r.members.push_back({c.actor, id});
    Joined j;
    j.room = r.name;
    j.maxPlayers = r.maxPlayers;
    j.open = r.open;
    j.created = created;
    j.actor = c.actor;
    j.master = r.master;
    for (const Member& m : r.members) j.players.push_back({m.actor, clients_[m.client].name});
    for (auto& [view, o] : r.objects) j.objects.push_back(o);
    out_.Send(id, Encode(j));
    Broadcast(r, Encode(PlayerJoined{{c.actor, c.name}}), c.actor);
    Publish(r);
}

void Lobby::Leave(ClientId id, Client& c) {
    Room* r = RoomOf(c);
    int actor = c.actor;
    c.room.clear();
    c.actor = 0;
    if (!r) return;
    std::erase_if(r->members, [&](const Member& m) { return m.client == id; });
    // Objects die with their owner, before the others hear that the owner left.
    for (auto it = r->objects.begin(); it != r->objects.end();) {
        if (it->second.owner != actor) {
            ++it;
            continue;
        }
        Broadcast(*r, Encode(ObjectDestroyed{it->first}), actor);
        it = r->objects.erase(it);
    }
    if (r->members.empty()) {
        Unqueue(*r);
        if (presence_) presence_->Remove(r->name);
        rooms_.erase(r->name);
        return;
    }
    if (r->master == actor) r->master = r->members.front().actor;
    Broadcast(*r, Encode(PlayerLeft{actor, r->master}), actor);
    Publish(*r);
}

void Lobby::OnCall(Client& c, Room& r, const Call& m) {
    if (m.method.empty() || m.method.size() > kMaxMethodNameBytes) return;
    if (auto s = std::get_if<std::string>(&m.arg); s && s->size() > kMaxArgumentBytes) return;
    CallFrom f{c.actor, c.actor == r.master, m.viewId, m.method, m.arg};
    std::string packet = Encode(f);
    if (m.target == CallTarget::MasterClient) {
        for (const Member& mem : r.members)
            if (mem.actor == r.master) out_.Send(mem.client, packet);
        return;
    }
    Broadcast(r, packet, c.actor);
}

void Lobby::OnCreateObject(ClientId id, Client& c, Room& r, CreateObject& m) {
    ObjectInfo& o = m.object;
    int first = c.actor * kViewsPerActor + 1, last = c.actor * kViewsPerActor + kViewsPerActor - 1;
    size_t owned = std::count_if(r.objects.begin(), r.objects.end(),
                                 [&](auto& kv) { return kv.second.owner == c.actor; });
    std::string name;
    if (o.viewId < first || o.viewId > last || r.objects.count(o.viewId) ||
        owned >= static_cast<size_t>(kMaxObjectsPerActor) ||
        !CleanName(o.templateName, kMaxTemplateNameBytes, name) || name.empty())
        return Drop(id, c, "Bad network object: disconnected by the room server.");
    o.templateName = name;
    o.owner = c.actor;
    r.objects[o.viewId] = o;
    Broadcast(r, Encode(ObjectCreated{o}), c.actor);
}

void Lobby::OnDestroyObject(Client& c, Room& r, int viewId) {
    auto it = r.objects.find(viewId);
    if (it == r.objects.end() || it->second.owner != c.actor) return;
    r.objects.erase(it);
    Broadcast(r, Encode(ObjectDestroyed{viewId}), c.actor);
}

void Lobby::OnState(Client& c, Room& r, State& m) {
    auto it = r.objects.find(m.viewId);
    if (it == r.objects.end() || it->second.owner != c.actor || m.data.size() > kMaxArgumentBytes)
        return;
    Broadcast(r, Encode(StateFrom{m.viewId, c.actor, std::move(m.data)}), c.actor, true);
}

void Lobby::Fail(ClientId id, RoomOp op, const std::string& reason) {
    out_.Send(id, Encode(OpFailed{op, reason}));
}

void Lobby::Drop(ClientId id, Client& c, const std::string& reason) {
    c.dropped = true;
    Leave(id, c);
    out_.Drop(id, reason);
}

void Lobby::Publish(const Room& r) {
    if (presence_)
        presence_->Publish(
            {r.name, address_, static_cast<int>(r.members.size()), r.maxPlayers, r.open});
}

void Lobby::Broadcast(const Room& r, const std::string& packet, int exceptActor, bool state) {
    for (const Member& m : r.members)
        if (m.actor != exceptActor) out_.Send(m.client, packet, state);
}

Lobby::Room* Lobby::RoomOf(const Client& c) {
    if (c.room.empty()) return nullptr;
    auto it = rooms_.find(c.room);
    return it == rooms_.end() ? nullptr : &it->second;
}

bool Lobby::Joinable(const Room& r) const {
    return r.open && static_cast<int>(r.members.size()) < r.maxPlayers;
}

std::string Lobby::NewRoomName() {
    for (;;) {
        std::string name = "Room" + std::to_string(++roomCounter_);
        if (!rooms_.count(name) && (!presence_ || !presence_->Find(name))) return name;
    }
}

}  // namespace qv::rooms
