#pragma once
// The room service's wire format, shared by the game's client (engine/net) and the room
// server (server/rooms). One ENet packet carries one message: a kind byte, then the
// fields of that message in the order its Fields() lists them. Integers are little-endian,
// texts and byte strings are a 32-bit length followed by the bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qv::rooms {

inline constexpr char kGameVersion[] = "v1.0";
inline constexpr int kDefaultPort = 8471;

// ENet channels: calls and room traffic in order; the state stream on its own channel
// so a late picture never holds up a call.
inline constexpr int kChannelReliable = 0;
inline constexpr int kChannelState = 1;
inline constexpr int kChannelCount = 2;

// Limits the server enforces on everything a client sends.
inline constexpr size_t kMaxVersionBytes = 32;
inline constexpr size_t kMaxPlayerNameBytes = 32;
inline constexpr size_t kMaxRoomNameBytes = 64;
inline constexpr size_t kMaxMethodNameBytes = 64;
inline constexpr size_t kMaxTemplateNameBytes = 64;
inline constexpr size_t kMaxArgumentBytes = 16 * 1024;  // a picture update at most 16 KB
inline constexpr size_t kMaxPacketBytes = kMaxArgumentBytes + 1024;
inline constexpr int kMaxPlayersPerRoom = 16;
inline constexpr int kMaxRoomsListed = 100;
// Objects a player creates get view numbers actor * kViewsPerActor + 1 ...; scene views
// (fixed numbers such as 1) stay below kViewsPerActor.
inline constexpr int kViewsPerActor = 1000;
inline constexpr int kMaxObjectsPerActor = 64;

// A call's one argument: none, int, float, text (also any bytes, such as a JPEG) or bool,
// the same kinds a component's method table takes.
using CallArg = std::variant<std::monostate, int32_t, float, std::string, bool>;

enum class CallTarget : uint8_t { Others = 0, MasterClient = 1, All = 2 };
enum class RoomOp : uint8_t { Create = 0, Join = 1, Random = 2, Match = 3 };

enum class Kind : uint8_t {
    // client -> server
    Hello = 1,
    ListRooms,
    CreateRoom,
    JoinRoom,
    JoinRandom,
    LeaveRoom,
    SetRoomOpen,
    Call,
    CreateObject,
    DestroyObject,
    State,
    MatchRoom,
    // server -> client
    Welcome = 64,
    Refused,
    RoomList,
    Joined,
    OpFailed,
    PlayerJoined,
    PlayerLeft,
    LeftRoom,
    CallFrom,
    ObjectCreated,
    ObjectDestroyed,
    StateFrom,
    RoomOpenChanged,
    Redirect,
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
};

struct RoomSummary {
    std::string name;
    int32_t players = 0;
    int32_t maxPlayers = 0;
    template <class A>
    void Fields(A& a) {
        a(name), a(players), a(maxPlayers);
    }
};

struct PlayerInfo {
    int32_t actor = 0;
    std::string name;
    template <class A>
    void Fields(A& a) {
        a(actor), a(name);
    }
};

struct ObjectInfo {
    int32_t viewId = 0;
    int32_t owner = 0;  // actor number of the creator
    std::string templateName;
    Vec3 position;
    Quat rotation;
    int32_t group = 0;
    template <class A>
    void Fields(A& a) {
        a(viewId), a(owner), a(templateName), a(position), a(rotation), a(group);
    }
};

