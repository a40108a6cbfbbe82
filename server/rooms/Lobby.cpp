/*
 * Runs the rooms of one relay: each packet from a client is checked, decoded and turned into a
 * change of its room and packets to the members. Received applies the size and rate limits, Handle
 * picks the action, and replies leave through the outbox. A new room takes a detour: Claim asks
 * the shared lobby for the name, and Claimed finishes the work when the answer comes, at once or
 * in a later Tick. Clients, rooms and pending claims refer to each other by id, name and ticket,
 * so a client or room that has gone is noticed at the next lookup. Connected must come before a
 * client's first packet, which is otherwise ignored.
 */
#include "server/rooms/Lobby.h"

#include <algorithm>
#include <optional>
#include <random>

namespace qv::rooms {

namespace {

// A received text as a reason may show it: quoted, control characters and broken UTF-8
// as '?', cut at 32 bytes.
std::string Quoted(std::string_view text) {
    // Just the verdict of CleanName is used; the text shown is built from the original bytes.
    std::string valid;
    bool utf8 = CleanName(text, text.size(), valid);
    size_t shown = std::min(text.size(), kMaxVersionBytes);
    // A two-byte character at bytes 31 and 32 would be split by a cut at 32, so the cut moves back
    // to 31 and drops it whole. Broken UTF-8 needs no such step, as its high bytes all become '?'.
    while (utf8 && shown < text.size() && (static_cast<unsigned char>(text[shown]) & 0xc0) == 0x80)
        --shown;  // not inside a character
    std::string out = "\"";
    for (size_t i = 0; i < shown; ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        out += b < 0x20 || b == 0x7f || (b >= 0x80 && !utf8) ? '?' : static_cast<char>(b);
    }
    return out + (shown < text.size() ? "...\"" : "\"");
}

}  // namespace

Lobby::Lobby(const RoomServerConfig& config, std::string address, Presence& presence, int relay,
             Outbox& out)
    : config_(config), address_(std::move(address)), presence_(presence), relay_(relay), out_(out) {
    // Room names made by the server differ between processes and restarts.
    roomCounter_ = std::random_device{}() & 0xffffff;
}

// The timeout is the same for each client, so appending at the back keeps the greetings in order
// of deadline and Tick need look no further than the front.
void Lobby::Connected(ClientId id, double now) {
    Client& c = clients_[id];
    c.messages = TokenBucket(config_.messagesPerSecond, now);
    c.bytes = TokenBucket(config_.bytesPerSecond, now);
    greetings_.emplace_back(now + config_.helloTimeoutMs / 1000.0, id);
}

// Must be called regularly: with Redis, the answers to claims arrive later and are picked up here,
// and a client waiting for a room hears nothing until then.
void Lobby::Tick(double now) {
    for (const ClaimResult& r : presence_.Answers(relay_)) Claimed(r);
    while (!greetings_.empty() && greetings_.front().first <= now) {
        ClientId id = greetings_.front().second;
        greetings_.pop_front();
        auto it = clients_.find(id);
        // Greeting in time does not remove the entry, so a due entry may belong to a client that
        // has greeted, was dropped or has gone.
        if (it == clients_.end() || it->second.hello || it->second.dropped) continue;
        // The mark makes Received ignore packets that still arrive before the disconnect. No Leave
        // is needed, since a client that has not greeted cannot be in a room.
        it->second.dropped = true;
        out_.Cut(id, "No greeting in time: disconnected by the room server.");
    }
}

// A claim still pending is left alone: its answer finds no client, and Claimed hands a granted
// name back. After a Drop the room was already left, so the Leave here does nothing.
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

// Messages that work without a room come first, those that need one after. Each is decoded before
// the room is looked at, so a malformed one ends the connection even when a well-formed one would
// be ignored.
void Lobby::Handle(ClientId id, Client& c, std::string_view packet) {
    const char* bad = "Malformed message: disconnected by the room server.";
    Kind kind = KindOf(packet);
    // Until a greeting is accepted, a packet is read as a Hello whatever its kind says.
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
            // Requests from anyone but the master, and those that change nothing, get no answer.
            if (!r || r->master != c.actor || r->open == m.open) return;
            r->open = m.open;
            // Zero stands for no actor, so the master hears of its own change too.
            Broadcast(*r, Encode(RoomOpenChanged{m.open}), 0);
            return Publish(*r);
        }
        case Kind::Call: {
            Call m;
            if (!Decode(packet, m)) return Drop(id, c, bad);
            if (m.method.size() > kMaxMethodNameBytes)
                return Drop(id, c,
                            "Method name longer than 64 bytes: disconnected by the room server.");
            if (auto a = std::get_if<std::string>(&m.arg); a && a->size() > kMaxArgumentBytes)
                return Drop(id, c,
                            "Call argument larger than 16 KB: disconnected by the room server.");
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
            if (m.data.size() > kMaxArgumentBytes)
                return Drop(id, c,
                            "State update larger than 16 KB: disconnected by the room server.");
            if (r) OnState(c, *r, m);
            return;
        }
        default:
            return Drop(id, c, bad);
    }
}

