// The room server through the game's own client, on loopback.
#include <gtest/gtest.h>

#include "server/rooms/RoomTestSupport.h"

namespace qv::test {
namespace {

using net::CallTarget;

// Each test gets a fresh server with default settings. A test that needs other settings puts its
// own server in `server`, which destroys the default one.
class RoomServerTest : public ::testing::Test {
protected:
    void SetUp() override { server = StartRoomServer(); }
    // Two players in one room, `a` its master.
    void Pair(RoomPlayer& a, RoomPlayer& b, const std::string& room, int maxPlayers = 2) {
        // A failed ASSERT in here returns from Pair only; the calling test carries on.
        ASSERT_TRUE(a.Join(*server));
        ASSERT_TRUE(b.Join(*server));
        ASSERT_TRUE(a.client.CreateRoom(room, maxPlayers));
        ASSERT_TRUE(a.Next(NetEventType::JoinedRoom));
        ASSERT_TRUE(b.client.JoinRoom(room));
        ASSERT_TRUE(b.Next(NetEventType::JoinedRoom));
        // Waiting on Ann's side too means that both clients know of each other before the test
        // goes on, and that her later waits for PlayerJoined concern another newcomer.
        ASSERT_TRUE(a.Next(NetEventType::PlayerJoined));
    }
    std::unique_ptr<rooms::RoomServer> server;
};

TEST_F(RoomServerTest, RandomJoinFailsWithNoOpenRoomThenFindsTheRoomCreatedInstead) {
    RoomPlayer a("Ann"), b("Bob");
    ASSERT_TRUE(a.Join(*server));
    ASSERT_TRUE(b.Join(*server));
    // No room exists yet, so the search has to fail. Ann stays in the lobby and can create a room
    // straight away, without connecting again.
    ASSERT_TRUE(a.client.JoinRandomRoom());
    ASSERT_TRUE(a.Next(NetEventType::RandomJoinFailed));
    EXPECT_TRUE(a.client.insideLobby());

    // What the find box does on that event: a room without a name, for two.
    ASSERT_TRUE(a.client.CreateRoom("", 2));
    ASSERT_TRUE(a.Next(NetEventType::CreatedRoom));
    ASSERT_TRUE(a.Next(NetEventType::JoinedRoom));
    EXPECT_TRUE(a.client.isMasterClient());
    // The name was sent empty, so the one she sees now was chosen for her.
    EXPECT_FALSE(a.client.roomName().empty());

    ASSERT_TRUE(b.client.JoinRandomRoom());
    ASSERT_TRUE(b.Next(NetEventType::JoinedRoom));
    // A creator gets both CreatedRoom and JoinedRoom, so the missing CreatedRoom shows that Bob
    // entered Ann's room and did not make one.
    EXPECT_EQ(b.Count(NetEventType::CreatedRoom), 0u);
    EXPECT_EQ(b.client.roomName(), a.client.roomName());
    EXPECT_FALSE(b.client.isMasterClient());
    ASSERT_EQ(b.client.players().size(), 2u);
    EXPECT_EQ(b.client.players()[0].name, "Ann");
    EXPECT_TRUE(b.client.players()[0].isMaster);
    const NetEvent* joined = a.Next(NetEventType::PlayerJoined);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->player.name, "Bob");
    EXPECT_EQ(a.client.playerCount(), 2);
}

// Two players press "search" a moment apart, most often on two relay threads (the kernel
// spreads them): they always end up in the same room and never each in a room of their own.
TEST_F(RoomServerTest, SimultaneousSearchesAcrossRelaysAlwaysMeet) {
    rooms::RoomServerConfig one;
    one.relayThreads = 4;
    // Every player here comes from 127.0.0.1, two new ones a round.
    one.peersPerAddress = 1000;
    // Four gaps of 25 rounds with two players each make 200 connections from that one address, far
    // quicker than one client would normally open them.
    one.connectsPerAddressPerSecond = 100000;
    server = StartRoomServer(one);
    // With no gap the two searches overlap as closely as the test can manage; the longer gaps give
    // the first one a growing head start.
    constexpr int kGapsMs[] = {0, 10, 50, 100};
    for (int gap : kGapsMs) {
        for (int round = 0; round < 25; ++round) {
            SCOPED_TRACE(testing::Message() << "gap " << gap << " ms, round " << round);
            RoomPlayer a("Ann"), b("Bob");
            ASSERT_TRUE(a.Join(*server));
            ASSERT_TRUE(b.Join(*server));
            ASSERT_TRUE(a.client.MatchRoom(2));
            // The predicate never holds, so this is simply a pause of `gap` milliseconds during
            // which both clients are still polled.
            if (gap > 0)
                PollUntil(
                    {&a, &b}, [] { return false; }, gap);
            ASSERT_TRUE(b.client.MatchRoom(2));
            // Two players in separate rooms would each stay at a count of one, and this wait would
            // run out.
            ASSERT_TRUE(PollUntil({&a, &b}, [&] {
                return a.client.playerCount() == 2 && b.client.playerCount() == 2;
            }));
            EXPECT_EQ(a.client.roomName(), b.client.roomName());
            // One creation between the two of them: a second would mean that both had opened a
            // room, even if they met in the end.
            EXPECT_EQ(a.Count(NetEventType::CreatedRoom) + b.Count(NetEventType::CreatedRoom), 1u);
            // The EXPECT checks above do not stop the loop. Leaving at the first bad round avoids
            // repeating the failure, and the trace names its gap and round.
            if (HasFailure()) return;
        }
    }
    // A third search finds the full rooms taken and makes its own.
    RoomPlayer c("Cid");
    ASSERT_TRUE(c.Join(*server));
    ASSERT_TRUE(c.client.MatchRoom(2));
    ASSERT_TRUE(c.Next(NetEventType::CreatedRoom));
}

TEST_F(RoomServerTest, ClosedOrFullRoomRefusesANewcomer) {
    RoomPlayer a("Ann"), b("Bob"), c("Cid"), d("Dee");
    // Two players in a room for three leave one place free, so when Cid is refused below it can
    // only be because the room is closed.
    Pair(a, b, "race", 3);
    ASSERT_TRUE(c.Join(*server));
    // The request sits inside the predicate and is sent again on every check, because the first
    // list may be older than the room.
    ASSERT_TRUE(PollUntil({&c}, [&] {
        c.client.RequestRoomList();
        return c.client.roomList().size() == 1;
    }));
    EXPECT_EQ(c.client.roomList()[0].name, "race");
    EXPECT_EQ(c.client.roomList()[0].playerCount, 2);
    EXPECT_EQ(c.client.roomList()[0].maxPlayers, 3);

    ASSERT_TRUE(a.client.SetRoomOpen(false));
    // Once Bob hears of the change the server has handled it, so Cid's join cannot overtake the
    // closing.
    ASSERT_TRUE(b.Next(NetEventType::RoomOpenChanged));
    EXPECT_FALSE(b.client.roomOpen());
    ASSERT_TRUE(c.client.JoinRoom("race"));
    const NetEvent* refused = c.Next(NetEventType::JoinRoomFailed);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->text.find("closed"), std::string::npos);
    // A random join passes over the closed room and reports its own kind of failure, unlike the
    // join by name above.
    ASSERT_TRUE(c.client.JoinRandomRoom());
    EXPECT_TRUE(c.Next(NetEventType::RandomJoinFailed));
    ASSERT_TRUE(c.client.RequestRoomList());
    ASSERT_TRUE(c.Next(NetEventType::RoomListUpdated));
    EXPECT_TRUE(c.client.roomList().empty());  // a closed room is not listed
    // Refused attempts must not reach the players inside as arrivals.
    EXPECT_TRUE(a.Quiet(NetEventType::PlayerJoined, 100));

