// The social link end to end: two devices (two data directories) against one real
// server, with the social network's dialogs answered by a script.
#include <sys/stat.h>

#include <algorithm>

#include "content/ui/LeaderboardPage.h"
#include "engine/platform/Application.h"
#include "engine/platform/SocialNetwork.h"
#include "engine/render/Image.h"
#include "game/online/FacebookController.h"
#include "game/online/MessageInviteFB.h"
#include "game/online/OnlineFixture.h"
#include "game/online/ServiceLinks.h"

namespace qv {
namespace {

// Plays several installations in one process against one score server. ScriptedDialogs stands in
// for the user, a Device bundles the world, social network and controller of one installation, and
// SocialTest creates the devices. Modules is shared by the whole process, so NewDevice resets it
// and the devices take turns instead of running side by side. What must last from one turn to the
// next lies in the device's data directory or on the server, and opening a directory again brings
// back the same account. A device's requests advance only while its own RunUntil steps its world.
class ScriptedDialogs : public SocialDialogs {
public:
    std::string name = "Anna Maria";
    bool cancel = false;
    int logins = 0;
    // What the friend dialog was asked with, and the call that answers it. Both are kept so that a
    // test can look at the open dialog and choose later.
    std::optional<FriendPick> pick;
    std::function<void(std::optional<std::vector<std::string>>)> pickDone;