// The version must match exactly and is checked before the name, so a player with another version
// is told to update whatever the name is.
void Lobby::OnHello(ClientId id, Client& c, const Hello& m) {
    if (m.version != config_.version)
        return Drop(id, c,
                    "Game version " + Quoted(m.version) +
                        " is not supported by this room server (it needs " +
                        Quoted(config_.version) + "). Please update the game.");
    if (!CleanName(m.playerName, kMaxPlayerNameBytes, c.name))
        return Drop(id, c, "The player name must be valid UTF-8 of at most 32 bytes.");
    // Opens the other messages to this client and stops Tick from cutting it.
    c.hello = true;
    out_.Send(id, Encode(Welcome{address_}));
}

// This relay's own rooms come first and both sources share one limit, so a relay with enough
// joinable rooms lists none from elsewhere.
void Lobby::OnList(ClientId id) {
    RoomList list;
    for (auto& [name, r] : rooms_) {
        if (list.rooms.size() >= static_cast<size_t>(kMaxRoomsListed)) break;
        if (Joinable(r))
            list.rooms.push_back({name, static_cast<int32_t>(r.members.size()), r.maxPlayers});
    }
    // The directory holds its lock while it calls this, so the visitor must not call presence_
    // again: the mutex is not recursive and the thread would wait for itself.
    presence_.ForEachOpen(relay_, [&](const DirectoryRoom& d) {
        if (list.rooms.size() >= static_cast<size_t>(kMaxRoomsListed)) return false;
        list.rooms.push_back({d.name, d.players, d.maxPlayers});
        return true;
    });
    out_.Send(id, Encode(list));
}

void Lobby::OnCreate(ClientId id, Client& c, const CreateRoom& m) {
    // A nonzero creating is the ticket of a claim on its way; refusing here keeps a client to one
    // claim at a time.
    if (!c.room.empty() || c.creating) return Fail(id, RoomOp::Create, "Already in a room.");
    std::string name;
    if (!CleanName(m.name, kMaxRoomNameBytes, name))
        return Fail(id, RoomOp::Create, "The room name must be valid UTF-8 of at most 64 bytes.");
    if (m.maxPlayers < 1 || m.maxPlayers > kMaxPlayersPerRoom)
        return Fail(id, RoomOp::Create, "A room takes from 1 to 16 players.");
    // An empty name asks the server to choose one, and picked lets Claimed try another if that one
    // is taken.
    bool picked = name.empty();
    if (picked) name = NewRoomName();
    if (rooms_.count(name)) return Fail(id, RoomOp::Create, "Room name already exists.");
    Claim({id, name, m.maxPlayers, picked, 0});
}

// The name must be free on every relay and process: the shared lobby answers later, and
// the client waits in the lobby meanwhile.
void Lobby::Claim(PendingCreate p) {
    uint64_t ticket = nextTicket_++;
    clients_[p.client].creating = ticket;
    // Copied out because p is moved into creates_ before the lobby is asked. It has to be stored
    // by then, or an immediate answer would find no ticket and be ignored.
    std::string name = p.name;
    const bool match = p.match;
    const int maxPlayers = p.maxPlayers;
    creates_[ticket] = std::move(p);
    if (match)
        presence_.Match(relay_, ticket, name, maxPlayers);
    else
        presence_.ClaimName(relay_, ticket, name);
    // Without Redis the answer is there at once, and the room with it.
    for (const ClaimResult& r : presence_.Answers(relay_)) Claimed(r);
}