// --- client -> server ---
struct Hello {
    static constexpr Kind kKind = Kind::Hello;
    std::string version;
    std::string playerName;
    template <class A>
    void Fields(A& a) {
        a(version), a(playerName);
    }
};
struct ListRooms {
    static constexpr Kind kKind = Kind::ListRooms;
    template <class A>
    void Fields(A&) {}
};
struct CreateRoom {
    static constexpr Kind kKind = Kind::CreateRoom;
    std::string name;  // empty: the server names the room
    int32_t maxPlayers = 2;
    template <class A>
    void Fields(A& a) {
        a(name), a(maxPlayers);
    }
};
struct JoinRoom {
    static constexpr Kind kKind = Kind::JoinRoom;
    std::string name;
    bool asRandom = false;  // a random join sent on by another process: fails as one
    template <class A>
    void Fields(A& a) {
        a(name), a(asRandom);
    }
};
struct JoinRandom {
    static constexpr Kind kKind = Kind::JoinRandom;
    template <class A>
    void Fields(A&) {}
};
// The race search in one step: a seat in the oldest room that waits for players of this
// size, on whichever process holds it, or else a new room that waits for them. Answered
// by Joined (created when the room is new), a Redirect to the process of the room, or
// OpFailed with RoomOp::Match.
struct MatchRoom {
    static constexpr Kind kKind = Kind::MatchRoom;
    int32_t maxPlayers = 2;
    template <class A>
    void Fields(A& a) {
        a(maxPlayers);
    }
};
struct LeaveRoom {
    static constexpr Kind kKind = Kind::LeaveRoom;
    template <class A>
    void Fields(A&) {}
};
struct SetRoomOpen {
    static constexpr Kind kKind = Kind::SetRoomOpen;
    bool open = true;
    template <class A>
    void Fields(A& a) {
        a(open);
    }
};
struct Call {
    static constexpr Kind kKind = Kind::Call;
    CallTarget target = CallTarget::Others;
    int32_t viewId = 0;
    std::string method;
    CallArg arg;
    template <class A>
    void Fields(A& a) {
        a(target), a(viewId), a(method), a(arg);
    }
};
struct CreateObject {
    static constexpr Kind kKind = Kind::CreateObject;
    ObjectInfo object;  // owner is ignored: the server sets it to the sender
    template <class A>
    void Fields(A& a) {
        a(object);
    }
};
struct DestroyObject {
    static constexpr Kind kKind = Kind::DestroyObject;
    int32_t viewId = 0;
    template <class A>
    void Fields(A& a) {
        a(viewId);
    }
};
struct State {
    static constexpr Kind kKind = Kind::State;
    int32_t viewId = 0;
    std::string data;
    template <class A>
    void Fields(A& a) {
        a(viewId), a(data);
    }
};

// --- server -> client ---
struct Welcome {
    static constexpr Kind kKind = Kind::Welcome;
    std::string server;  // the address of the process that answered
    template <class A>
    void Fields(A& a) {
        a(server);
    }
};
struct Refused {
    static constexpr Kind kKind = Kind::Refused;
    std::string reason;  // shown to the player; the server disconnects right after
    template <class A>
    void Fields(A& a) {
        a(reason);
    }
};
struct RoomList {
    static constexpr Kind kKind = Kind::RoomList;
    std::vector<RoomSummary> rooms;  // open rooms with space, at most kMaxRoomsListed
    template <class A>
    void Fields(A& a) {
        a(rooms);
    }
};
struct Joined {
    static constexpr Kind kKind = Kind::Joined;
    std::string room;
    int32_t maxPlayers = 0;
    bool open = true;
    bool created = false;  // this client created the room
    int32_t actor = 0;     // this client's actor number
    int32_t master = 0;
    std::vector<PlayerInfo> players;  // in join order, this client included
    std::vector<ObjectInfo> objects;  // network objects already in the room
    template <class A>
    void Fields(A& a) {
        a(room), a(maxPlayers), a(open), a(created), a(actor), a(master), a(players), a(objects);
    }
};
struct OpFailed {
    static constexpr Kind kKind = Kind::OpFailed;
    RoomOp op = RoomOp::Join;
    std::string reason;
    template <class A>
    void Fields(A& a) {
        a(op), a(reason);
    }
};
struct PlayerJoined {
    static constexpr Kind kKind = Kind::PlayerJoined;
    PlayerInfo player;
    template <class A>
    void Fields(A& a) {
        a(player);
    }
};
struct PlayerLeft {
    static constexpr Kind kKind = Kind::PlayerLeft;
    int32_t actor = 0;
    int32_t master = 0;  // the master after this player left
    template <class A>
    void Fields(A& a) {
        a(actor), a(master);
    }
};
struct LeftRoom {
    static constexpr Kind kKind = Kind::LeftRoom;
    template <class A>
    void Fields(A&) {}
};
struct CallFrom {
    static constexpr Kind kKind = Kind::CallFrom;
    int32_t sender = 0;  // set by the server, never by the caller
    bool senderIsMaster = false;
    int32_t viewId = 0;
    std::string method;
    CallArg arg;
    template <class A>
    void Fields(A& a) {
        a(sender), a(senderIsMaster), a(viewId), a(method), a(arg);
    }
};
struct ObjectCreated {
    static constexpr Kind kKind = Kind::ObjectCreated;
    ObjectInfo object;
    template <class A>
    void Fields(A& a) {
        a(object);
    }
};
struct ObjectDestroyed {
    static constexpr Kind kKind = Kind::ObjectDestroyed;
    int32_t viewId = 0;
    template <class A>
    void Fields(A& a) {
        a(viewId);
    }
};
struct StateFrom {
    static constexpr Kind kKind = Kind::StateFrom;
    int32_t viewId = 0;
    int32_t sender = 0;
    std::string data;
    template <class A>
    void Fields(A& a) {
        a(viewId), a(sender), a(data);
    }
};
struct RoomOpenChanged {
    static constexpr Kind kKind = Kind::RoomOpenChanged;
    bool open = true;
    template <class A>
    void Fields(A& a) {
        a(open);
    }
};
// The room lives on another process: connect there and join it by name.
struct Redirect {
    static constexpr Kind kKind = Kind::Redirect;
    std::string host;
    int32_t port = 0;
    std::string room;
    RoomOp op = RoomOp::Join;
    template <class A>
    void Fields(A& a) {
        a(host), a(port), a(room), a(op);
    }
};