    void AskLogin(std::function<void(std::optional<LoginAnswer>)> done) override {
        ++logins;
        // No answer at all stands for a cancelled log-in. Either way the reply is given before
        // AskLogin returns.
        if (cancel) return done(std::nullopt);
        done(LoginAnswer{name, Image(128, 128, Color32(40, 120, 220)).EncodePNG()});
    }
    void PickFriends(FriendPick p,
                     std::function<void(std::optional<std::vector<std::string>>)> done) override {
        // Unlike the log-in this does not answer; the dialog stays open until the test calls
        // pickDone.
        pick = std::move(p);
        pickDone = std::move(done);
    }
};

// One installation: its own data directory, world, social network and social link.
struct Device {
    // The directory is created before the social network is opened on it, and the dialogs are
    // attached before any log-in can ask for them.
    explicit Device(const std::string& dataDir) : dir(dataDir) {
        std::filesystem::create_directories(dir);
        world = std::make_unique<World>();
        world->AddSystem<HttpSystem>();
        sdk = &world->AddSystem<SocialNetwork>(dir);
        sdk->SetDialogs(&dialogs);
        fb = world->CreateObject("FacebookController")->AddComponent<FacebookController>();
        fb->panelListFriend = BuildBoardTemplate(*world, "ListFriend", nullptr);
    }
    // Each round steps 0.02 s of game time and sleeps 1 ms, so transfers get real time to finish.
    // It gives up after 10 s of real time.
    bool RunUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            world->Step(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool LogIn() {
        fb->FBlogin();
        // The name and the picture are two answers that may come in either order.
        return RunUntil([&] {
            // The name is compared with the scripted one because on a second log-in the other two
            // conditions may already hold from the first.
            return sdk->IsLoggedIn() && Modules::fbMyAvatar != nullptr &&
                   Modules::fbName == dialogs.name;
        });
    }
    // An empty code means that no answer has come yet. A missing field gives "?", which ends the
    // wait and fails later where the code is used.
    std::string FriendCode() {
        std::string code;
        sdk->API("/me", SocialNetwork::Method::GET,
                 [&](const SocialGraphResult& r) { code = r.json.value("friend_code", "?"); });
        RunUntil([&] { return !code.empty(); });
        return code;
    }
    // The stored-score check, then the friends' list, as the score-to-beat start runs them.
    bool ScoreChain(bool forEnemies) {
        // Flags left from an earlier chain would end both waits below at once.
        services::ClearBoardFlags(fb->gameObject());
        // The first pass settles the player's stored score and must finish before the second pass
        // reads the list, or the board could show the old score.
        services::GetScores(fb->gameObject(), forEnemies, true);
        if (!RunUntil([&] { return fb->isPostDone; })) return false;
        services::GetScores(fb->gameObject(), forEnemies, false);
        return RunUntil([&] { return fb->isGetDone; });
    }
    // Name and score of each visible row, in order; empty while the controller has no board.
    std::vector<std::pair<std::string, std::string>> BoardRows() const {
        std::vector<std::pair<std::string, std::string>> rows;
        GameObject* board = fb->panelGetInfo.get();
        if (!board) return rows;
        for (Transform* t : board->transform().Find("Content")->children()) {
            if (!t->gameObject()->activeSelf() || t->gameObject()->isDestroyed()) continue;
            auto text = [t](const char* n) {
                return t->Find(n)->gameObject()->GetComponent<Text>()->text;
            };
            rows.emplace_back(text("Name"), text("Score"));
        }
        return rows;
    }

    std::string dir;
    // Declared before the world so that it is destroyed after it: the social network inside the
    // world holds a pointer to these dialogs.
    ScriptedDialogs dialogs;
    std::unique_ptr<World> world;
    // Both pointers refer to objects owned by the world and are valid as long as it lives.
    SocialNetwork* sdk = nullptr;
    FacebookController* fb = nullptr;
};

class SocialTest : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        world.reset();  // each device brings its own
        StartScoreServer();
    }
    void TearDown() override {
        // The opener is global and may refer to a test's local variables, so it must not outlive
        // the test.
        Application::SetURLOpener(nullptr);
        OnlineFixture::TearDown();
    }
    std::unique_ptr<Device> NewDevice(const std::string& name, const std::string& firstName) {
        Modules::InitDefaults();  // another installation starts from its own saved data
        Modules::SetServerAddresses(server.baseUrl(), server.baseUrl());
        // The name picks the directory, so a second call with "bo" reopens Bo's installation with
        // his account.
        auto device = std::make_unique<Device>(dir_ + "/" + name);
        device->dialogs.name = firstName;
        return device;
    }
};

TEST_F(SocialTest, LoginPaysOnceKeepsTheAccountAndShowsTheFirstName) {
    auto anna = NewDevice("anna", "Anna Maria");
    ASSERT_TRUE(anna->LogIn());
    EXPECT_EQ(Modules::totalCoin, 10000);
    EXPECT_EQ(Modules::bonusFacebook, "Yes");
    EXPECT_EQ(PlayerPrefs::GetString("SaveBonusFacebook"), "Yes");
    EXPECT_EQ(Modules::fbName, "Anna Maria");
    EXPECT_EQ(Modules::fbID, anna->sdk->UserId());
    EXPECT_EQ(Modules::fbLinkAvatar,
              server.baseUrl() + "graph/" + Modules::fbID + "/picture?g&width=128&height=128");
    struct stat st {};
    ASSERT_EQ(stat((anna->dir + "/social-token").c_str(), &st), 0);
    // The token file may be read and written by its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Logging in again on the same device: the same account, no second bonus.
    const std::string id = anna->sdk->UserId();
    anna->dialogs.name = "Anna";
    ASSERT_TRUE(anna->LogIn());
    // The dialog was really asked a second time, so the same id comes from the device and not from
    // a skipped log-in.
    EXPECT_EQ(anna->dialogs.logins, 2);
    EXPECT_EQ(anna->sdk->UserId(), id);
    EXPECT_TRUE(anna->RunUntil([] { return Modules::fbName == "Anna"; }));
    // A second bonus would make this 20000.
    EXPECT_EQ(Modules::totalCoin, 10000);

    // A new process on that device is still logged in.
    anna.reset();
    // Wiped so that the name has to be fetched again and cannot be a leftover in memory. The
    // device is built directly, without the reset NewDevice does.
    Modules::fbName = "Null";
    Device again(dir_ + "/anna");
    EXPECT_TRUE(again.sdk->IsLoggedIn());
    EXPECT_TRUE(again.RunUntil([] { return Modules::fbName == "Anna"; }));

    // A cancelled log-in pays nothing.
    Modules::InitDefaults();
    auto bo = NewDevice("bo", "Bo");
    bo->dialogs.cancel = true;
    bo->fb->FBlogin();
    // Waits until the dialog was asked; otherwise the checks below would pass just because nothing
    // had happened yet.
    bo->RunUntil([&] { return bo->dialogs.logins == 1; });
    EXPECT_FALSE(bo->sdk->IsLoggedIn());
    EXPECT_EQ(Modules::totalCoin, 0);
}

TEST_F(SocialTest, TwoDevicesBecomeFriendsAndSeeEachOthersScores) {
    // A friendship by code needs both sides: Anna enters Bo's code, then Bo enters hers.
    std::string boCode;
    {
        // Closed at the end of this block, before Anna's device opens. Bo's account and code live
        // on.
        auto bo = NewDevice("bo", "Bo");
        ASSERT_TRUE(bo->LogIn());
        boCode = bo->FriendCode();
    }
    auto anna = NewDevice("anna", "Anna Maria");
    ASSERT_TRUE(anna->LogIn());
    // With no stored score yet the local best is stored.
    Modules::totalScore = 500;
    ASSERT_TRUE(anna->ScoreChain(false));
    // Nothing was stored before, so the local 500 goes to the server and the board shows it. Only
    // the first word of "Anna Maria" appears there.
    EXPECT_EQ(anna->fb->oldScore, 0);
    EXPECT_EQ(anna->BoardRows(),
              (std::vector<std::pair<std::string, std::string>>{{"Anna", "500"}}));
    const std::string annaCode = anna->FriendCode(), annaId = anna->sdk->UserId();
    // Anna's half of the friendship is sent straight to the interface, without a dialog.
    HttpForm ask;
    ask.AddField("code", boCode);
    bool asked = false;
    anna->sdk->API(
        "/me/friends", SocialNetwork::Method::POST,
        [&](const SocialGraphResult& r) { asked = r.error.empty(); }, ask);
    ASSERT_TRUE(anna->RunUntil([&] { return asked; }));
    anna.reset();

    auto bo = NewDevice("bo", "Bo");
    ASSERT_TRUE(bo->LogIn());
    // The invitation dialog adds Anna by her code and invites her.
    MessageInviteFB::SendAppRequest(true);
    ASSERT_TRUE(bo->RunUntil([&] { return bo->dialogs.pick.has_value(); }));
    // Anna's request alone makes no friendship, so Bo's list is still empty.
    EXPECT_TRUE(bo->dialogs.pick->friends.empty());
    EXPECT_EQ(bo->dialogs.pick->maxRecipients, 100u);
    std::optional<SocialFriend> added;
    bo->dialogs.pick->addFriend(annaCode, [&](std::string, std::optional<SocialFriend> f) {
        // A refused code gets the id "none", so the test fails on the comparison and does not wait
        // for the time limit.
        added = f ? *f : SocialFriend{"none", ""};
    });
    ASSERT_TRUE(bo->RunUntil([&] { return added.has_value(); }));
    EXPECT_EQ(added->id, annaId);
    // Acts as the user confirming the dialog with Anna chosen.
    bo->dialogs.pickDone(std::vector<std::string>{annaId});
    // 10000 for the log-in plus 300 for one invited friend; the same 300 comes off the allowance
    // of 5000, which leaves 4700.
    ASSERT_TRUE(bo->RunUntil([] { return Modules::totalCoin == 10300; }));
    EXPECT_EQ(Modules::coinMaxInvite, 4700);

    // Anna's score equals Bo's best: she becomes a target, under her first name.
    Modules::totalScore = 500;
    Modules::countryEnemy = 0;
    // Asking for enemies fills the target lists as well as the board. Anna's 500 counts because
    // Bo's best is not above it.
    ASSERT_TRUE(bo->ScoreChain(true));
    EXPECT_EQ(Modules::fbNameEnemy, std::vector<std::string>{"Anna"});
    EXPECT_EQ(Modules::fbHighScore, std::vector<float>{500});
    EXPECT_EQ(Modules::fbAvatarEnemy,
              std::vector<std::string>{server.baseUrl() + "graph/" + annaId +
                                       "/picture?g&width=128&height=128"});
    EXPECT_FALSE(bo->fb->getEnemy);
    const auto rows = bo->BoardRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(
        std::count(rows.begin(), rows.end(), std::pair<std::string, std::string>{"Anna", "500"}));

    // A higher score stored on the server is posted back unchanged, not the lower local best.
    HttpForm form;
    // Stored behind the game's back, so the server holds 900 while the local best is only 300.
    form.AddField("score", 900);
    bool stored = false;
    bo->sdk->API(
        "/me/scores", SocialNetwork::Method::POST, [&](const SocialGraphResult&) { stored = true; },
        form);
    ASSERT_TRUE(bo->RunUntil([&] { return stored; }));
    Modules::totalScore = 300;
    ASSERT_TRUE(bo->ScoreChain(false));
    EXPECT_EQ(bo->fb->oldScore, 900);
    EXPECT_FALSE(bo->fb->postNewScore);
    const auto after = bo->BoardRows();
    EXPECT_TRUE(
        std::count(after.begin(), after.end(), std::pair<std::string, std::string>{"Bo", "900"}));
}

TEST_F(SocialTest, InviteRewardsFollowTheDailyAllowance) {
    // Builds a dialog result with n different ids joined by commas, the form in which the
    // recipients arrive.
    auto to = [](int n) {
        std::string ids;
        for (int i = 0; i < n; ++i) ids += (i ? "," : "") + std::to_string(100000000000000 + i);
        return R"({"request":"r","to":")" + ids + "\"}";
    };
    struct Case {
        int friends, paid, left;
    } cases[] = {{3, 900, 4100}, {20, 5000, 0}, {1, 300, 4700}};
    // Each friend pays 300 until the allowance runs out: 3 give 900 and leave 4100, while 20 would
    // give 6000 but are cut to 5000.
    for (const Case& c : cases) {
        Modules::totalCoin = 0;
        Modules::coinMaxInvite = 5000;
        MessageInviteFB::RewardInviteFB(to(c.friends));
        EXPECT_EQ(Modules::totalCoin, c.paid) << c.friends;
        EXPECT_EQ(Modules::coinMaxInvite, c.left) << c.friends;
        // The rest of the allowance is saved after each reward, so a restart does not refill it.
        EXPECT_EQ(PlayerPrefs::GetString("SaveCheckInviteFB"), std::to_string(c.left));
    }
    // With the allowance spent, and for results without recipients, nothing is paid.
    Modules::totalCoin = 0;
    Modules::coinMaxInvite = 0;
    MessageInviteFB::RewardInviteFB(to(20));
    EXPECT_EQ(Modules::totalCoin, 0);
    Modules::coinMaxInvite = 5000;
    // A cancelled dialog, no recipients, an empty text, text that is not JSON and a number in
    // place of the id text must all leave the allowance untouched.
    for (const char* result :
         {R"({"cancelled":true})", R"({"to":""})", "", "not json", R"({"to":7})"}) {
        MessageInviteFB::RewardInviteFB(result);
        EXPECT_EQ(Modules::coinMaxInvite, 5000) << result;
    }
    EXPECT_EQ(Modules::totalCoin, 0);
}

