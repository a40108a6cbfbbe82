// A whole race in the real main scene, against a scripted opponent: the online
// button's search, the countdown, the handshake, the live picture in the race
// panel, the result and the way back to the menu. With QV_RACE_SHOTS=DIR it
// runs in a window and leaves screenshots of each screen there.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "game/race/NetworkMagnager.h"
#include "game/race/RaceBot.h"
#include "game/race/RaceTally.h"
#include "game/race/RunEffectViewEnemy.h"
#include "game/race/ScriptedRoomLink.h"
#include "game/run/RunFixture.h"

namespace qv {
namespace {

// A race is played through three helpers: StartRace goes from the menu to a running race, the test
// then queues one ending on the scripted link, and BackToMenu leaves through the result box. The
// link does nothing on the opponent's behalf, so the tests set its flags and queue its callbacks
// themselves, then run frames to let the scene react.
class RaceSceneTest : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        // The link has to be shared before Launch at the end of SetUp, so that the scene finds it
        // from its first frame. It starts disconnected, which lets StartRace show that opening the
        // find box makes the connection.
        link = std::make_shared<ScriptedRoomLink>();
        link->isConnected = false;
        RoomLink::SetShared(link);
        // The count is raised before the comparison, so the launcher reports success from the
        // first call on and starts no real bot.
        RaceBot::SetLauncher([this] { return ++botsStarted > 0; });
        const char* shots = std::getenv("QV_RACE_SHOTS");
        // getenv gives null for an unset variable, which a std::string cannot take. Empty means
        // headless, and Shot then does nothing.
        shots_ = shots ? shots : "";
        // QV_RACE_SHOTS_SIZE=WxH and QV_RACE_SHOTS_LANG=Arabic look at other screens.
        if (const char* size = std::getenv("QV_RACE_SHOTS_SIZE"))
            std::sscanf(size, "%dx%d", &windowWidth_, &windowHeight_);
        if (const char* lang = std::getenv("QV_RACE_SHOTS_LANG")) language_ = lang;
        // Launch reads the window size and language when it builds its config, so the overrides
        // above must come first. A size that does not parse leaves the fixture's 480x800.
        Launch(!shots_.empty());
    }
    void TearDown() override {
        // The launcher captures this, so it must be gone before the test object is. The link is
        // unshared last, because the base TearDown destroys the host and the scene may still use
        // the link while it shuts down.
        RaceBot::SetLauncher(nullptr);
        RunFixture::TearDown();
        RoomLink::SetShared(nullptr);
    }
    void Shot(const char* name) {
        if (!shots_.empty()) host_->SaveScreenshot(shots_ + "/" + name + ".png");
    }
    GameObject* Find(const Ref<GameObject>& root, const char* name) {
        return Child(root.get(), name);
    }

    // Online button to a running race, this device being the room's master.
    void StartRace(bool untilPlay = true) {
        PageMainGame* page = Page();
        // A failed ASSERT returns from this helper alone, not from the test; a caller that loops
        // has to check HasFatalFailure itself.
        ASSERT_NE(page, nullptr);
        TapObject(Find(page->containUIMenu, "ButtonOnline"));
        RunFor(0.6);
        ASSERT_TRUE(Shown(page->findOpponentsBox));
        EXPECT_TRUE(link->isConnected);  // the box connects
        RunFor(1.2);
        EXPECT_EQ(link->randomJoins, 1);
        // With no room to join at random, the search must fall back to creating one, which makes
        // this device the master.
        link->Queue([](RoomListener& l) { l.OnRandomJoinFailed(); });
        RunFor(0.2);
        ASSERT_EQ(link->creates, 1);
        // The flags are set before the callbacks are queued, so whatever handles OnCreatedRoom and
        // OnJoinedRoom already sees a room that it is master of.
        link->room = link->master = true;
        link->Queue([](RoomListener& l) { l.OnCreatedRoom(); });
        link->Queue([](RoomListener& l) { l.OnJoinedRoom(); });
        RunFor(0.5);
        EXPECT_EQ(Modules::listNamePlayer, std::vector<std::string>{Modules::namePlayOnline});

        // Alone for 10 s: a bot of our own is offered.
        RunFor(10);
        GameObject* bot = Find(page->findOpponentsBox, "ButtonRaceBot");
        ASSERT_TRUE(bot && bot->activeInHierarchy());
        Shot("find-box");
        TapObject(bot);
        EXPECT_EQ(botsStarted, 1);

        // The player count goes up before the message arrives, as it would with a real joiner. The
        // false marks the sender as not being the master.
        link->players = 2;
        link->Arrive("AskJoinRoom", "Rival7", false);
        RunFor(1.1);
        EXPECT_TRUE(link->WasSent("SendJoinRoom"));
        EXPECT_TRUE(link->WasSent("SendNullAvatar"));
        GameObject* number = Find(page->findOpponentsBox, "NumLoading");
        ASSERT_TRUE(number && number->activeInHierarchy());
        Shot("countdown");
        // Nobody presses start here: the countdown running out has to begin the handshake within 4
        // s.
        ASSERT_TRUE(RunUntil([this] { return link->WasSent("SendSyncServer"); }, 4));
        EXPECT_TRUE(link->closed);
        // The joiner's object must exist before its reply arrives, or the manager finds no picture
        // to read from. The id is kept to address the picture bytes to that object later.
        const uint32_t theirs = link->RemoteObject("PreSyncClient");
        link->Arrive("SendSyncClient", {}, false);
        // Six frames, to cover the short lead that the master waits out after sending the start.
        RunFor(0.1);
        // The race panel is there from the race's first frame.
        EXPECT_TRUE(Modules::startViewOnline);
        EXPECT_TRUE(Shown(page->panelViewEnemy));
        // Stopping here leaves the race on but the run not yet waited for, which is how the
        // endings at the very start are tested.
        if (!untilPlay) return;
        ASSERT_TRUE(RunUntil([] { return Modules::statusGame == StatusGame::play; }, 15));
        EXPECT_TRUE(Modules::startViewOnline);
        EXPECT_FALSE(Shown(page->findOpponentsBox));

        // The opponent's picture arrives on the state stream.
        EXPECT_TRUE(Shown(page->panelViewEnemy));
        Image picture(60, 80, Color32(30, 200, 90, 255));
        const std::vector<uint8_t> jpeg = picture.EncodeJPG(75);
        // The callback runs in a later frame, so it carries its own copy of the bytes.
        link->Queue([theirs, bytes = std::string(jpeg.begin(), jpeg.end())](RoomListener& l) {
            l.OnNetObjectState(theirs, bytes);
        });
        RunFor(0.5);
        UIImage* live = Find(page->panelViewEnemy, "ImageShowLive")->GetComponent<UIImage>();
        ASSERT_TRUE(live->sprite);
        // The middle of the 60x80 picture. JPEG is lossy, so green may be up to 10 away from the
        // 200 that was encoded.
        EXPECT_NEAR(live->sprite->texture->GetPixel(30, 40).g, 200, 10);
        Shot("race-panel");
    }

