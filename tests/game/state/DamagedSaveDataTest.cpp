// Progress across launches when the files beside the preferences are damaged, unreadable
// for a while, or links. Each case: a clean launch earns progress, the damage is done, a
// launch plays with it and earns a little more, the damage is mended, a last launch counts.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SocialNetwork.h"
#include "game/state/Modules.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// The id written to device-id before each case. Its first five characters are what the last launch
// of a case is checked against.
constexpr const char* kId = "c0ffe0000000000000000000000000a1";
const std::string kToken(64, 'a');
constexpr const char* kAccount = "4711";

// Replaces the whole file and follows a link at the path. Binary mode lets CR, NUL and bytes above
// 127 reach the disk as given. The parent directory has to exist, since a failed open goes
// unnoticed.
void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A missing or unreadable file gives an empty string.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a launch leaves to check once its preferences and social link are gone.
struct Session {
    std::string stderrText;
    bool sessionOnly = false;
    std::string account;
};

class DamagedSaveData : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the X's in place, so this has to be a writable array.
        char pattern[] = "/tmp/qv-damage-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        Device::SetLanguageOverride("English");
        // A fixed time keeps all launches of a test on one day.
        Clock::SetOverride(DateTime::FromParts(2024, 3, 7, 10, 0, 0));
    }
    void TearDown() override {
        PlayerPrefs::SetCurrent(nullptr);
        Device::SetLanguageOverride("");
        Clock::ClearOverride();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // One process: device, preferences, social link and the loader, then `play` adds coins.
    Session Launch(int coinsEarned) {
        Session s;
        // Capturing starts before the device is set up, so warnings from every step of the launch
        // are included.
        testing::internal::CaptureStderr();
        {
            // This scope ends before the captured text is read, so output from the destructors
            // counts too. The launch goes on whatever Init and Open report.
            std::string error;
            Device::Init(dir_.string(), error);
            Preferences prefs;
            prefs.Open((dir_ / "prefs.txt").string());
            PlayerPrefs::SetCurrent(&prefs);
            SocialNetwork social(dir_.string());
            // Modules keeps its values in statics that outlive a launch. Resetting them first
            // means that the coins loaded next come from the file and not from the launch before.
            Modules::InitDefaults();
            Modules::LoadDataSave();
            Modules::totalCoin += coinsEarned;
            Modules::SaveCoin();
            s.sessionOnly = Device::SessionOnly();
            s.account = social.UserId();
            // The current preferences point at a local, so they are detached before it is
            // destroyed.
            PlayerPrefs::SetCurrent(nullptr);
        }
        s.stderrText = testing::internal::GetCapturedStderr();
        return s;
    }

    fs::path dir_;
};

// One kind of damage with its expected outcome. Coins earned while damaged count only if that
// launch could save: 1000 + 10 = 1010, or 1000 when it was session-only.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
    std::function<void(const fs::path&)> mend;  // the next launch finds this
    int coinsAfter;                             // 1000 earned first, 10 while damaged
    bool sessionOnly;
    const char* saysOnStderr;  // "" when the damage is silently harmless
    // Whether the damaged launch itself still knows the account. The last launch has to know it in
    // either case.
    bool keepsAccount = true;
};

// For damage that is left in place: the last launch meets whatever the damaged one made of it.
void Nothing(const fs::path&) {}