    // A room of two with two players in it is full even while open.
    ASSERT_TRUE(c.client.CreateRoom("duo", 2));
    ASSERT_TRUE(c.Next(NetEventType::JoinedRoom));
    ASSERT_TRUE(d.Join(*server));
    RoomPlayer e("Eve");
    ASSERT_TRUE(e.Join(*server));
    ASSERT_TRUE(d.client.JoinRoom("duo"));
    ASSERT_TRUE(d.Next(NetEventType::JoinedRoom));
    ASSERT_TRUE(e.client.JoinRoom("duo"));
    const NetEvent* full = e.Next(NetEventType::JoinRoomFailed);
    ASSERT_TRUE(full);
    EXPECT_NE(full->text.find("full"), std::string::npos);
}

TEST_F(RoomServerTest, MasterLeavingHandsTheRoomToTheRemainingPlayer) {
    RoomPlayer a("Ann"), b("Bob");
    Pair(a, b, "race");
    // Read while Ann is still in the room, to compare with the number that Bob is told.
    int annActor = a.client.actorNumber();
    ASSERT_TRUE(a.client.LeaveRoom());
    ASSERT_TRUE(a.Next(NetEventType::LeftRoom));
    // Leaving a room is not a disconnect: the client falls back to the lobby.
    EXPECT_TRUE(a.client.insideLobby());
    const NetEvent* left = b.Next(NetEventType::OtherPlayerLeft);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->player.actorNumber, annActor);
    EXPECT_EQ(left->player.name, "Ann");
    const NetEvent* master = b.Next(NetEventType::MasterChanged);
    ASSERT_TRUE(master);
    EXPECT_EQ(master->player.actorNumber, b.client.actorNumber());
    EXPECT_TRUE(b.client.isMasterClient());
    EXPECT_EQ(b.client.playerCount(), 1);

    // The new master's master calls are tagged as such.
    RoomPlayer c("Cid");
    ASSERT_TRUE(c.Join(*server));
    ASSERT_TRUE(c.client.JoinRoom("race"));
    ASSERT_TRUE(c.Next(NetEventType::JoinedRoom));
    // Bob did not create this room, so the master tag on his call shows that the server goes by
    // who is master now.
    ASSERT_TRUE(b.client.Call(1, "SendKickPlayer", CallTarget::Others, std::string("Cid")));
    const NetEvent* kick = c.Next(NetEventType::Call);
    ASSERT_TRUE(kick);
    EXPECT_TRUE(kick->sender.isMaster);
}