    // Needs a race that has already ended; it waits up to 8 s for the result box, then for the
    // menu.
    void BackToMenu() {
        PageMainGame* page = Page();
        ASSERT_TRUE(RunUntil([page] { return Shown(page->resultOnlineBox); }, 8));
        EXPECT_FALSE(Modules::startViewOnline);
        EXPECT_TRUE(Shown(page->parentResultOnline));
        EXPECT_FALSE(Shown(page->containUIPlay));
        TapObject(Find(page->resultOnlineBox, "ButtonOkay"));
        ASSERT_TRUE(RunUntil([] { return Modules::statusGame == StatusGame::menu; }, 8));
        EXPECT_FALSE(Shown(page->resultOnlineBox));
    }

    // Without a TextA object the result is an empty string, so the comparison fails with a
    // readable message instead of a null access.
    std::string TextA() {
        GameObject* a = Find(Page()->panelTextEffectWinLose, "TextA");
        return a ? a->GetComponent<Text>()->text : "";
    }

    // Shared with RoomLink, so the test can keep driving the link the game is using.
    std::shared_ptr<ScriptedRoomLink> link;
    int botsStarted = 0;
    std::string shots_;
};

TEST_F(RaceSceneTest, TheOpponentLeavingWinsTheRace) {
    // The tally is compared with its value before the race, so wins counted earlier do not matter.
    const int won = RaceTally::won;
    StartRace();
    link->Queue([](RoomListener& l) { l.OnOtherPlayerLeft(); });
    RunFor(1.0);
    EXPECT_EQ(Modules::winNow, 1);
    EXPECT_EQ(RaceTally::won, won + 1);
    EXPECT_FALSE(link->room);
    ASSERT_TRUE(RunUntil([this] { return Shown(Page()->resultOnlineBox); }, 8));
    EXPECT_EQ(TextA(), "YOU WIN");
    EXPECT_EQ(Modules::statusGame, StatusGame::stop);
    RunFor(0.6);
    Shot("result-win");
    BackToMenu();
}

TEST_F(RaceSceneTest, ACrashLeavesTheRoomAndLoses) {
    StartRace();
    Hero()->ColliderWithBarrier(TypeFalling::back);
    // The crash itself must make this device leave the room, exactly once; no callback is queued
    // to help it.
    ASSERT_TRUE(RunUntil([this] { return link->leaves == 1; }, 6));
    EXPECT_FALSE(Shown(Modules::mesSaveMeBox));  // no second chance in a race
    ASSERT_TRUE(RunUntil([this] { return Shown(Page()->resultOnlineBox); }, 8));
    EXPECT_EQ(Modules::loseNow, 1);
    EXPECT_EQ(Modules::winNow, 0);
    EXPECT_EQ(TextA(), "YOU LOSE");
    RunFor(0.6);
    Shot("result-lose");
    BackToMenu();
}

