// The race room on one device: the start handshake, the sender check, kicks,
// avatars, and how each way of leaving a race ends it.
#include "game/race/RaceFixture.h"

namespace qv {
namespace {

class RaceRoomTest : public RaceFixture {};

TEST_F(RaceRoomTest, MasterHandshakeClosesTheRoomAndStartsBothSidesPictureLinks) {
    InRoom(true);
    manager->StartGame();
    EXPECT_TRUE(link->closed);
    ASSERT_EQ(link->created, std::vector<std::string>{"PreSyncServer"});
    ASSERT_TRUE(manager->syncWrite);
    EXPECT_EQ(manager->syncWrite->name(), "PreSyncServer(Clone)");
    auto* writer = manager->syncWrite->GetComponent<SendViewEnemyNew>();
    EXPECT_TRUE(writer->isWriting);
    EXPECT_TRUE(link->WasSent("SendSyncServer"));
    EXPECT_FALSE(Modules::startViewOnline);

    // Step 3: the joiner's picture object exists, its reply arrives.
    link->RemoteObject("PreSyncClient");
    link->Arrive("SendSyncClient", {}, false);
    Frame();
    ASSERT_TRUE(manager->syncRead);
    EXPECT_EQ(manager->syncRead->name(), "PreSyncClient(Clone)");
    EXPECT_FALSE(manager->syncRead->GetComponent<SendViewEnemyNew>()->isWriting);
    EXPECT_EQ(link->sent.back().target, RoomTarget::all);
    // The start carries the master's lead, half its ping, which the master waits out.
    EXPECT_EQ(link->sent.back().arg, "25");
    EXPECT_FALSE(Modules::startViewOnline);
    Frame(2);
    EXPECT_TRUE(Modules::startViewOnline);
    EXPECT_TRUE(manager->cameraRender->enabled());
    EXPECT_FALSE(findBox->activeSelf());
}

TEST_F(RaceRoomTest, JoinerAnswersTheMasterAndRacesOnItsStart) {
    InRoom(false);
    // The joiner's own StartGame sends nothing; its part begins when the master's call arrives.
    manager->StartGame();  // only the master starts
    EXPECT_TRUE(link->sent.empty());

    link->RemoteObject("PreSyncServer");
    link->Arrive("SendSyncServer");
    Frame();
    ASSERT_TRUE(manager->syncRead);
    // The roles are mirrored here: the joiner reads the server object and writes the client one.
    EXPECT_EQ(manager->syncRead->name(), "PreSyncServer(Clone)");
    ASSERT_TRUE(manager->syncWrite);
    EXPECT_EQ(manager->syncWrite->name(), "PreSyncClient(Clone)");
    ASSERT_FALSE(link->sent.empty());
    EXPECT_EQ(link->sent.back().method, "SendSyncClient");
    EXPECT_EQ(link->sent.back().target, RoomTarget::master);

    link->Arrive("SendStartGame");
    Frame();
    EXPECT_TRUE(Modules::startViewOnline);
}

TEST_F(RaceRoomTest, MissingPictureObjectLeavesNoReaderButTheRaceGoesOn) {
    InRoom(false);
    link->Arrive("SendSyncServer");  // the master's object has not arrived
    Frame();
    // With no object to find, the reader stays empty, but the reply still goes out so that the
    // master isn't left waiting.
    EXPECT_FALSE(manager->syncRead);
    EXPECT_TRUE(link->WasSent("SendSyncClient"));
}

// A master's call from anyone else is ignored.
TEST_F(RaceRoomTest, MasterCallsFromTheOtherPlayerAreIgnored) {
    InRoom(false);
    for (const char* call : {"SendKickPlayer", "SendSyncServer", "SendStartGame"}) {
        // The argument is this player's own name, so the kick would match. Only the sender check
        // keeps it in the room.
        link->Arrive(call, "Play1", false);
        Frame();
        EXPECT_TRUE(link->room) << call;
        EXPECT_TRUE(link->sent.empty()) << call;
        EXPECT_TRUE(link->created.empty()) << call;
        EXPECT_FALSE(Modules::startViewOnline) << call;
    }
}

TEST_F(RaceRoomTest, NamesAreSwappedThroughTheMaster) {
    InRoom(true);
    Modules::listNamePlayer = {"Play1"};
    link->Arrive("AskJoinRoom", "Play;2", false);  // a name with the separator in it
    Frame(2);
    ASSERT_FALSE(link->sent.empty());
    EXPECT_EQ(link->sent[0].method, "SendJoinRoom");
    EXPECT_EQ(link->sent[0].arg, "Play1;Play\\;2");
    // The open box starts its count at the name, not at its next check.
    EXPECT_TRUE(link->WasSent("SendNullAvatar"));
    // The other side reads the list back whole, whatever the names hold.
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{"Play1", "Play;2"}, {"a\\;b\\", ";", ""}, {"Play1", "Play2"}}) {
        link->Arrive("SendJoinRoom", NetworkMagnager::JoinNames(names));
        Frame();
        EXPECT_EQ(Modules::listNamePlayer, names);
    }
    EXPECT_EQ(NetworkMagnager::JoinNames({"Play1", "Play2"}), "Play1;Play2");  // as before

    EXPECT_EQ(NetworkMagnager::ExportDataArray(";a;;b", ";"),
              (std::vector<std::string>{"", "a", "", "b"}));
    EXPECT_EQ(NetworkMagnager::ImportDataArray({}, ";"), "");
}