// Three players are needed to tell the targets apart: the master, the sender and a bystander who
// must hear nothing of a call to the master.
TEST_F(RoomServerTest, CallsReachTheirTargetsTaggedWithTheSender) {
    RoomPlayer a("Ann"), b("Bob"), c("Cid");
    Pair(a, b, "trio", 3);
    ASSERT_TRUE(c.Join(*server));
    ASSERT_TRUE(c.client.JoinRoom("trio"));
    ASSERT_TRUE(c.Next(NetEventType::JoinedRoom));

    ASSERT_TRUE(b.client.Call(1, "AskJoinRoom", CallTarget::MasterClient, std::string("Bob")));
    const NetEvent* ask = a.Next(NetEventType::Call);
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->method, "AskJoinRoom");
    EXPECT_EQ(ask->viewId, 1);
    EXPECT_EQ(std::get<std::string>(ask->arg), "Bob");
    EXPECT_EQ(ask->sender.actorNumber, b.client.actorNumber());
    EXPECT_FALSE(ask->sender.isMaster);
    // Neither the bystander nor the sender gets a copy of a call meant for the master alone.
    EXPECT_TRUE(c.Quiet(NetEventType::Call));
    EXPECT_EQ(b.Count(NetEventType::Call), 0u);

    // All: the sender's own copy comes out of its next Poll, the others get theirs.
    ASSERT_TRUE(a.client.Call(1, "SendStartGame", CallTarget::All));
    for (RoomPlayer* p : {&a, &b, &c}) {
        const NetEvent* start = p->Next(NetEventType::Call);
        ASSERT_TRUE(start) << p->name;
        EXPECT_EQ(start->method, "SendStartGame");
        EXPECT_TRUE(start->sender.isMaster);
        EXPECT_EQ(start->sender.actorNumber, a.client.actorNumber());
    }

    // Each argument kind arrives as sent, a picture-sized byte string included.
    std::string jpeg(16 * 1024, '\0');
    // The cast keeps the low eight bits, so i = 37 gives 259 and is stored as 3. As 7 is odd, the
    // pattern runs through all 256 byte values, NUL and bytes that are not valid text among them.
    for (size_t i = 0; i < jpeg.size(); ++i) jpeg[i] = static_cast<char>(i * 7);
    const std::vector<MethodArg> args = {MethodArg{}, MethodArg(42), MethodArg(2.5f),
                                         MethodArg(true), MethodArg(jpeg)};
    // All five calls are sent before the first is read, so the loop below also checks that they
    // arrive in order.
    for (const MethodArg& arg : args)
        ASSERT_TRUE(a.client.Call(1, "Echo", CallTarget::Others, arg));
    for (const MethodArg& arg : args) {
        const NetEvent* got = b.Next(NetEventType::Call);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->arg, arg) << "argument kind " << arg.index();
    }
    // The picture above was exactly 16 KiB and went through. One byte more is refused by the
    // client itself, as the false return shows.
    EXPECT_FALSE(a.client.Call(1, "Echo", CallTarget::Others, std::string(16 * 1024 + 1, 'x')));
}

