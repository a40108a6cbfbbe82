/*
 * Runs one client session with the room server as a state machine fed by a queue. The link, pumped
 * by the worker or by Service(), puts connection changes and packets into the inbox under the
 * mutex. Poll() takes the inbox, lets Handle() update the view and gather the events, then checks
 * the deadlines. Commands test the state, send a packet and at most move to a waiting state; the
 * server's answer completes the move in a later Poll(). A session goes Connect, Hello, Welcome,
 * then room requests, and a Redirect repeats the greeting on another server before the join goes
 * on.
 */
#include "engine/net/RoomClient.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/net/RoomLink.h"
#include "server/protocol/RoomProtocol.h"

namespace qv::net {

namespace rp = qv::rooms;
using Clock = std::chrono::steady_clock;

namespace {

// Converts by the type the argument holds at the moment. An argument holding none of these four
// types goes out as a default CallArg, so a new argument type needs a branch here and in FromWire.
rp::CallArg ToWire(const MethodArg& a) {
    if (auto p = std::get_if<int>(&a)) return rp::CallArg(static_cast<int32_t>(*p));
    if (auto p = std::get_if<float>(&a)) return rp::CallArg(*p);
    if (auto p = std::get_if<std::string>(&a)) return rp::CallArg(*p);
    if (auto p = std::get_if<bool>(&a)) return rp::CallArg(*p);
    return {};
}

MethodArg FromWire(const rp::CallArg& a) {
    if (auto p = std::get_if<int32_t>(&a)) return MethodArg(static_cast<int>(*p));
    if (auto p = std::get_if<float>(&a)) return MethodArg(*p);
    if (auto p = std::get_if<std::string>(&a)) return MethodArg(*p);
    if (auto p = std::get_if<bool>(&a)) return MethodArg(*p);
    return {};
}

// Filled by position, so the order here must follow the field order of NetObjectInfo.
NetObjectInfo FromWire(const rp::ObjectInfo& o) {
    return {o.viewId,
            o.owner,
            o.templateName,
            {o.position.x, o.position.y, o.position.z},
            {o.rotation.x, o.rotation.y, o.rotation.z, o.rotation.w},
            o.group};
}

}  // namespace

// One inbox entry. Connected, Closed and Packet come from the link, and only Packet needs data.
// Local carries a finished event made by a command, which Poll() hands out unchanged; sharing one
// queue keeps it in order with the packets around it.
struct Incoming {
    enum Type { Connected, Closed, Packet, Local } type = Packet;
    std::string data;
    NetEvent local;
};

// Two halves with different rules. The link and the inbox are shared with the worker and need the
// mutex. The fields from state downwards are read and written without it, because the worker never
// touches them; commands use them too, so they belong on the thread that calls Poll().
struct RoomClient::Impl {
    RoomClientSettings settings;

    // The transport: touched under the mutex only, by the worker and by commands.
    std::mutex mutex;
    std::unique_ptr<RoomLink> link = MakeRoomLink();
    std::vector<Incoming> inbox;
    std::thread worker;
    std::atomic<bool> quit{false};

    // The view, on the polling thread.
    ClientState state = ClientState::Disconnected;
    std::string serverHost, version, playerName;
    int serverPort = 0;
    bool welcomed = false;  // this session got past the version check once
    // Why the session is about to end, when a better reason than the general one is known. Set by
    // a Refused message, a deadline, a garbled message or a redirect that cannot open; Closed()
    // prefers it, and Connect() clears it.
    std::string refused;
    // True from a Redirect until the Welcome of the new server, which then sends the join kept in
    // redirect instead of reporting the lobby.
    bool redirecting = false;
    rp::Redirect redirect;
    // Shared by Connecting, Joining and Leaving. One field is enough because the client is in only
    // one of these states at a time, and each step that starts a wait sets it anew.
    Clock::time_point deadline;
    Clock::time_point nextList;
    std::string room;
    int actor = 0, master = 0, maxPlayers = 0;
    bool open = true;
    std::vector<NetPlayer> players;
    std::vector<NetRoomInfo> rooms;
    std::string error;
    // The part of the next own view number that counts objects. It starts at 1 and goes back to 1
    // with each room joined.
    int nextView = 1;

