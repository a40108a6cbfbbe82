// Two room-server processes' worth of servers sharing one lobby through a Redis of the
// test's own.
#include <gtest/gtest.h>

#include "server/rooms/RoomTestSupport.h"

namespace qv::test {
namespace {

TEST(SharedLobbyTest, RoomsOfTheOtherServerAreListedJoinedAndTheirNamesReserved) {
    TestRedis redis;
    ASSERT_TRUE(redis.ok()) << "redis-server did not start";
    rooms::RoomServerConfig config;
    config.presence = redis.url();
    auto east = StartRoomServer(config);
    auto west = StartRoomServer(config);
    ASSERT_TRUE(east->running() && west->running());

    RoomPlayer a("Ann"), b("Bob"), c("Cid");
    ASSERT_TRUE(a.Join(*east));
    ASSERT_TRUE(b.Join(*west));
    ASSERT_TRUE(c.Join(*west));
    ASSERT_TRUE(a.client.CreateRoom("", 2));
    ASSERT_TRUE(a.Next(NetEventType::JoinedRoom));
    std::string room = a.client.roomName();

    // The other server learns of the room within its directory refresh.
    ASSERT_TRUE(PollUntil(
        {&b},
        [&] {
            b.client.RequestRoomList();
            return b.client.roomList().size() == 1;
        },
        5000));
    EXPECT_EQ(b.client.roomList()[0].name, room);
    EXPECT_EQ(b.client.roomList()[0].playerCount, 1);

    ASSERT_TRUE(c.client.CreateRoom(room, 2));
    EXPECT_TRUE(c.Next(NetEventType::CreateRoomFailed));

    // Bob asks his own server for any room and is sent on to the one that holds it.
    ASSERT_TRUE(b.client.JoinRandomRoom());
    ASSERT_TRUE(b.Next(NetEventType::JoinedRoom, 5000));
    EXPECT_EQ(b.client.roomName(), room);
    EXPECT_EQ(b.Count(NetEventType::ConnectedToLobby), 1u);
    const NetEvent* joined = a.Next(NetEventType::PlayerJoined);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->player.name, "Bob");
    ASSERT_TRUE(b.client.Call(1, "AskJoinRoom", net::CallTarget::MasterClient, std::string("Bob")));
    EXPECT_TRUE(a.Next(NetEventType::Call));

    // Full now: neither a random join nor a join by name gets Cid in.
    ASSERT_TRUE(PollUntil(
        {&c},
        [&] {
            c.client.RequestRoomList();
            return c.client.roomList().empty();
        },
        5000));
    ASSERT_TRUE(c.client.JoinRandomRoom());
    EXPECT_TRUE(c.Next(NetEventType::RandomJoinFailed, 5000));
    ASSERT_TRUE(c.client.JoinRoom(room));
    EXPECT_TRUE(c.Next(NetEventType::JoinRoomFailed, 5000));
}

TEST(SharedLobbyTest, AnUnreachableRedisIsAStartError) {
    rooms::RoomServerConfig config;
    config.host = "127.0.0.1";
    config.port = 0;
    config.presence = "redis://127.0.0.1:1";
    rooms::RoomServer server;
    EXPECT_NE(server.Start(config).find("Redis"), std::string::npos);
    config.presence = "redis:/nowhere";
    EXPECT_NE(server.Start(config).find("redis://HOST:PORT"), std::string::npos);
}

}  // namespace
}  // namespace qv::test