void Lobby::Claimed(const ClaimResult& r) {
    auto it = creates_.find(r.ticket);
    if (it == creates_.end()) return;
    // Taken out of the map first, so a ticket is handled once and a retry gets a new one.
    PendingCreate p = std::move(it->second);
    creates_.erase(it);
    auto ci = clients_.find(p.client);
    // The ticket is compared as well, so an answer counts only for the claim the client is waiting
    // on now.
    bool waiting = ci != clients_.end() && !ci->second.dropped && ci->second.creating == r.ticket;
    // A granted name stays taken on all relays until it is removed, so one that will not become a
    // room here has to be given back.
    if (r.answer == ClaimAnswer::Granted && (!waiting || rooms_.count(p.name))) {
        presence_.Remove(p.name);  // the client went away meanwhile
        return;
    }
    if (!waiting) return;
    Client& c = ci->second;
    c.creating = 0;
    const RoomOp op = p.match ? RoomOp::Match : RoomOp::Create;
    if (r.answer == ClaimAnswer::Busy)
        return Fail(p.client, op, "The room service is busy, try again.");
    if (r.answer == ClaimAnswer::Matched && Seated(p, r.room)) return;
    // A name chosen by the client fails at once. With picked set, tries goes 1, 2, 3, 4 with a new
    // name each time, and the fifth failure is reported. Without Redis the retry is answered
    // inside Claim and this method is entered again, at most that many levels deep.
    if (r.answer != ClaimAnswer::Granted) {
        // A taken name, or a seat whose room went meanwhile: a search tries again.
        if (!p.picked || ++p.tries >= 5)
            return Fail(p.client, op,
                        p.match ? "No room could be found or made; please try again."
                                : "Room name already exists.");
        p.name = NewRoomName();
        return Claim(std::move(p));
    }
    // Name and size are filled in before Enter, which copies them to the client and publishes
    // them. That publish turns the claimed name into a live room other relays can find.
    Room& room = rooms_[p.name];
    room.name = p.name;
    room.maxPlayers = p.maxPlayers;
    Enter(p.client, c, room, true);
}