TEST_F(RoomServerTest, ObjectsBelongToTheirCreatorAndStreamItsState) {
    RoomPlayer a("Ann"), b("Bob");
    Pair(a, b, "race");
    // The view number is returned at once, without waiting for the server, and a positive one
    // means success.
    int view = a.client.CreateObject("PreSyncServer", {0, 0, 0}, {});
    ASSERT_GT(view, 0);
    const NetEvent* made = b.Next(NetEventType::ObjectCreated);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->object.viewId, view);
    EXPECT_EQ(made->object.templateName, "PreSyncServer");
    EXPECT_EQ(made->object.ownerActor, a.client.actorNumber());

    ASSERT_TRUE(a.client.SendState(view, "frame-1"));
    const NetEvent* state = b.Next(NetEventType::State);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->viewId, view);
    EXPECT_EQ(state->data, "frame-1");
    // Nobody else may write or destroy it.
    ASSERT_TRUE(b.client.SendState(view, "forged"));
    EXPECT_FALSE(b.client.DestroyObject(view));
    EXPECT_TRUE(a.Quiet(NetEventType::State));

    // A late joiner is told about the objects already there.
    b.client.LeaveRoom();
    ASSERT_TRUE(b.Next(NetEventType::LeftRoom));
    ASSERT_TRUE(b.client.JoinRoom("race"));
    ASSERT_TRUE(b.Next(NetEventType::JoinedRoom));
    // Bob's first ObjectCreated was taken by the earlier wait, so this is a new one, sent because
    // he joined again.
    const NetEvent* again = b.Next(NetEventType::ObjectCreated);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->object.viewId, view);

    // The owner's objects die with it, before the others hear it left.
    a.client.Disconnect();
    ASSERT_TRUE(b.Next(NetEventType::OtherPlayerLeft, 5000));
    // `events` still holds what Next has returned, so positions in it give the order of arrival.
    // The object's end must stand before its owner's departure.
    auto gone = std::find_if(b.events.begin(), b.events.end(), [](const NetEvent& e) {
        return e.type == NetEventType::ObjectDestroyed;
    });
    auto left = std::find_if(b.events.begin(), b.events.end(), [](const NetEvent& e) {
        return e.type == NetEventType::OtherPlayerLeft;
    });
    ASSERT_NE(gone, b.events.end());
    EXPECT_EQ(gone->viewId, view);
    EXPECT_LT(gone - b.events.begin(), left - b.events.begin());
}