// Every way a race ends, right at its start and in the middle of the run: one
// result, counted once, the run and its recording stopped, and the way back to
// the menu.
TEST_F(RaceSceneTest, EveryEndingReachesOneResultAndTheMenu) {
    enum class End { crash, opponentLeft, disconnected, serviceGoneThenCrash, leftTheWorld };
    struct Case {
        End end;
        // True ends the race as soon as the handshake is done, false after the run has reached
        // play and a picture has arrived.
        bool atStart;
        bool win;
    };
    const Case cases[] = {
        {End::opponentLeft, true, true},   {End::disconnected, true, false},
        {End::crash, false, false},        {End::opponentLeft, false, true},
        {End::disconnected, false, false}, {End::serviceGoneThenCrash, false, false},
        {End::leftTheWorld, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "ending " << static_cast<int>(c.end) << " at start " << c.atStart);
        // All cases run in one launch, so the totals grow from case to case and each case is
        // measured from its own starting values.
        const int won = RaceTally::won, lost = RaceTally::lost, failed = RaceTally::failures;
        StartRace(!c.atStart);
        if (HasFatalFailure()) return;
        PageMainGame* page = Page();
        // Set by hand so that the later check for 0 proves that the ending stopped the recording.
        page->statusRecord = 1;  // recording
        switch (c.end) {
            case End::crash:
                Hero()->ColliderWithBarrier(TypeFalling::back);
                break;
            case End::opponentLeft:
                link->Queue([](RoomListener& l) { l.OnOtherPlayerLeft(); });
                break;
            case End::disconnected:
                // The link's state drops before the callback, so the handler sees a connection
                // that is already gone.
                link->room = link->isConnected = false;
                link->Queue([](RoomListener& l) { l.OnDisconnected(); });
                break;
            case End::serviceGoneThenCrash:
                // Gone without a word: the link reports nothing, the room cannot be left.
                link->room = link->isConnected = false;
                Hero()->ColliderWithBarrier(TypeFalling::back);
                break;
            case End::leftTheWorld:
                // Far outside the lanes, which the check below bounds at 2.5 either side, so that
                // check also shows the hero was brought back.
                Hero()->transform().SetPosition({-12, 0, 0});
                break;
        }
        ASSERT_TRUE(RunUntil([page] { return Shown(page->resultOnlineBox); }, 10));
        EXPECT_EQ(TextA(), c.win ? "YOU WIN" : "YOU LOSE");
        EXPECT_EQ(Modules::statusGame, StatusGame::stop);
        EXPECT_EQ(page->statusRecord, 0);
        EXPECT_FALSE(Shown(Modules::mesSaveMeBox));
        const float x = Hero()->transform().position().x;
        EXPECT_LE(std::abs(x), 2.5f);  // on the three lanes
        // 180 more frames give a late second ending time to show itself; a loss counted twice
        // would make the tally lost + 2.
        RunFor(3);                     // nothing more comes of the same race
        EXPECT_EQ(RaceTally::won, won + (c.win ? 1 : 0));
        EXPECT_EQ(RaceTally::lost, lost + (c.win ? 0 : 1));
        // Only the reported disconnection counts as a failure. The silent one followed by a crash
        // is a plain loss.
        EXPECT_EQ(RaceTally::failures, failed + (c.end == End::disconnected ? 1 : 0));
        EXPECT_EQ(Modules::statusGame, StatusGame::stop);
        BackToMenu();
        if (HasFatalFailure()) return;
        // Ready for the next race on the same link.
        link->isConnected = true;
        // StartRace expects exactly one random join, one create and one bot, so a second race
        // would read 2 without this reset. Old entries in sent would also satisfy WasSent before
        // the new race had sent anything.
        link->room = link->master = false;
        link->players = 1;
        link->randomJoins = link->creates = 0;
        link->sent.clear();
        link->closed = false;
        botsStarted = 0;
        RunFor(0.5);
    }
}

TEST_F(RaceSceneTest, TheRoomsButtonOpensTheBrowserWithTheOpenRooms) {
    PageMainGame* page = Page();
    // The rooms are listed before the box opens, so the browser can show them as soon as it asks.
    link->rooms = {{"Room12", 1, 2, true}, {"Sunset", 1, 2, true}, {"Tracks", 1, 2, true}};
    TapObject(Find(page->containUIMenu, "ButtonOnline"));
    RunFor(0.6);
    TapObject(Find(page->findOpponentsBox, "ButtonRooms"));
    RunFor(0.8);
    EXPECT_FALSE(Shown(page->findOpponentsBox));
    ASSERT_TRUE(Shown(page->networkBox));
    GameObject* list = Find(page->networkBox, "ContentListRoom");
    // Only active children are counted, so a hidden row in the list would not add to the three.
    int rows = 0;
    for (int i = 0; i < list->transform().childCount(); ++i)
        rows += list->transform().GetChild(i)->gameObject()->activeSelf();
    EXPECT_EQ(rows, 3);
    Shot("room-browser");
    TapObject(Find(page->networkBox, "TabRanking"));
    RunFor(0.5);
    EXPECT_TRUE(Shown(Find(page->networkBox, "PanelRanking")));
    Shot("race-board");
}

}  // namespace
}  // namespace qv