void Lobby::OnJoin(ClientId id, Client& c, const std::string& wanted, RoomOp op) {
    if (!c.room.empty() || c.creating) return Fail(id, op, "Already in a room.");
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
    // A JoinRoom marked asRandom comes with op Random and is not sent on, so a search that was
    // already redirected ends here if the room has gone.
    if (op == RoomOp::Join) {
        if (auto d = presence_.Find(relay_, name)) {
            // Split at the last colon: "host:7000" gives "host" and 7000. An address without a
            // colon ends in the "No room" answer.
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
    if (!c.room.empty() || c.creating) return Fail(id, RoomOp::Random, "Already in a room.");
    for (auto& [name, r] : rooms_)
        if (Joinable(r)) return Enter(id, c, r, false);
    std::optional<Redirect> to;
    // Runs under the directory's lock, so it just notes the first usable address and stops; the
    // packet is sent afterwards.
    presence_.ForEachOpen(relay_, [&](const DirectoryRoom& d) {
        size_t colon = d.address.rfind(':');
        if (colon == std::string::npos) return true;
        to = Redirect{d.address.substr(0, colon), std::atoi(d.address.c_str() + colon + 1), d.name,
                      RoomOp::Random};
        return false;
    });
    if (to) return out_.Send(id, Encode(*to));
    Fail(id, RoomOp::Random, "No open room.");
}

// Callers make sure that the client is in no room and that this one has a free place; neither is
// checked again here.
void Lobby::Enter(ClientId id, Client& c, Room& r, bool created) {
    c.room = r.name;
    // The counter never goes back, so a number is not reused within a room, and late packets or
    // view ids of someone who left cannot be taken for a newcomer's.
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
    // The newcomer is already a member, so the list includes itself. It gets this full picture,
    // with the existing objects, while the others get just PlayerJoined.
    for (const Member& m : r.members) j.players.push_back({m.actor, clients_[m.client].name});
    for (auto& [view, o] : r.objects) j.objects.push_back(o);
    out_.Send(id, Encode(j));
    Broadcast(r, Encode(PlayerJoined{{c.actor, c.name}}), c.actor);
    Publish(r);
}

// May be called for a client in no room. Room and actor are read before they are cleared, because
// RoomOf looks the room up by c.room.
void Lobby::Leave(ClientId id, Client& c) {
    Room* r = RoomOf(c);
    int actor = c.actor;
    c.room.clear();
    c.actor = 0;
    if (!r) return;
    // Removed before the broadcasts below, so the leaver gets none of them.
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
        // The name is freed for all relays while r still exists; after the erase r points to
        // nothing, hence the return.
        presence_.Remove(r->name);
        rooms_.erase(r->name);
        return;
    }
    // Members are kept in order of joining, so the longest present takes over: if 1 leaves 1, 2
    // and 3, the master becomes 2. The others learn it from PlayerLeft.
    if (r->master == actor) r->master = r->members.front().actor;
    Broadcast(*r, Encode(PlayerLeft{actor, r->master}), actor);
    Publish(*r);
}

// A call to the master goes to it even when the master is the caller; any other target reaches
// everyone except the caller. The sender and its master flag come from the server's records, not
// from the packet.
void Lobby::OnCall(Client& c, Room& r, const Call& m) {
    if (m.method.empty()) return;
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
    // Each actor has its own range of view ids, so two clients can number objects without asking.
    // If kViewsPerActor were 1000, actor 3 would have 3001 to 3999.
    int first = c.actor * kViewsPerActor + 1, last = c.actor * kViewsPerActor + kViewsPerActor - 1;
    size_t owned = std::count_if(r.objects.begin(), r.objects.end(),
                                 [&](auto& kv) { return kv.second.owner == c.actor; });
    std::string name;
    if (o.viewId < first || o.viewId > last || r.objects.count(o.viewId) ||
        owned >= static_cast<size_t>(kMaxObjectsPerActor) ||
        !CleanName(o.templateName, kMaxTemplateNameBytes, name) || name.empty())
        return Drop(id, c, "Bad network object: disconnected by the room server.");
    o.templateName = name;
    // Whatever owner the packet named is overwritten; destroying, state updates and the clean-up
    // in Leave all go by this field. The stored object is also what later joiners receive.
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

// States are passed on but not stored, so a newcomer sees an object as it was created until its
// owner's next update. An update for an object that is gone or belongs to another is ignored.
void Lobby::OnState(Client& c, Room& r, State& m) {
    auto it = r.objects.find(m.viewId);
    if (it == r.objects.end() || it->second.owner != c.actor) return;
    Broadcast(r, Encode(StateFrom{m.viewId, c.actor, std::move(m.data)}), c.actor, true);
}

// Refuses one request and keeps the connection, unlike Drop.
void Lobby::Fail(ClientId id, RoomOp op, const std::string& reason) {
    out_.Send(id, Encode(OpFailed{op, reason}));
}

// The client stays in clients_ until Disconnected, so the caller's reference remains valid, but
// its room is told at once and its further packets are ignored.
void Lobby::Drop(ClientId id, Client& c, const std::string& reason) {
    c.dropped = true;
    Leave(id, c);
    out_.Drop(id, reason);
}

// Has to follow each change of members or of open, since other relays list and redirect by this
// copy. A full or closed room drops off the directory's open list.
void Lobby::Publish(const Room& r) {
    presence_.Publish({r.name, address_, static_cast<int>(r.members.size()), r.maxPlayers, r.open});
}

void Lobby::Broadcast(const Room& r, const std::string& packet, int exceptActor, bool state) {
    for (const Member& m : r.members)
        if (m.actor != exceptActor) out_.Send(m.client, packet, state);
}

// The pointer is good until the room is erased, which Leave does when the last member goes.
Lobby::Room* Lobby::RoomOf(const Client& c) {
    if (c.room.empty()) return nullptr;
    auto it = rooms_.find(c.room);
    return it == rooms_.end() ? nullptr : &it->second;
}

bool Lobby::Joinable(const Room& r) const {
    return r.open && static_cast<int>(r.members.size()) < r.maxPlayers;
}

// Find does not report names that are merely claimed, so a name returned here can still turn out
// taken; Claimed then asks for another.
std::string Lobby::NewRoomName() {
    for (;;) {
        std::string name = "Room" + std::to_string(++roomCounter_);
        if (!rooms_.count(name) && !presence_.Find(relay_, name)) return name;
    }
}

}  // namespace qv::rooms