TEST_F(RoomServerTest, AnotherGameVersionIsRefusedWithItsReason) {
    // Compared exactly; the reason shows what came, quoted, so a stray space is visible.
    for (const char* version : {"v0.9", " v1.0 ", "V1.0", "v1.0\n"}) {
        RoomPlayer old("Old");
        ASSERT_TRUE(old.client.Connect("127.0.0.1", server->port(), version, "Old"));
        const NetEvent* refused = old.Next(NetEventType::ConnectFailed);
        ASSERT_TRUE(refused) << version;
        // The newline comes back as a question mark, so "v1.0\n" is shown as "v1.0?"; the spaces
        // in the padded version are shown as they came.
        std::string shown = std::string(version) == "v1.0\n" ? "v1.0?" : version;
        EXPECT_NE(refused->text.find("Game version \"" + shown + "\" is not supported"),
                  std::string::npos)
            << refused->text;
        EXPECT_NE(refused->text.find("(it needs \"v1.0\")"), std::string::npos) << refused->text;
        EXPECT_FALSE(old.client.connected());
        EXPECT_EQ(old.Count(NetEventType::ConnectedToLobby), 0u);
    }

    RoomPlayer current("New");
    EXPECT_TRUE(current.Join(*server));
}

TEST_F(RoomServerTest, NamesAreCheckedAndCleaned) {
    // Dropping the two control characters leaves "Ann Lee " and trimming the end gives "Ann Lee",
    // which is checked once she is in a room.
    RoomPlayer a("Ann\x07\n Lee ");
    ASSERT_TRUE(a.Join(*server));
    // The byte 0xff cannot occur in UTF-8. Such a name is refused outright, whereas control
    // characters are only removed.
    ASSERT_TRUE(a.client.CreateRoom("bad\xff", 2));
    ASSERT_TRUE(a.Next(NetEventType::CreateRoomFailed));
    ASSERT_TRUE(a.client.CreateRoom("Race\x01 1", 2));
    ASSERT_TRUE(a.Next(NetEventType::JoinedRoom));
    EXPECT_EQ(a.client.roomName(), "Race 1");
    EXPECT_EQ(a.client.players()[0].name, "Ann Lee");

    RoomPlayer b("Bob");
    ASSERT_TRUE(b.Join(*server));
    // Ann sent this name with a control character in it. The clash shows that names are compared
    // after cleaning, so two rooms cannot end up looking the same.
    ASSERT_TRUE(b.client.CreateRoom("Race 1", 2));
    const NetEvent* taken = b.Next(NetEventType::CreateRoomFailed);
    ASSERT_TRUE(taken);
    EXPECT_NE(taken->text.find("already exists"), std::string::npos);

    RoomPlayer broken("\xc0\xaf");  // an overlong slash
    // For a player the name is checked while connecting, so a broken one costs the whole
    // connection and not just a single request.
    ASSERT_TRUE(broken.client.Connect("127.0.0.1", server->port(), "v1.0", broken.name));
    EXPECT_TRUE(broken.Next(NetEventType::ConnectFailed));
}

TEST_F(RoomServerTest, AFloodingClientIsDroppedAndTheRoomGoesOn) {
    RoomPlayer a("Ann"), b("Bob");
    Pair(a, b, "race");
    // The calls go out without a poll in between, and their results are ignored because only the
    // disconnect matters. Ann is the master herself, so none of them is aimed at Bob.
    for (int i = 0; i < 1000; ++i) a.client.Call(1, "Spam", CallTarget::MasterClient);
    const NetEvent* dropped = a.Next(NetEventType::Disconnected);
    ASSERT_TRUE(dropped);
    EXPECT_NE(dropped->text.find("Too many"), std::string::npos);
    // To Bob the drop looks like any other departure, and the room passes to him.
    ASSERT_TRUE(b.Next(NetEventType::OtherPlayerLeft));
    EXPECT_TRUE(b.client.isMasterClient());
}

}  // namespace
}  // namespace qv::test