    // --- transport ---
    std::string OpenLocked(const std::string& h, int port) {
        return link->Open(h, port, settings.timeoutMs, settings.localAddress);
    }

    void CloseLocked() { link->Close(); }

    // The caller holds the mutex. Events are only queued here, never handled, so that the view
    // changes on the polling thread alone.
    void PumpLocked(int timeoutMs) {
        std::vector<LinkEvent> got;
        link->Pump(timeoutMs, got);
        for (LinkEvent& e : got) {
            Incoming::Type type = e.type == LinkEvent::Connected ? Incoming::Connected
                                  : e.type == LinkEvent::Closed  ? Incoming::Closed
                                                                 : Incoming::Packet;
            inbox.push_back({type, std::move(e.data), {}});
        }
    }

    // Takes the mutex itself. The mutex is not recursive, so a caller that already holds it would
    // deadlock; this is why Poll() and Handle() send with the lock released.
    bool Send(const std::string& packet, bool state = false) {
        std::lock_guard lock(mutex);
        return link->Send(packet, state);
    }

    // Pumps without waiting while it holds the mutex and does its waiting after letting go, so
    // commands and Poll() can get the lock between rounds. A quit request is noticed at the start
    // of the next round.
    void Run() {
        while (!quit.load(std::memory_order_relaxed)) {
            {
                std::lock_guard lock(mutex);
                PumpLocked(0);
            }
            link->Wait(2);
        }
    }

    // --- the view ---
    void ClearRoom() {
        room.clear();
        actor = master = maxPlayers = 0;
        open = true;
        players.clear();
    }

    // For an actor not in the list, returns a player without a name but with the right number and
    // flags, so an event always has a player to carry.
    NetPlayer PlayerOf(int a) const {
        for (const NetPlayer& p : players)
            if (p.actorNumber == a) return p;
        return {a, {}, a == master, a == actor};
    }

    void Emit(std::vector<NetEvent>& out, NetEventType type, std::string text = {}) {
        NetEvent e;
        e.type = type;
        e.text = std::move(text);
        out.push_back(std::move(e));
    }

    // Ends the session from the polling thread and reports it once. A session that was welcomed
    // ends in Disconnected, one that never was in ConnectFailed. Must be called without the mutex,
    // which it takes to close the link.
    void Closed(std::vector<NetEvent>& out) {
        {
            std::lock_guard lock(mutex);
            CloseLocked();
        }
        std::string reason = !refused.empty() ? refused
                             : welcomed       ? "Lost the connection to the room server."
                                        : "No answer from the room server at " + serverHost + ":" +
                                              std::to_string(serverPort) + ".";
        error = reason;
        // Kept because welcomed is reset below, before the event type is chosen from it.
        bool wasWelcomed = welcomed;
        state = ClientState::Disconnected;
        welcomed = false;
        redirecting = false;
        ClearRoom();
        Emit(out, wasWelcomed ? NetEventType::Disconnected : NetEventType::ConnectFailed, reason);
    }

    void Handle(std::vector<NetEvent>& out, const std::string& packet);

