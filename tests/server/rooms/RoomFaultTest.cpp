// Faults against real processes on loopback: two room-server processes with default
// settings sharing one Redis of the test's own, players in this process.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "server/rooms/RoomTestSupport.h"

namespace qv::test {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Asks for the room list every 50 ms (well inside the message allowance) until `pred`.
bool ListUntil(RoomPlayer& p, const std::function<bool(const std::vector<net::NetRoomInfo>&)>& pred,
               int timeoutMs) {
    auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < until) {
        p.client.RequestRoomList();
        if (PollUntil(
                {&p}, [&] { return pred(p.client.roomList()); }, 50))
            return true;
    }
    return false;
}

bool Listed(const std::vector<net::NetRoomInfo>& rooms, const std::string& name) {
    return std::any_of(rooms.begin(), rooms.end(), [&](auto& r) { return r.name == name; });
}

struct Cluster {
    TestRedis redis;
    std::unique_ptr<RoomProcess> east, west;
    explicit Cluster(std::vector<std::string> args = {}) {
        if (!redis.ok()) return;
        args.insert(args.end(), {"--presence", redis.url()});
        east = std::make_unique<RoomProcess>(args);
        west = std::make_unique<RoomProcess>(args);
    }
    bool ok() const { return redis.ok() && east && east->ok() && west && west->ok(); }
};

// Ann makes the room on east; Bob finds it through west and is sent on to it.
void StartRace(Cluster& c, RoomPlayer& ann, RoomPlayer& bob, const std::string& room) {
    ASSERT_TRUE(JoinProcess(ann, *c.east));
    ASSERT_TRUE(ann.client.CreateRoom(room, 2));
    ASSERT_TRUE(ann.Next(NetEventType::JoinedRoom, 5000));
    ASSERT_TRUE(JoinProcess(bob, *c.west));
    ASSERT_TRUE(ListUntil(
        bob, [&](auto& rooms) { return Listed(rooms, room); }, 5000));
    ASSERT_TRUE(bob.client.JoinRoom(room));
    ASSERT_TRUE(bob.Next(NetEventType::JoinedRoom, 5000));
    ASSERT_TRUE(ann.Next(NetEventType::PlayerJoined, 5000));
}