// --- encoding ---
class Writer {
public:
    std::string out;
    void operator()(bool v) { out.push_back(v ? 1 : 0); }
    void operator()(uint8_t v) { out.push_back(static_cast<char>(v)); }
    void operator()(int32_t v);
    void operator()(float v);
    void operator()(const std::string& v);
    void operator()(const Vec3& v) { (*this)(v.x), (*this)(v.y), (*this)(v.z); }
    void operator()(const Quat& v) { (*this)(v.x), (*this)(v.y), (*this)(v.z), (*this)(v.w); }
    void operator()(CallTarget v) { (*this)(static_cast<uint8_t>(v)); }
    void operator()(RoomOp v) { (*this)(static_cast<uint8_t>(v)); }
    void operator()(const CallArg& v);
    template <class T>
    void operator()(const std::vector<T>& v) {
        (*this)(static_cast<int32_t>(v.size()));
        for (const T& e : v) (*this)(e);
    }
    template <class T>
    requires requires(T& t, Writer& w) { t.Fields(w); }
    void operator()(const T& v) { const_cast<T&>(v).Fields(*this); }
};

// Reads fields back; any short, oversized or malformed field marks the reader bad and
// leaves the rest at their defaults.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return pos_ == in_.size(); }
    void operator()(bool& v);
    void operator()(uint8_t& v);
    void operator()(int32_t& v);
    void operator()(float& v);
    void operator()(std::string& v);
    void operator()(Vec3& v) { (*this)(v.x), (*this)(v.y), (*this)(v.z); }
    void operator()(Quat& v) { (*this)(v.x), (*this)(v.y), (*this)(v.z), (*this)(v.w); }
    void operator()(CallTarget& v);
    void operator()(RoomOp& v);
    void operator()(CallArg& v);
    template <class T>
    void operator()(std::vector<T>& v) {
        int32_t n = 0;
        (*this)(n);
        // Each element takes at least one byte, so a count beyond the rest is a lie.
        if (n < 0 || static_cast<size_t>(n) > in_.size() - pos_) return Fail();
        v.resize(static_cast<size_t>(n));
        for (T& e : v) (*this)(e);
    }
    template <class T>
    requires requires(T& t, Reader& r) { t.Fields(r); }
    void operator()(T& v) { v.Fields(*this); }

private:
    void Fail() { ok_ = false; }
    bool Take(size_t n, const char*& p);
    std::string_view in_;
    size_t pos_ = 0;
    bool ok_ = true;
};

template <class M>
std::string Encode(const M& m) {
    Writer w;
    w(static_cast<uint8_t>(M::kKind));
    w(m);
    return std::move(w.out);
}

// The kind byte of a packet; 0 when empty.
inline Kind KindOf(std::string_view packet) {
    return packet.empty() ? Kind{0} : static_cast<Kind>(static_cast<uint8_t>(packet[0]));
}

// Decodes a packet whose kind is M's; false when it is short, long or malformed.
template <class M>
bool Decode(std::string_view packet, M& m) {
    if (KindOf(packet) != M::kKind) return false;
    Reader r(packet.substr(1));
    r(m);
    return r.ok() && r.atEnd();
}

// Cleans a room or player name by the shared name rule (NameRule.h): false when it is not
// valid UTF-8 or longer than maxBytes.
bool CleanName(std::string_view in, size_t maxBytes, std::string& out);

}  // namespace qv::rooms
