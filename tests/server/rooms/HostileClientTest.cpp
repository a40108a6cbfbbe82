// Peers that break the protocol, or vanish without a word, must not harm the others.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <thread>

#include "server/protocol/RoomProtocol.h"
#include "server/rooms/RoomTestSupport.h"

namespace qv::test {
namespace {

// A bare ENet peer that sends whatever it is told to.
class RawPeer {
public:
    // Blocks for up to two seconds while the handshake runs, and sends no hello. A failed connect
    // shows only in connected(), so a caller that depends on the link must ask.
    explicit RawPeer(int port) {
        enet_initialize();
        host_ = enet_host_create(nullptr, 1, rooms::kChannelCount, 0, 0);
        ENetAddress a{};
        enet_address_set_host(&a, "127.0.0.1");
        a.port = static_cast<enet_uint16>(port);
        peer_ = enet_host_connect(host_, &a, rooms::kChannelCount, 0);
        // enet_host_connect only starts the handshake. It completes while the host is being
        // serviced, which WaitFor does.
        connected_ = WaitFor(ENET_EVENT_TYPE_CONNECT, 2000);
    }
    ~RawPeer() {
        if (host_) enet_host_destroy(host_);  // no goodbye: the server must notice by itself
    }
    bool connected() const { return connected_; }
    // The flush matters because nothing services the host between calls: without it the packet
    // would stay queued until the next WaitFor, and the vanishing-peer test never waits again
    // after sending.
    void Send(const std::string& bytes, int channel = rooms::kChannelReliable) {
        ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        enet_peer_send(peer_, static_cast<enet_uint8>(channel), p);
        enet_host_flush(host_);
    }
    // Waits for the server to hang up; the reason it sent on the way is kept.
    bool WaitDisconnect(int timeoutMs) { return WaitFor(ENET_EVENT_TYPE_DISCONNECT, timeoutMs); }
    std::string reason;

private:
    // Services the host until an event of the wanted type arrives or the time runs out. Other
    // events are used up on the way and leave no trace, except that a Refused message is kept in
    // `reason`. That is why a caller can read the reason once WaitDisconnect has returned.
    bool WaitFor(ENetEventType type, int timeoutMs) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < until) {
            ENetEvent e;
            while (enet_host_service(host_, &e, 5) > 0) {
                if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                    // The view borrows the packet's memory, so decoding and storing the reason
                    // must come before enet_packet_destroy.
                    std::string_view data(reinterpret_cast<const char*>(e.packet->data),
                                          e.packet->dataLength);
                    rooms::Refused r;
                    if (rooms::Decode(data, r)) reason = r.reason;
                    enet_packet_destroy(e.packet);
                }
                if (e.type == type) return true;
            }
        }
        return false;
    }
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    bool connected_ = false;
};

std::string Hello(const std::string& version = "v1.0") {
    return rooms::Encode(rooms::Hello{version, "raw"});
}

TEST(HostileClientTest, GarbageGetsThePeerDroppedAndOthersKeepPlaying) {
    auto server = StartRoomServer();
    RoomPlayer a("Ann"), b("Bob");
    ASSERT_TRUE(a.Join(*server));
    ASSERT_TRUE(b.Join(*server));
    ASSERT_TRUE(a.client.CreateRoom("race", 2));
    ASSERT_TRUE(a.Next(NetEventType::JoinedRoom));
    ASSERT_TRUE(b.client.JoinRoom("race"));
    ASSERT_TRUE(b.Next(NetEventType::JoinedRoom));

    std::string call = rooms::Encode(rooms::Call{rooms::CallTarget::Others, 1, "Go", {}});
    std::string lyingCount = rooms::Encode(rooms::Joined{});  // a server's message, from a client
    // The first six bytes of a good call are kept, then four bytes that read as 2,147,483,647 in
    // little-endian order, with nothing after them.
    std::string hugeLength = call.substr(0, 6) + std::string("\xff\xff\xff\x7f", 4);
    // This call carries no argument, so its last byte is the one that the unknown argument kind
    // case turns into 9.
    std::string badArgKind = call;
    badArgKind.back() = 9;
    std::string inRoom = rooms::Encode(rooms::CreateRoom{"raw-room", 2});
    // `hello` decides whether the peer greets first. `before`, when not empty, goes out between
    // the hello and the packet, for cases where the peer should first have a room of its own.
    struct Case {
        const char* what;
        bool hello;
        std::string packet;
        std::string before = {};
    };
    // Packets holding a NUL need an explicit length: built from the bare literal, the random bytes
    // would end after two of their five bytes.
    const Case cases[] = {
        {"empty packet before hello", false, ""},
        {"call before hello", false, call},
        {"random bytes", true, std::string("\x93\x11\x00\xfe\x42", 5)},
        {"unknown kind", true, std::string(1, '\x3f')},
        {"server message", true, lyingCount},
        {"text length past the end", true, hugeLength},
        {"unknown argument kind", true, badArgKind},
        {"trailing bytes", true, call + "x"},
        {"second hello", true, Hello()},
        {"object outside its view range", true,
         rooms::Encode(rooms::CreateObject{{5, 0, "PreSyncServer", {}, {}, 0}}), inRoom},
        {"method name of 65 bytes", true,
         rooms::Encode(rooms::Call{rooms::CallTarget::Others, 1, std::string(65, 'm'), {}}),
         inRoom},
        {"call argument of 16 KiB + 1", true,
         rooms::Encode(rooms::Call{rooms::CallTarget::Others, 1, "Pic",
                                   std::string(rooms::kMaxArgumentBytes + 1, 'j')}),
         inRoom},
        {"state of 16 KiB + 1", true,
         rooms::Encode(rooms::State{1001, std::string(rooms::kMaxArgumentBytes + 1, 's')})},
    };
    // Each case takes a new connection, since the server is expected to hang up on the one before.
    // A silent disconnect is not enough: a reason must have come first.
    for (const Case& c : cases) {
        RawPeer raw(server->port());
        ASSERT_TRUE(raw.connected()) << c.what;
        if (c.hello) raw.Send(Hello());
        if (!c.before.empty()) raw.Send(c.before);
        raw.Send(c.packet);
        EXPECT_TRUE(raw.WaitDisconnect(2000)) << c.what;
        EXPECT_FALSE(raw.reason.empty()) << c.what;
    }
    {
        RawPeer raw(server->port());
        raw.Send(Hello());
        // 40 KiB is far past the 16 KiB + 1 tried in the table, and here the wording of the reason
        // is checked as well.
        raw.Send(rooms::Encode(rooms::State{1001, std::string(40 * 1024, 'x')}));
        EXPECT_TRUE(raw.WaitDisconnect(2000));
        EXPECT_NE(raw.reason.find("too large"), std::string::npos);
    }

    // Ann and Bob have been in their room all along, so a call that still gets through shows that
    // the dropped peers did not take it down.
    ASSERT_TRUE(a.client.Call(1, "StillHere", net::CallTarget::Others));
    const NetEvent* got = b.Next(NetEventType::Call);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->method, "StillHere");
    // The counters are refreshed a few times a second.
    EXPECT_TRUE(PollUntil(
        {&a, &b}, [&] { return server->stats().clients == 2u; }, 2000));
}