    // A message of a known kind that does not decode: the two sides no longer agree on
    // the format, so nothing after it can be trusted. The link ends, naming the message.
    void Garbled(std::vector<NetEvent>& out, const char* kind) {
        // The reason is set before Closed(), which copies it into both lastError() and the event
        // text.
        refused = std::string("The room server sent a ") + kind + " message this game cannot read.";
        if (state != ClientState::Disconnected) Closed(out);
    }
};

RoomClient::RoomClient(RoomClientSettings settings) : impl_(std::make_unique<Impl>()) {
    impl_->settings = settings;
    // Started last, once the settings are in place. The thread holds a plain pointer to Impl,
    // which stays valid because the destructor joins the thread before Impl goes away.
    if (settings.ownThread) impl_->worker = std::thread([p = impl_.get()] { p->Run(); });
}

RoomClient::~RoomClient() {
    impl_->quit = true;
    // Joined before the mutex is taken: the worker needs that mutex to finish its round, so
    // holding it here would leave both waiting for each other.
    if (impl_->worker.joinable()) impl_->worker.join();
    std::lock_guard lock(impl_->mutex);
    impl_->CloseLocked();
}

bool RoomClient::Connect(const std::string& host, int port, const std::string& version,
                         const std::string& playerName) {
    Impl& m = *impl_;
    if (m.state != ClientState::Disconnected) return false;
    m.serverHost = host;
    m.serverPort = port;
    m.version = version;
    m.playerName = playerName;
    m.refused.clear();
    m.welcomed = false;
    m.redirecting = false;
    std::string error;
    {
        std::lock_guard lock(m.mutex);
        // Whatever an earlier connection left in the queue must not be read as part of the new
        // one.
        m.inbox.clear();
        error = m.OpenLocked(host, port);
        if (!error.empty()) {
            NetEvent e;
            e.type = NetEventType::ConnectFailed;
            e.text = error;
            // The state stays Disconnected, so Connect() can be tried again at once; the failure
            // also reaches listeners through the next Poll().
            m.inbox.push_back({Incoming::Local, {}, std::move(e)});
        }
    }
    m.error = error;
    if (!error.empty()) return false;
    m.state = ClientState::Connecting;
    m.deadline = Clock::now() + std::chrono::milliseconds(m.settings.connectTimeoutMs);
    return true;
}

// The state and the room view change at once, but the event waits for the next Poll(). As in
// Closed(), its type depends on whether the session was ever welcomed, so it is chosen before
// welcomed is reset.
void RoomClient::Disconnect() {
    Impl& m = *impl_;
    if (m.state == ClientState::Disconnected) return;
    std::lock_guard lock(m.mutex);
    m.CloseLocked();
    m.inbox.clear();  // nothing more from that connection counts
    NetEvent e;
    e.type = m.welcomed ? NetEventType::Disconnected : NetEventType::ConnectFailed;
    e.text = "Disconnected.";
    m.inbox.push_back({Incoming::Local, {}, std::move(e)});
    m.state = ClientState::Disconnected;
    m.welcomed = false;
    m.redirecting = false;
    m.ClearRoom();
}

bool RoomClient::CreateRoom(const std::string& name, int maxPlayers) {
    Impl& m = *impl_;
    if (m.state != ClientState::InLobby || name.size() > rp::kMaxRoomNameBytes || maxPlayers < 1 ||
        maxPlayers > rp::kMaxPlayersPerRoom)
        return false;
    // The state moves to Joining only after the send succeeded. From then on a second room request
    // is refused, since each of them demands InLobby.
    if (!m.Send(rp::Encode(rp::CreateRoom{name, maxPlayers}))) return false;
    m.state = ClientState::Joining;
    m.deadline = Clock::now() + std::chrono::milliseconds(m.settings.answerTimeoutMs);
    return true;
}

bool RoomClient::JoinRoom(const std::string& name) {
    Impl& m = *impl_;
    if (m.state != ClientState::InLobby || name.empty() || name.size() > rp::kMaxRoomNameBytes)
        return false;
    if (!m.Send(rp::Encode(rp::JoinRoom{name, false}))) return false;
    m.state = ClientState::Joining;
    m.deadline = Clock::now() + std::chrono::milliseconds(m.settings.answerTimeoutMs);
    return true;
}

bool RoomClient::JoinRandomRoom() {
    Impl& m = *impl_;
    if (m.state != ClientState::InLobby || !m.Send(rp::Encode(rp::JoinRandom{}))) return false;
    m.state = ClientState::Joining;
    m.deadline = Clock::now() + std::chrono::milliseconds(m.settings.answerTimeoutMs);
    return true;
}

// Needs a size of at least 2, where CreateRoom() also takes 1.
bool RoomClient::MatchRoom(int maxPlayers) {
    Impl& m = *impl_;
    if (m.state != ClientState::InLobby || maxPlayers < 2 || maxPlayers > rp::kMaxPlayersPerRoom ||
        !m.Send(rp::Encode(rp::MatchRoom{maxPlayers})))
        return false;
    m.state = ClientState::Joining;
    m.deadline = Clock::now() + std::chrono::milliseconds(m.settings.answerTimeoutMs);
    return true;
}

// The room view stays filled until the server's LeftRoom arrives. Meanwhile inRoom() is still
// true, but calls, objects and state updates are refused because they demand InRoom.
bool RoomClient::LeaveRoom() {
    Impl& m = *impl_;
    if (m.state != ClientState::InRoom || !m.Send(rp::Encode(rp::LeaveRoom{}))) return false;
    m.state = ClientState::Leaving;
    m.deadline = Clock::now() + std::chrono::milliseconds(m.settings.answerTimeoutMs);
    return true;
}

// Does not change roomOpen(); that follows when the server's RoomOpenChanged is handled.
bool RoomClient::SetRoomOpen(bool open) {
    Impl& m = *impl_;
    if (m.state != ClientState::InRoom || m.actor != m.master) return false;
    return m.Send(rp::Encode(rp::SetRoomOpen{open}));
}

bool RoomClient::RequestRoomList() {
    Impl& m = *impl_;
    return (m.state == ClientState::InLobby || m.state == ClientState::InRoom) &&
           m.Send(rp::Encode(rp::ListRooms{}));
}

bool RoomClient::Call(int viewId, const std::string& method, CallTarget target,
                      const MethodArg& arg) {
    Impl& m = *impl_;
    if (m.state != ClientState::InRoom || method.empty() || method.size() > rp::kMaxMethodNameBytes)
        return false;
    // Only text can outgrow the limit; the other argument types have a fixed size.
    if (auto s = std::get_if<std::string>(&arg); s && s->size() > rp::kMaxArgumentBytes)
        return false;
    // The cast carries the number over unchanged, so both CallTarget enums must keep the same
    // values: Others 0, MasterClient 1, All 2.
    rp::Call c{static_cast<rp::CallTarget>(target), viewId, method, ToWire(arg)};
    if (!m.Send(rp::Encode(c))) return false;
    // Queued only after a successful send, so a refused call runs nowhere. NetworkView::RPC runs
    // its own copy directly and passes Others instead of All; passing All would make the call run
    // here twice.
    if (target == CallTarget::All) {
        NetEvent e;
        e.type = NetEventType::Call;
        e.viewId = viewId;
        e.method = method;
        e.arg = arg;
        e.sender = {m.actor, m.actor == m.master};
        std::lock_guard lock(m.mutex);
        m.inbox.push_back({Incoming::Local, {}, std::move(e)});
    }
    return true;
}

int RoomClient::CreateObject(const std::string& templateName, const Vector3& position,
                             const Quaternion& rotation, int group) {
    Impl& m = *impl_;
    if (m.state != ClientState::InRoom || templateName.empty() ||
        templateName.size() > rp::kMaxTemplateNameBytes || m.nextView >= rp::kViewsPerActor)
        return 0;
    // The creator can be read back from the number. Actor 3's second object gets 3 *
    // kViewsPerActor + 2, and dividing by kViewsPerActor gives 3 again. The limit on nextView
    // above keeps the sum from running into actor 4's range.
    int view = m.actor * rp::kViewsPerActor + m.nextView;
    rp::ObjectInfo o{view,
                     m.actor,
                     templateName,
                     {position.x, position.y, position.z},
                     {rotation.x, rotation.y, rotation.z, rotation.w},
                     group};
    if (!m.Send(rp::Encode(rp::CreateObject{o}))) return 0;
    // Counted only after the send, so a failed one uses up no number. Numbers of destroyed objects
    // are not given out again within the room.
    ++m.nextView;
    return view;
}

bool RoomClient::DestroyObject(int viewId) {
    Impl& m = *impl_;
    // The whole division recovers the creator from the view number, as CreateObject() built it;
    // scene views and other players' objects are refused.
    if (m.state != ClientState::InRoom || viewId / rp::kViewsPerActor != m.actor) return false;
    return m.Send(rp::Encode(rp::DestroyObject{viewId}));
}

bool RoomClient::SendState(int viewId, const std::string& data) {
    Impl& m = *impl_;
    if (m.state != ClientState::InRoom || data.size() > rp::kMaxArgumentBytes) return false;
    // The only send that marks its packet as state for the link.
    return m.Send(rp::Encode(rp::State{viewId, data}), true);
}

void RoomClient::Service(int timeoutMs) {
    // With its own thread the worker already pumps the link, so this does nothing.
    if (impl_->settings.ownThread) return;
    std::lock_guard lock(impl_->mutex);
    impl_->PumpLocked(timeoutMs);
}

std::vector<NetEvent> RoomClient::Poll() {
    Impl& m = *impl_;
    std::vector<Incoming> in;
    {
        std::lock_guard lock(m.mutex);
        // Takes the whole queue in one short lock. The packets are then handled unlocked, as
        // Send() and Closed() lock for themselves; whatever arrives meanwhile waits for the next
        // Poll().
        in.swap(m.inbox);
    }
    std::vector<NetEvent> out;
    for (Incoming& i : in) {
        switch (i.type) {
            case Incoming::Connected: {
                rp::Hello h{m.version, m.playerName};
                m.Send(rp::Encode(h));
                break;
            }
            case Incoming::Packet:
                m.Handle(out, i.data);
                break;
            case Incoming::Closed:
                // A close that arrives after the session has already ended is not reported a
                // second time.
                if (m.state != ClientState::Disconnected) m.Closed(out);
                break;
            case Incoming::Local:
                out.push_back(std::move(i.local));
                break;
        }
    }
    // Checked after the messages, so a Welcome or LeftRoom handled above, which sets nextList to
    // now, gets its first list request out in the same Poll().
    if (m.state == ClientState::InLobby && m.settings.roomListIntervalMs > 0 &&
        Clock::now() >= m.nextList) {
        m.nextList = Clock::now() + std::chrono::milliseconds(m.settings.roomListIntervalMs);
        m.Send(rp::Encode(rp::ListRooms{}));
    }
    // A join or a leave the server never answers would leave the player waiting for ever.
    if ((m.state == ClientState::Joining || m.state == ClientState::Leaving) &&
        Clock::now() > m.deadline) {
        m.refused = m.state == ClientState::Joining
                        ? "The room server did not answer the request for a room."
                        : "The room server did not answer the request to leave the room.";
        // The deadlines are looked at after the inbox, so an answer already received still counts
        // even if it came late. With the default of 5000 ms, a join sent at 0 ms and still open at
        // the first Poll() after 5000 ms ends in a Disconnected event with this text.
        m.Closed(out);
    }
    // A server that takes the connection but never answers the greeting.
    if (m.state == ClientState::Connecting && !m.welcomed && Clock::now() > m.deadline) {
        // A reason from a Refused message is kept, as it tells the player more than the missing
        // answer does.
        if (m.refused.empty())
            m.refused = "No answer from the room server at " + m.serverHost + ":" +
                        std::to_string(m.serverPort) + ".";
        m.Closed(out);
    }
    return out;
}

void RoomClient::Impl::Handle(std::vector<NetEvent>& out, const std::string& packet) {
    switch (rp::KindOf(packet)) {
        case rp::Kind::Welcome: {
            rp::Welcome w;
            if (!rp::Decode(packet, w)) return Garbled(out, "Welcome");
            // False on the Welcome that follows a redirect, because welcomed survives the change
            // of server; ConnectedToLobby is thus sent once per session.
            bool first = !welcomed;
            welcomed = true;
            state = ClientState::InLobby;
            if (redirecting) {
                redirecting = false;
                // Takes up the join that the first server passed on. The flag tells the new server
                // that it began as a random join.
                Send(rp::Encode(rp::JoinRoom{redirect.room, redirect.op == rp::RoomOp::Random}));
                state = ClientState::Joining;
                deadline = Clock::now() + std::chrono::milliseconds(settings.answerTimeoutMs);
            } else if (first) {
                Emit(out, NetEventType::ConnectedToLobby);
            }
            nextList = Clock::now();
            return;
        }
        case rp::Kind::Refused: {
            rp::Refused r;
            if (!rp::Decode(packet, r)) return Garbled(out, "Refused");
            // Only remembered here. The event follows when the link closes or the greeting's
            // deadline passes, and carries this reason.
            refused = r.reason;
            return;
        }
        case rp::Kind::RoomList: {
            rp::RoomList l;
            if (!rp::Decode(packet, l)) return Garbled(out, "RoomList");
            rooms.clear();
            for (auto& r : l.rooms) rooms.push_back({r.name, r.players, r.maxPlayers});
            Emit(out, NetEventType::RoomListUpdated);
            return;
        }
        case rp::Kind::Joined: {
            rp::Joined j;
            if (!rp::Decode(packet, j)) return Garbled(out, "Joined");
            state = ClientState::InRoom;
            room = j.room;
            // The actor and master numbers must be in place before the player list is built, since
            // its isMaster and isLocal flags compare against them.
            actor = j.actor;
            master = j.master;
            maxPlayers = j.maxPlayers;
            open = j.open;
            nextView = 1;
            players.clear();
            for (auto& p : j.players)
                players.push_back({p.actor, p.name, p.actor == master, p.actor == actor});
            if (j.created) Emit(out, NetEventType::CreatedRoom);
            Emit(out, NetEventType::JoinedRoom);
            // Objects already in the room follow as ordinary ObjectCreated events, after
            // JoinedRoom, so listeners know the room before its objects appear.
            for (auto& o : j.objects) {
                NetEvent e;
                e.type = NetEventType::ObjectCreated;
                e.object = FromWire(o);
                out.push_back(std::move(e));
            }
            return;
        }
        case rp::Kind::OpFailed: {
            rp::OpFailed f;
            if (!rp::Decode(packet, f)) return Garbled(out, "OpFailed");
            // The failed request leaves the client in the lobby, free to try another room at once.
            // An operation other than Create or Random is reported as JoinRoomFailed.
            if (state == ClientState::Joining) state = ClientState::InLobby;
            Emit(out,
                 f.op == rp::RoomOp::Create   ? NetEventType::CreateRoomFailed
                 : f.op == rp::RoomOp::Random ? NetEventType::RandomJoinFailed
                                              : NetEventType::JoinRoomFailed,
                 f.reason);
            return;
        }
        case rp::Kind::PlayerJoined: {
            rp::PlayerJoined p;
            if (!rp::Decode(packet, p)) return Garbled(out, "PlayerJoined");
            if (state != ClientState::InRoom) return;
            players.push_back({p.player.actor, p.player.name, false, false});
            NetEvent e;
            e.type = NetEventType::PlayerJoined;
            e.player = players.back();
            out.push_back(std::move(e));
            return;
        }
        case rp::Kind::PlayerLeft: {
            rp::PlayerLeft p;
            if (!rp::Decode(packet, p)) return Garbled(out, "PlayerLeft");
            if (state != ClientState::InRoom) return;
            NetEvent e;
            e.type = NetEventType::OtherPlayerLeft;
            // Looked up before the player is erased and the master replaced, so the event still
            // has the name and the old master flag. If master 1 leaves and 2 takes over,
            // OtherPlayerLeft shows player 1 as master, then MasterChanged shows player 2.
            e.player = PlayerOf(p.actor);
            std::erase_if(players, [&](const NetPlayer& q) { return q.actorNumber == p.actor; });
            bool handed = p.master != master;
            master = p.master;
            for (NetPlayer& q : players) q.isMaster = q.actorNumber == master;
            out.push_back(std::move(e));
            if (handed) {
                NetEvent h;
                h.type = NetEventType::MasterChanged;
                h.player = PlayerOf(master);
                out.push_back(std::move(h));
            }
            return;
        }
        case rp::Kind::LeftRoom: {
            // A leave is also accepted from InRoom, without a request from this client.
            if (state != ClientState::InRoom && state != ClientState::Leaving) return;
            ClearRoom();
            state = ClientState::InLobby;
            Emit(out, NetEventType::LeftRoom);
            nextList = Clock::now();
            return;
        }
        case rp::Kind::CallFrom: {
            rp::CallFrom c;
            if (!rp::Decode(packet, c)) return Garbled(out, "CallFrom");
            // Calls still on their way while the client is leaving are dropped here; the other
            // room messages do the same.
            if (state != ClientState::InRoom) return;
            NetEvent e;
            e.type = NetEventType::Call;
            e.viewId = c.viewId;
            e.method = std::move(c.method);
            e.arg = FromWire(c.arg);
            e.sender = {c.sender, c.senderIsMaster};
            out.push_back(std::move(e));
            return;
        }
        case rp::Kind::ObjectCreated: {
            rp::ObjectCreated c;
            if (!rp::Decode(packet, c)) return Garbled(out, "ObjectCreated");
            if (state != ClientState::InRoom) return;
            NetEvent e;
            e.type = NetEventType::ObjectCreated;
            e.object = FromWire(c.object);
            out.push_back(std::move(e));
            return;
        }
        case rp::Kind::ObjectDestroyed: {
            rp::ObjectDestroyed d;
            if (!rp::Decode(packet, d)) return Garbled(out, "ObjectDestroyed");
            if (state != ClientState::InRoom) return;
            NetEvent e;
            e.type = NetEventType::ObjectDestroyed;
            e.viewId = d.viewId;
            // Stored in both places, so a handler may read the number from the event or from its
            // object.
            e.object.viewId = d.viewId;
            out.push_back(std::move(e));
            return;
        }
        case rp::Kind::StateFrom: {
            rp::StateFrom s;
            if (!rp::Decode(packet, s)) return Garbled(out, "StateFrom");
            if (state != ClientState::InRoom) return;
            NetEvent e;
            e.type = NetEventType::State;
            e.viewId = s.viewId;
            // The master flag comes from this client's current view, whereas a call carries the
            // one the server sent with it.
            e.sender = {s.sender, s.sender == master};
            e.data = std::move(s.data);
            out.push_back(std::move(e));
            return;
        }
        case rp::Kind::RoomOpenChanged: {
            rp::RoomOpenChanged o;
            if (!rp::Decode(packet, o)) return Garbled(out, "RoomOpenChanged");
            if (state != ClientState::InRoom) return;
            open = o.open;
            Emit(out, NetEventType::RoomOpenChanged);
            return;
        }
        case rp::Kind::Redirect: {
            rp::Redirect r;
            if (!rp::Decode(packet, r)) return Garbled(out, "Redirect");
            // Only a pending join can be moved to another server. The state stays Joining
            // throughout, so connected() remains true while the link is replaced.
            if (state != ClientState::Joining) return;
            redirect = r;
            redirecting = true;
            std::string err;
            {
                std::lock_guard lock(mutex);
                CloseLocked();
                err = OpenLocked(r.host, r.port);
            }
            serverHost = r.host;
            serverPort = r.port;
            // The wait starts again with the connect timeout, for the new link and its greeting;
            // the Welcome then sets the answer timeout for the join itself.
            deadline = Clock::now() + std::chrono::milliseconds(settings.connectTimeoutMs);
            if (!err.empty()) {
                refused = err;
                Closed(out);
            }
            return;
        }
        default:
            return;  // a newer server's message this client does not know
    }
}

ClientState RoomClient::state() const {
    return impl_->state;
}
bool RoomClient::connected() const {
    return impl_->state != ClientState::Disconnected && impl_->state != ClientState::Connecting;
}
bool RoomClient::insideLobby() const {
    return impl_->state == ClientState::InLobby;
}
// Leaving still counts as inside, since the room view is kept until the server confirms.
bool RoomClient::inRoom() const {
    return impl_->state == ClientState::InRoom || impl_->state == ClientState::Leaving;
}
bool RoomClient::isMasterClient() const {
    // Without the first test a client outside a room would count as master, with both numbers at
    // 0.
    return inRoom() && impl_->actor == impl_->master;
}
int RoomClient::actorNumber() const {
    return impl_->actor;
}
const std::string& RoomClient::roomName() const {
    return impl_->room;
}
int RoomClient::playerCount() const {
    return static_cast<int>(impl_->players.size());
}
int RoomClient::maxPlayers() const {
    return impl_->maxPlayers;
}
bool RoomClient::roomOpen() const {
    return impl_->open;
}
// Refers to the live list, which Poll() and Disconnect() change; copy it to keep it beyond them.
const std::vector<NetPlayer>& RoomClient::players() const {
    return impl_->players;
}
const std::vector<NetRoomInfo>& RoomClient::roomList() const {
    return impl_->rooms;
}
const std::string& RoomClient::lastError() const {
    return impl_->error;
}

int RoomClient::ping() const {
    // Locked, unlike the getters above, because the link is shared with the worker.
    std::lock_guard lock(impl_->mutex);
    return impl_->link->roundTripMs();
}

int RoomClient::socketHandle() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->link->socketHandle();
}

}  // namespace qv::net