// Ann calls Bob every 20 ms for `ms` while `meanwhile` runs once; the slowest delivery in
// ms, or a negative figure when a call did not arrive.
double SlowestCall(RoomPlayer& ann, RoomPlayer& bob, int ms,
                   const std::function<void()>& meanwhile = {}) {
    std::vector<Clock::time_point> sent;
    size_t seen = bob.events.size();
    double slowest = 0;
    size_t got = 0;
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    std::thread side;
    if (meanwhile) side = std::thread(meanwhile);
    auto drain = [&] {
        ann.Poll();
        bob.Poll();
        for (; seen < bob.events.size(); ++seen) {
            const NetEvent& e = bob.events[seen];
            auto n = std::get_if<int>(&e.arg);
            if (e.type != NetEventType::Call || e.method != "Tick" || !n) continue;
            slowest = std::max(slowest, MsSince(sent[static_cast<size_t>(*n)]));
            ++got;
        }
    };
    while (Clock::now() < end) {
        sent.push_back(Clock::now());
        ann.client.Call(1, "Tick", net::CallTarget::Others, static_cast<int>(sent.size() - 1));
        auto next = Clock::now() + std::chrono::milliseconds(20);
        while (Clock::now() < next) {
            drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    auto until = Clock::now() + std::chrono::seconds(3);
    while (got < sent.size() && Clock::now() < until) {
        drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (side.joinable()) side.join();
    return got == sent.size() ? slowest : -1;
}

void ExpectUndisturbed(RoomPlayer& ann, RoomPlayer& bob) {
    for (RoomPlayer* p : {&ann, &bob}) {
        EXPECT_EQ(p->Count(NetEventType::OtherPlayerLeft), 0u) << p->name;
        EXPECT_EQ(p->Count(NetEventType::Disconnected), 0u) << p->name;
    }
}

// One UDP socket on 127.0.0.2 opens many ENet peers and never greets.
void Hoarding(Cluster& c) {
    ASSERT_EQ(enet_initialize(), 0);
    ENetAddress local{};
    enet_address_set_host_ip(&local, "127.0.0.2");
    ENetHost* hoarder = enet_host_create(&local, 200, 2, 0, 0);
    ASSERT_TRUE(hoarder);
    ENetAddress server{};
    enet_address_set_host_ip(&server, "127.0.0.1");
    server.port = static_cast<enet_uint16>(c.east->port());
    for (int i = 0; i < 200; ++i) enet_host_connect(hoarder, &server, 2, 0);
    int most = 0;  // peers held at once so far
    auto held = [&](const std::vector<ENetPeer*>& among) {
        int n = 0;
        for (ENetPeer* p : among) n += p->state == ENET_PEER_STATE_CONNECTED;
        return n;
    };
    std::vector<ENetPeer*> all;
    for (size_t i = 0; i < hoarder->peerCount; ++i) all.push_back(&hoarder->peers[i]);
    auto pump = [&](int ms) {
        auto until = Clock::now() + std::chrono::milliseconds(ms);
        ENetEvent e;
        while (Clock::now() < until) {
            while (enet_host_service(hoarder, &e, 5) > 0)
                if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
            most = std::max(most, held(all));
        }
    };
    pump(1000);
    // Counted before the greeting deadline: later, a peer the server dropped can still look
    // connected here for a moment while its replacement is admitted, on a busy machine.
    const int mostBeforeDeadline = most;
    std::vector<ENetPeer*> first;  // admitted in the first second
    for (ENetPeer* p : all)
        if (p->state == ENET_PEER_STATE_CONNECTED) first.push_back(p);
    RoomPlayer ann("Ann"), bob("Bob");  // from 127.0.0.1, while the hoarder holds its share
    ASSERT_TRUE(JoinProcess(ann, *c.east));
    ASSERT_TRUE(JoinProcess(bob, *c.east));
    ASSERT_TRUE(ann.client.CreateRoom("open", 2));
    EXPECT_TRUE(ann.Next(NetEventType::JoinedRoom, 5000));
    // The ungreeted ones are dropped after the greeting deadline (others may take their
    // places, within the same share).
    for (int i = 0; i < 40 && held(first) > 0; ++i) pump(100);
    int left = held(first);
    enet_host_destroy(hoarder);
    std::printf(
        "hoarding: at most %d of 200 peers held from one address before the greeting "
        "deadline; %zu admitted first, %d of them left after it\n",
        mostBeforeDeadline, first.size(), left);
    EXPECT_FALSE(first.empty());
    // 32 admitted; ENet lets four more through the handshake to be told why they are not.
    EXPECT_LE(mostBeforeDeadline, 32 + 4);
    EXPECT_EQ(left, 0);
}

void RedisStalled(Cluster& c) {
    RoomPlayer ann("Ann"), bob("Bob"), cid("Cid");
    StartRace(c, ann, bob, "stall");
    ASSERT_TRUE(JoinProcess(cid, *c.east));
    c.redis.Pause();
    const NetEvent* refused = nullptr;
    double slowest = SlowestCall(ann, bob, 5000, [&] {
        // A creation needs the shared lobby: an honest answer, while the race goes on.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (cid.client.CreateRoom("during-stall", 2))
            refused = cid.Next(NetEventType::CreateRoomFailed, 4000);
    });
    c.redis.Resume();
    std::printf("redis stalled 5 s: slowest call in the race %.1f ms\n", slowest);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->text.find("busy"), std::string::npos) << refused->text;
    EXPECT_GE(slowest, 0) << "a call was lost";
    // The old relay waited for Redis on its own thread: half a second or more.
    EXPECT_LT(slowest, 400);
    ExpectUndisturbed(ann, bob);
    // Back: creation works again once the lobby has reconnected.
    bool created = false;
    for (int i = 0; i < 20 && !created; ++i) {
        ASSERT_TRUE(cid.client.CreateRoom("after-stall", 2));
        PollUntil(
            {&cid}, [&] { return cid.client.state() != net::ClientState::Joining; }, 5000);
        created = cid.client.inRoom();
        if (!created) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_TRUE(created);
}

void RedisKilled(Cluster& c) {
    RoomPlayer ann("Ann"), bob("Bob"), cid("Cid");
    StartRace(c, ann, bob, "race");
    ASSERT_TRUE(JoinProcess(cid, *c.west));
    c.redis.Kill();
    ASSERT_TRUE(cid.client.CreateRoom("fresh name", 2));
    const NetEvent* refused = cid.Next(NetEventType::CreateRoomFailed, 5000);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text, "The room service is busy, try again.");
    // A search cannot know the other processes' rooms either: no room of its own.
    ASSERT_TRUE(cid.client.MatchRoom(2));
    const NetEvent* search = cid.Next(NetEventType::JoinRoomFailed, 5000);
    ASSERT_TRUE(search);
    EXPECT_EQ(search->text, "The room service is busy, try again.");
    EXPECT_GE(SlowestCall(ann, bob, 1000), 0);
    ExpectUndisturbed(ann, bob);
}

void RedisRestarted(Cluster& c) {
    RoomPlayer ann("Ann"), bob("Bob"), cid("Cid");
    ASSERT_TRUE(JoinProcess(ann, *c.east));
    ASSERT_TRUE(ann.client.CreateRoom("alpha", 2));
    ASSERT_TRUE(ann.Next(NetEventType::JoinedRoom, 5000));
    ASSERT_TRUE(c.redis.Restart());  // empty: the rooms must be written again
    ASSERT_TRUE(JoinProcess(bob, *c.west));
    ASSERT_TRUE(JoinProcess(cid, *c.west));
    ASSERT_TRUE(ListUntil(
        bob, [](auto& rooms) { return Listed(rooms, "alpha"); }, 5000));
    ASSERT_TRUE(cid.client.CreateRoom("alpha", 2));
    const NetEvent* taken = cid.Next(NetEventType::CreateRoomFailed, 5000);
    ASSERT_TRUE(taken);
    EXPECT_NE(taken->text.find("already exists"), std::string::npos) << taken->text;
    ASSERT_TRUE(bob.client.JoinRoom("alpha"));
    ASSERT_TRUE(bob.Next(NetEventType::JoinedRoom, 5000));
    EXPECT_TRUE(ann.Next(NetEventType::PlayerJoined, 5000));
}

void ProcessKilled(Cluster& c) {
    RoomPlayer ann("Ann"), bob("Bob");
    ASSERT_TRUE(JoinProcess(bob, *c.west));
    ASSERT_TRUE(bob.client.CreateRoom("doomed", 2));
    ASSERT_TRUE(bob.Next(NetEventType::JoinedRoom, 5000));
    ASSERT_TRUE(JoinProcess(ann, *c.east));
    ASSERT_TRUE(ListUntil(
        ann, [](auto& rooms) { return Listed(rooms, "doomed"); }, 5000));
    auto killed = Clock::now();
    c.west->Kill();
    ASSERT_TRUE(ListUntil(
        ann, [](auto& rooms) { return !Listed(rooms, "doomed"); }, 5000));
    double gone = MsSince(killed);
    std::printf("process killed: its room left the other's list after %.0f ms\n", gone);
    EXPECT_LT(gone, 1000 + 100);  // the lease, plus one list round trip
    // No join is sent to the dead process.
    ASSERT_TRUE(ann.client.JoinRoom("doomed"));
    const NetEvent* failed = ann.Next(NetEventType::JoinRoomFailed, 5000);
    ASSERT_TRUE(failed);
    EXPECT_NE(failed->text.find("No room"), std::string::npos) << failed->text;
}

struct FaultCase {
    const char* name;
    void (*run)(Cluster&);
};
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

const FaultCase kCases[] = {
    {"SlotHoardingFromOneAddress", Hoarding},
    {"RedisStalledWhileARaceRelays", RedisStalled},
    {"RedisKilledGivesAnHonestReason", RedisKilled},
    {"RedisRestartedGetsTheRoomsBackAndNamesStayUnique", RedisRestarted},
    {"ProcessKilledLeavesTheLobbyWithinASecond", ProcessKilled},
};

// Two players press "search" a moment apart on two processes sharing the lobby (each
// spreading its players over its relays): they always meet in one room, whichever
// process holds it. Then a closed room and a full one take no searcher.
TEST(RoomMatchTest, SimultaneousSearchesOnTwoProcessesAlwaysMeet) {
    Cluster c({"--rooms-per-address", "1000,10000"});
    ASSERT_TRUE(c.ok()) << "redis-server or quorvane-server did not start";
    const RoomProcess* servers[] = {c.east.get(), c.west.get()};
    constexpr int kGapsMs[] = {0, 10, 50, 100};
    int round = 0;
    for (int gap : kGapsMs) {
        for (int i = 0; i < 25; ++i, ++round) {
            SCOPED_TRACE(testing::Message() << "gap " << gap << " ms, try " << i);
            RoomPlayer a("Ann"), b("Bob");
            // Either process may search first.
            ASSERT_TRUE(JoinProcess(a, *servers[round % 2]));
            ASSERT_TRUE(JoinProcess(b, *servers[(round + 1) % 2]));
            ASSERT_TRUE(a.client.MatchRoom(2));
            if (gap > 0)
                PollUntil(
                    {&a, &b}, [] { return false; }, gap);
            ASSERT_TRUE(b.client.MatchRoom(2));
            ASSERT_TRUE(PollUntil(
                {&a, &b},
                [&] { return a.client.playerCount() == 2 && b.client.playerCount() == 2; }, 8000));
            EXPECT_EQ(a.client.roomName(), b.client.roomName());
            EXPECT_EQ(a.Count(NetEventType::CreatedRoom) + b.Count(NetEventType::CreatedRoom), 1u);
            if (testing::Test::HasFailure()) return;
        }
    }

    // A waiting room its master closes leaves the queue: the next search makes its own.
    RoomPlayer ann("Ann"), bob("Bob"), cid("Cid"), dee("Dee"), eve("Eve");
    ASSERT_TRUE(JoinProcess(ann, *c.east));
    ASSERT_TRUE(ann.client.MatchRoom(3));
    ASSERT_TRUE(ann.Next(NetEventType::CreatedRoom, 5000));
    ASSERT_TRUE(ann.client.SetRoomOpen(false));
    ASSERT_TRUE(JoinProcess(bob, *c.west));
    ASSERT_TRUE(PollUntil(
        {&ann, &bob}, [&] { return !ann.client.roomOpen(); }, 3000));
    ASSERT_TRUE(bob.client.MatchRoom(3));
    ASSERT_TRUE(bob.Next(NetEventType::CreatedRoom, 5000));
    EXPECT_NE(bob.client.roomName(), ann.client.roomName());
    // One filled by named joins leaves it too.
    for (RoomPlayer* p : {&cid, &dee}) {
        ASSERT_TRUE(JoinProcess(*p, *c.east));
        ASSERT_TRUE(ListUntil(
            *p, [&](auto& rooms) { return Listed(rooms, bob.client.roomName()); }, 5000));
        ASSERT_TRUE(p->client.JoinRoom(bob.client.roomName()));
        ASSERT_TRUE(p->Next(NetEventType::JoinedRoom, 5000)) << p->name;
    }
    ASSERT_TRUE(JoinProcess(eve, *c.west));
    ASSERT_TRUE(eve.client.MatchRoom(3));
    ASSERT_TRUE(eve.Next(NetEventType::CreatedRoom, 5000));
    EXPECT_EQ(eve.Count(NetEventType::JoinRoomFailed), 0u);
}

class RoomFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(RoomFaultTest, Holds) {
    Cluster cluster;
    ASSERT_TRUE(cluster.ok()) << "redis-server or quorvane-server did not start";
    GetParam().run(cluster);
}

INSTANTIATE_TEST_SUITE_P(Faults, RoomFaultTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::test