TEST_F(SocialTest, SharingOpensTheSharePageAndUnlocksTheCharacterOnce) {
    auto bo = NewDevice("bo", "Bo");
    ASSERT_TRUE(bo->LogIn());
    std::vector<std::string> opened;
    // Records the address and opens no browser; true reports it as opened.
    Application::SetURLOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Modules::totalScore = 1234;
    // Shares twice: the page opens each time, but the character may enter the unlocked list only
    // once.
    for (int i = 0; i < 2; ++i) {
        Modules::ClickShareFB();
        ASSERT_TRUE(bo->RunUntil([&] { return opened.size() == static_cast<size_t>(i + 1); }));
    }
    EXPECT_EQ(std::count(Modules::listHeroUnlock.begin(), Modules::listHeroUnlock.end(), "002"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("SaveHeroUnlock"), "001;002");
    EXPECT_TRUE(Modules::CheckReceivedFB());

    ASSERT_TRUE(opened[0].starts_with(server.baseUrl() + "share/"));
    // The request moves forward while the device's world is stepped, so the wait goes through Bo's
    // device.
    auto page = Http::Get(opened[0]);
    ASSERT_TRUE(bo->RunUntil([&] { return page && page->isDone(); }));
    // The page is the server's own: Bo's name, our icon and our store link, not the words,
    // picture or link the game sent along.
    EXPECT_NE(page->text().find("<title>Bo plays Quorvane</title>"), std::string::npos);
    EXPECT_NE(page->text().find("Bo shared"), std::string::npos);
    EXPECT_NE(page->text().find("href=\"" + server.baseUrl() + "Others/ChangeLink.php?index=0\""),
              std::string::npos);
}

}  // namespace
}  // namespace qv