TEST(HostileClientTest, OneAddressHoldsItsShareAndConnectsAtItsPace) {
    rooms::RoomServerConfig config;
    config.peersPerAddress = 2;
    // Set high so that the pace cannot be what turns Cid away; only the limit of two peers is left
    // to do it.
    config.connectsPerAddressPerSecond = 1000;
    auto server = StartRoomServer(config);
    RoomPlayer a("Ann"), b("Bob"), c("Cid");
    ASSERT_TRUE(a.Join(*server));
    ASSERT_TRUE(b.Join(*server));
    ASSERT_TRUE(c.client.Connect("127.0.0.1", server->port(), "v1.0", c.name));
    // Connect has already returned true. The refusal comes later, as an event with its text.
    const NetEvent* refused = c.Next(NetEventType::ConnectFailed);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->text.find("Too many players from your address"), std::string::npos)
        << refused->text;
    a.client.Disconnect();
    RoomPlayer d("Dan");  // a freed slot is there for the next one
    // The server may not have handled Ann's disconnect at the first try, so the join is repeated
    // for up to three seconds.
    EXPECT_TRUE(PollUntil(
        {&d}, [&] { return d.Join(*server); }, 3000));

    // The limits are now swapped: there is room for all eight players, and only the pace can
    // refuse them.
    config.peersPerAddress = 100;
    config.connectsPerAddressPerSecond = 1;  // bursts of 2
    auto paced = StartRoomServer(config);
    std::vector<std::unique_ptr<RoomPlayer>> players;
    for (int i = 0; i < 8; ++i) {
        players.push_back(std::make_unique<RoomPlayer>("P" + std::to_string(i)));
        ASSERT_TRUE(players.back()->client.Connect("127.0.0.1", paced->port(), "v1.0", "P"));
    }
    size_t joined = 0, tooFast = 0;
    for (auto& p : players) {
        PollUntil({p.get()}, [&] {
            return p->Count(NetEventType::ConnectedToLobby) +
                       p->Count(NetEventType::ConnectFailed) >
                   0;
        });
        joined += p->Count(NetEventType::ConnectedToLobby);
        // Only failures that name the pace are counted. One with any other cause makes the sum
        // below fall short of eight.
        for (const NetEvent& e : p->events)
            tooFast += e.type == NetEventType::ConnectFailed &&
                       e.text.find("Too many connections") != std::string::npos;
    }
    // A burst of two lets at least two in; with one more token a second, most of the other six
    // should be refused.
    EXPECT_GE(joined, 2u);
    EXPECT_GE(tooFast, 2u);  // eight at once: a slow machine gives at most a token or two more
    EXPECT_EQ(joined + tooFast, 8u);
}

TEST(HostileClientTest, APeerThatVanishesCountsAsLeftWithinTheTimeout) {
    rooms::RoomServerConfig config;
    config.timeoutMs = 1000;
    config.relayThreads = 1;  // a raw peer does not follow a redirect to another relay
    auto server = StartRoomServer(config);
    RoomPlayer a("Ann");
    ASSERT_TRUE(a.Join(*server));
    ASSERT_TRUE(a.client.CreateRoom("race", 2));
    ASSERT_TRUE(a.Next(NetEventType::JoinedRoom));
    {
        // The inner scope sets the moment of vanishing: the peer is destroyed at the closing
        // brace, after Ann has seen it join, so the departure she hears of is that of a real
        // member.
        RawPeer raw(server->port());
        raw.Send(Hello());
        raw.Send(rooms::Encode(rooms::JoinRoom{"race", false}));
        ASSERT_TRUE(a.Next(NetEventType::PlayerJoined));
    }  // gone without a disconnect
    // Five seconds leave plenty of slack over the one-second timeout set above.
    EXPECT_TRUE(a.Next(NetEventType::OtherPlayerLeft, 5000));
    EXPECT_TRUE(a.client.isMasterClient());
}

}  // namespace
}  // namespace qv::test