TEST_F(RaceRoomTest, AKickNamesPositionOneAndOnlyThatPlayerLeaves) {
    InRoom(true);
    manager->KickPlayer();
    ASSERT_EQ(link->sent.size(), 1u);
    EXPECT_EQ(link->sent[0].method, "SendKickPlayer");
    EXPECT_EQ(link->sent[0].arg, "Play2");

    // The kicked player leaves; the master keeps its room and waits for the next one.
    link->players = 1;
    link->Queue([](RoomListener& l) { l.OnOtherPlayerLeft(); });
    Frame();
    EXPECT_TRUE(link->room);
    EXPECT_EQ(link->leaves, 0);
    EXPECT_EQ(Modules::listNamePlayer, std::vector<std::string>{"Play1"});

    InRoom(false);
    link->Arrive("SendKickPlayer", "Play9");
    Frame();
    EXPECT_TRUE(link->room);
    link->Arrive("SendKickPlayer", "Play1");
    Frame();
    EXPECT_FALSE(link->room);
}

TEST_F(RaceRoomTest, ClosingTheBoxWhileTheRoomIsMadeLeavesItAtOnce) {
    findBox->SetActive(true);
    find->CallStart();
    // The box closes before the room exists, so there is nothing to leave yet. The leave has to
    // happen once OnCreatedRoom arrives.
    find->ButtonCloseBox();
    link->room = true;
    link->master = true;
    link->Queue([](RoomListener& l) { l.OnCreatedRoom(); });
    Frame(2);
    EXPECT_EQ(link->leaves, 1);
    EXPECT_FALSE(link->room);
    EXPECT_TRUE(Modules::listNamePlayer.empty());
}

TEST_F(RaceRoomTest, AvatarsTravelAndAMissingOneKeepsThePlaceholder) {
    InRoom(true);
    manager->SyncAvatar();
    ASSERT_EQ(link->sent.size(), 1u);
    // This player has no picture, and says so rather than sending nothing.
    EXPECT_EQ(link->sent[0].method, "SendNullAvatar");

    link->Arrive("SendNullAvatar");
    Frame();
    EXPECT_EQ(find->enemyAvatar->sprite, Modules::iconAvatarNull);
    EXPECT_FALSE(Modules::fbEnemyAvatar);

    Image picture(128, 128, Color32(200, 40, 40, 255));
    const std::vector<uint8_t> jpeg = picture.EncodeJPG();
    // The string is built from both iterators, because JPEG data may contain zero bytes that would
    // cut off a C string.
    link->Arrive("SendSyncAvatar", std::string(jpeg.begin(), jpeg.end()));
    Frame();
    ASSERT_TRUE(Modules::fbEnemyAvatar);
    EXPECT_EQ(find->enemyAvatar->sprite, Modules::fbEnemyAvatar);
    // JPEG is lossy, so the red value may differ from 200 by up to 8.
    EXPECT_NEAR(Modules::fbEnemyAvatar->texture->GetPixel(64, 64).r, 200, 8);

    // Bytes that are no picture count as no avatar.
    Modules::fbEnemyAvatar.reset();
    link->Arrive("SendSyncAvatar", "not a picture");
    Frame();
    EXPECT_FALSE(Modules::fbEnemyAvatar);
    EXPECT_EQ(find->enemyAvatar->sprite, Modules::iconAvatarNull);
}

TEST_F(RaceRoomTest, OtherPlayerLeavingWinsAndTheFollowingLeaveIsNoLoss) {
    Racing();
    link->Queue([](RoomListener& l) { l.OnOtherPlayerLeft(); });
    // Several frames, since the win is followed by this player's own leave and the clearing of the
    // room.
    Frame(3);
    EXPECT_EQ(Modules::winNow, 1);
    // Leaving a running race counts as a loss, but the win came first and a race takes one result.
    EXPECT_EQ(Modules::loseNow, 0);
    EXPECT_FALSE(link->room);  // it left the room after its win
    EXPECT_FALSE(manager->syncWrite);
    EXPECT_TRUE(Modules::listNamePlayer.empty());
}

// Both players drop out together: whichever event comes first decides.
TEST_F(RaceRoomTest, SimultaneousDropsShowTheFirstResultProcessed) {
    Racing();
    // Called before the queued event is handled, so the loss is recorded first and the win that
    // follows is dropped.
    manager->CancelRoom();                                        // this player crashed ...
    link->Queue([](RoomListener& l) { l.OnOtherPlayerLeft(); });  // ... as the other did
    Frame(3);
    EXPECT_EQ(Modules::loseNow, 1);
    EXPECT_EQ(Modules::winNow, 0);
}

TEST_F(RaceRoomTest, ALostConnectionIsALossAndOneFailure) {
    Racing();
    // The link is already down when the event arrives, as it would be after a real drop.
    link->isConnected = false;
    link->Queue([](RoomListener& l) { l.OnDisconnected(); });
    Frame();
    EXPECT_EQ(Modules::loseNow, 1);
    EXPECT_EQ(Modules::failNow, 1);
    EXPECT_EQ(effect->textMessage->text, "YOU\nLOSE");
}

TEST_F(RaceRoomTest, LeavingTheWorldEndsTheRaceWithoutAResult) {
    Racing();
    // Clearing the flag first tells the manager that no race is running, so the reset records
    // neither a win nor a loss.
    Modules::startViewOnline = false;
    manager->ResetRoom();
    EXPECT_EQ(Modules::loseNow + Modules::winNow, 0);
    // ResetRoom takes down the picture object and the camera but stays in the room.
    EXPECT_TRUE(link->room);
    EXPECT_FALSE(manager->syncWrite);
    EXPECT_FALSE(manager->cameraRender->enabled());
}

}  // namespace
}  // namespace qv