TEST_F(DamagedSaveData, ProgressSurvivesEveryDamage) {
    const std::string goodToken = kToken + "\n" + kAccount + "\n";
    const DamageCase cases[] = {
        {"id in upper case",
         [](const fs::path& d) { Write(d / "device-id", "C0FFE0000000000000000000000000A1\n"); },
         Nothing, 1010, false, ""},
        {"id with a byte order mark and CRLF",
         [](const fs::path& d) {
             Write(d / "device-id", std::string("\xEF\xBB\xBF") + kId + "\r\n");
         },
         Nothing, 1010, false, ""},
        {"id with junk after its line",
         [](const fs::path& d) { Write(d / "device-id", std::string(kId) + "\n\x01garbage\n"); },
         Nothing, 1010, false, ""},
        {"id torn after its first digits",
         [](const fs::path& d) { Write(d / "device-id", "c0ffe00\xff\xfe"); }, Nothing, 1010, false,
         "damaged"},
        {"id a link to /dev/zero",
         [](const fs::path& d) {
             // /dev/zero never ends, so reading the id until end of file would hang here.
             fs::remove(d / "device-id");
             fs::create_symlink("/dev/zero", d / "device-id");
         },
         [](const fs::path& d) {
             // The link has to go first, or Write would follow it and the id would be lost in the
             // device.
             fs::remove(d / "device-id");
             Write(d / "device-id", std::string(kId) + "\n");
         },
         1000, true, "will not be saved"},
        {"id a dangling link for one session",
         [](const fs::path& d) {
             // The directory mnt does not exist yet, so the link leads nowhere, like one to a
             // drive that is not mounted.
             fs::remove(d / "device-id");
             fs::create_symlink(d / "mnt" / "device-id", d / "device-id");
         },
         [](const fs::path& d) {
             // The link stays as it is and only its target appears, so the last launch reads the
             // id through it.
             fs::create_directory(d / "mnt");
             Write(d / "mnt" / "device-id", std::string(kId) + "\n");
         },
         1000, true, "does not exist"},
        {"id a directory",
         [](const fs::path& d) {
             fs::remove(d / "device-id");
             fs::create_directory(d / "device-id");
         },
         [](const fs::path& d) {
             // Removes a directory only while it is empty, so this also relies on the damaged
             // launch having put nothing inside.
             fs::remove(d / "device-id");
             Write(d / "device-id", std::string(kId) + "\n");
         },
         1000, true, "will not be saved"},
        {"prefs a link to a file elsewhere",
         [](const fs::path& d) {
             fs::create_directory(d / "sync");
             fs::rename(d / "prefs.txt", d / "sync" / "prefs.txt");
             fs::create_symlink(d / "sync" / "prefs.txt", d / "prefs.txt");
         },
         Nothing, 1010, false, ""},
        {"prefs with a torn last line",
         [](const fs::path& d) { std::ofstream(d / "prefs.txt", std::ios::app) << "s SaveCo"; },
         Nothing, 1010, false, "damaged"},
        {"token with CRLF and spaces",
         [&](const fs::path& d) { Write(d / "social-token", " " + kToken + " \r\n  4711 \r\n"); },
         Nothing, 1010, false, ""},
        {"token in upper case with NULs after the id",
         [&](const fs::path& d) {
             std::string upper(64, 'A');
             // The NULs come from a counted string because a literal would be cut at the first
             // one.
             Write(d / "social-token", upper + "\n4711" + std::string(8, '\0') + "\n");
         },
         Nothing, 1010, false, ""},
        {"token unreadable for one session",
         [&](const fs::path& d) {
             // The good file waits under another name while a directory takes its place. Coins are
             // still saved in this launch; only the account is unknown.
             fs::rename(d / "social-token", d / "token.bak");
             fs::create_directory(d / "social-token");
         },
         [&](const fs::path& d) {
             fs::remove(d / "social-token");
             fs::rename(d / "token.bak", d / "social-token");
         },
         1010, false, "file is kept", false},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Each case starts from an empty directory, so no damage carries over to the next.
        fs::remove_all(dir_, ec);
        fs::create_directories(dir_);
        Write(dir_ / "device-id", std::string(kId) + "\n");
        Write(dir_ / "social-token", goodToken);
        Launch(1000);
        Modules::totalScore = 5678;  // a best score from the first launch
        {
            // Launch has closed its own preferences, so the score is saved through a second set on
            // the same file.
            Preferences prefs;
            prefs.Open((dir_ / "prefs.txt").string());
            PlayerPrefs::SetCurrent(&prefs);
            Modules::SaveScore();
            PlayerPrefs::SetCurrent(nullptr);
        }

        c.damage(dir_);
        const Session damaged = Launch(10);
        EXPECT_EQ(damaged.sessionOnly, c.sessionOnly);
        // With no text expected, stderr has to be completely empty: an extra warning fails the
        // case as well.
        if (*c.saysOnStderr)
            EXPECT_NE(damaged.stderrText.find(c.saysOnStderr), std::string::npos)
                << damaged.stderrText;
        else
            EXPECT_EQ(damaged.stderrText, "");
        EXPECT_EQ(damaged.account, c.keepsAccount ? kAccount : "");

        c.mend(dir_);
        // Earning nothing, this launch leaves in Modules exactly the totals it found on disk.
        const Session after = Launch(0);
        EXPECT_FALSE(after.sessionOnly);
        EXPECT_EQ(Modules::totalCoin, c.coinsAfter);
        EXPECT_EQ(Modules::totalScore, 5678);
        EXPECT_EQ(after.account, kAccount);
        // Five characters are compared because the torn id leaves only seven digits in the file,
        // and those have to be enough to keep the progress.
        EXPECT_EQ(Device::UniqueIdentifier().substr(0, 5), "c0ffe");
    }
}

TEST_F(DamagedSaveData, SavesGoThroughALinkAndReportADanglingOne) {
    fs::create_directories(dir_ / "sync");
    Write(dir_ / "device-id", std::string(kId) + "\n");
    // The directory sync exists but the file does not, so the first save can create the target
    // through the link.
    fs::create_symlink(dir_ / "sync" / "prefs.txt", dir_ / "prefs.txt");
    const Session first = Launch(25);
    EXPECT_NE(first.stderrText.find("does not exist"), std::string::npos) << first.stderrText;
    EXPECT_TRUE(fs::is_symlink(dir_ / "prefs.txt"));
    // Reads the target directly: a save that replaced the link with a plain file would fail here
    // and at the check above.
    EXPECT_NE(Read(dir_ / "sync" / "prefs.txt").find("SaveCoin"), std::string::npos);
    Launch(0);
    EXPECT_EQ(Modules::totalCoin, 25);

    // A damaged id is kept aside for the player, never overwritten.
    Write(dir_ / "device-id", "zz-not-an-id\n");
    const Session renewed = Launch(0);
    EXPECT_NE(renewed.stderrText.find("corrupt"), std::string::npos);
    int aside = 0;
    // rfind from position 0 tests for a prefix; the rest of the name is left open.
    for (const auto& e : fs::directory_iterator(dir_))
        if (e.path().filename().string().rfind("device-id.corrupt-", 0) == 0) {
            ++aside;
            EXPECT_EQ(Read(e.path()), "zz-not-an-id\n");
        }
    // Exactly one copy, so the two earlier launches with a good id set nothing aside.
    EXPECT_EQ(aside, 1);
}

}  // namespace
}  // namespace qv
