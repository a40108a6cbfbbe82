/*
 * Exercises a store of integers and strings kept in one text file, and the static PlayerPrefs
 * calls that act on a current store. Several tests write through one Preferences object, or plant
 * file contents by hand, and then open the same path with another, so that what is checked has
 * gone through the disk. Inode numbers, directory entry counts and captured stderr show how the
 * file was replaced, what was left behind and what was reported.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <random>

#include "TempDir.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Preferences.h"

using namespace qv;
using qv::test::ReadWhole;
using qv::test::TempDir;
using qv::test::WriteWhole;

namespace {

// A file replaced by rename has a different inode from the one it displaced, while a rewrite in
// place keeps it. Zero means the file could not be examined.
ino_t InodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The iterator leaves out "." and "..", so 1 means a single file with no temporary file beside it.
int CountEntries(const std::string& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

// Checks structure only: the lead byte gives the length and the bytes after it must have the form
// 10xxxxxx. Overlong forms and surrogates pass.
bool IsValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        // For example 0xE2 >> 4 is 14, so three bytes. A stray 0x80 or 0xFF matches no pattern and
        // gives 0.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // Also stops a sequence cut off by the end of the string, so the loop below stays within
        // bounds.
        if (len == 0 || i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += len;
    }
    return true;
}

// Strings that strain a format of one "type key = value" line per entry: separators, line breaks,
// backslashes, outer spaces, a comment mark, control bytes and bytes that are not UTF-8. They are
// used as keys too, so they must stay distinct, or one would overwrite another and the line count
// would be off.
const std::vector<std::string> kAwkward = {
    "=",
    "a = b",
    "\n",
    "line1\nline2\r\n",
    "\\",
    "\\n",
    "ключ ✓ 日本 🙂",
    "",
    " lead",
    "trail ",
    "  ",
    "\t tab",
    "#hash",
    "s x = y",
    "\x01\x7f",
    "\xff\xfe bad utf8",
    "x\\",
    "= =",
};

}  // namespace

TEST(Preferences, AwkwardKeysAndValuesRoundTrip) {
    TempDir dir;
    const std::string path = dir / "prefs.txt";
    {
        Preferences p;
        ASSERT_TRUE(p.Open(path));
        for (size_t i = 0; i < kAwkward.size(); ++i) {
            // Each string is once a key, with its neighbour as the value, and once a value under a
            // plain key such as "v0", so a failure tells which side broke. The modulo pairs the
            // last string with the first.
            p.SetString(kAwkward[i], kAwkward[(i + 1) % kAwkward.size()]);
            p.SetString("v" + std::to_string(i), kAwkward[i]);
        }
        p.SetInt("min", INT_MIN);
        p.SetInt("max", INT_MAX);
        p.SetInt("= int \n", -1);
        ASSERT_TRUE(p.Flush());
    }
    // With 18 strings the file must have 2 * 18 + 3 + 2 = 41 lines, which holds only if line
    // breaks inside keys and values are escaped. The same goes for the \xff\xfe entry and the
    // UTF-8 check.
    const std::string file = ReadWhole(path);
    EXPECT_EQ(file.rfind(Preferences::kHeader, 0), 0u);
    EXPECT_TRUE(IsValidUtf8(file));
    // One line per entry, plus the header and the legend.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'),
              static_cast<long>(2 * kAwkward.size() + 3 + 2));

    Preferences q;
    ASSERT_TRUE(q.Open(path));
    for (size_t i = 0; i < kAwkward.size(); ++i) {
        EXPECT_EQ(q.GetString(kAwkward[i], "?"), kAwkward[(i + 1) % kAwkward.size()])
            << "key #" << i;
        EXPECT_EQ(q.GetString("v" + std::to_string(i), "?"), kAwkward[i]) << "value #" << i;
    }
    EXPECT_EQ(q.GetInt("min"), INT_MIN);
    EXPECT_EQ(q.GetInt("max"), INT_MAX);
    EXPECT_EQ(q.GetInt("= int \n"), -1);
    // Loading must not count as a change.
    EXPECT_FALSE(q.HasUnsavedChanges());
}

// A key holds one value of one type. Setting it again replaces the type as well, and a getter of
// the other type returns its default.
TEST(Preferences, TypesKeysAndDeletion) {
    TempDir dir;
    Preferences p;
    ASSERT_TRUE(p.Open(dir / "prefs.txt"));
    p.SetInt("n", 5);
    EXPECT_EQ(p.GetString("n", "dflt"), "dflt");  // an integer is not a text
    EXPECT_EQ(p.GetInt("n", 9), 5);
    p.SetString("n", "12");
    EXPECT_EQ(p.GetInt("n", 9), 9);  // nor a text an integer
    EXPECT_EQ(p.GetString("n"), "12");
    EXPECT_EQ(p.GetString("missing", "d"), "d");
    EXPECT_EQ(p.GetInt("missing", 3), 3);
    p.SetString("empty", "");
    EXPECT_TRUE(p.HasKey("empty"));
    EXPECT_EQ(p.GetString("empty", "d"), "");

    p.DeleteKey("n");
    EXPECT_FALSE(p.HasKey("n"));
    // Puts "empty" into the file first, so that reopening below shows DeleteAll reaching the disk
    // and not just memory.
    ASSERT_TRUE(p.Flush());
    p.DeleteAll();
    EXPECT_FALSE(p.HasKey("empty"));
    ASSERT_TRUE(p.Flush());

    Preferences q;
    ASSERT_TRUE(q.Open(dir / "prefs.txt"));
    EXPECT_FALSE(q.HasKey("empty"));
    EXPECT_FALSE(q.HasKey("n"));
}

TEST(Preferences, FlushWritesOnlyWhenSomethingChanged) {
    TempDir dir;
    const std::string path = dir / "prefs.txt";
    Preferences p;
    ASSERT_TRUE(p.Open(path));
    // With no changes Flush succeeds without creating a file.
    EXPECT_TRUE(p.Flush());
    EXPECT_FALSE(std::filesystem::exists(path));  // nothing to keep yet

    p.SetString("k", "v");
    ASSERT_TRUE(p.Flush());
    const ino_t first = InodeOf(path);
    ASSERT_NE(first, 0u);

    // Neither setting an equal value nor deleting an absent key may mark the store as changed, so
    // the next Flush leaves the inode alone.
    p.SetString("k", "v");  // same value
    p.DeleteKey("absent");
    EXPECT_FALSE(p.HasUnsavedChanges());
    ASSERT_TRUE(p.Flush());
    EXPECT_EQ(InodeOf(path), first);

    p.SetString("k", "w");
    ASSERT_TRUE(p.Flush());
    EXPECT_NE(InodeOf(path), first);  // replaced by rename, never rewritten in place
    EXPECT_EQ(CountEntries(dir.path()), 1);
}

// The planted leftover holds 99 coins and the real file 120, so the value read back tells which of
// the two was used.
TEST(Preferences, WriterKilledBeforeRenameLeavesOldFile) {
    TempDir dir;
    const std::string path = dir / "prefs.txt";
    {
        Preferences p;
        ASSERT_TRUE(p.Open(path));
        p.SetString("coins", "120");
        ASSERT_TRUE(p.Flush());
    }
    // What a writer killed between writing its temporary file and the rename leaves behind.
    WriteWhole(path + ".tmp-a1B2c3", std::string(Preferences::kHeader) + "\ns coins = 99");

    Preferences q;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(q.Open(path));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(q.GetString("coins"), "120");
    EXPECT_EQ(CountEntries(dir.path()), 1);  // the leftover is cleaned away
}

// A child process rewrites the store in a loop and is killed after a random delay. The rounds
// share one path, so each child also starts from whatever the previous kill left.
TEST(Preferences, KillAtAnyInstantLeavesACompleteFile) {
    TempDir dir;
    const std::string path = dir / "prefs.txt";
    // The fixed seed repeats the delays, though how far the child gets in that time still varies.
    std::mt19937 rng(7);
    for (int round = 0; round < 16; ++round) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child must leave through _exit: returning would run the rest of the test and the
        // directory's destructor in a second process.
        if (pid == 0) {
            Preferences p;
            p.Open(path);
            for (int i = 0; i < 20000; ++i) {
                p.SetInt("n", i);
                // The text is derived from n, so a file mixing two flushes would show. For n = 100
                // it is 3003 times 'w', as 100 % 97 is 3 and 100 % 26 is 22.
                p.SetString("text", std::string(3000 + i % 97, static_cast<char>('a' + i % 26)));
                p.Flush();
            }
            ::_exit(0);
        }
        ::usleep(1000 + rng() % 20000);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);

        Preferences check;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(check.Open(path));
        ASSERT_EQ(testing::internal::GetCapturedStderr(), "") << "round " << round;
        // Without the key no flush had completed before the kill, which is a valid outcome.
        if (check.HasKey("n")) {
            const int i = check.GetInt("n");
            EXPECT_EQ(check.GetString("text"),
                      std::string(3000 + i % 97, static_cast<char>('a' + i % 26)));
        }
    }
    // Zero is allowed for the case that no child got as far as its first rename.
    EXPECT_LE(CountEntries(dir.path()), 1);
}

// None of these yields an entry: the header is absent or different, or the sole entry is
// malformed. Open still succeeds, reports one line and leaves the path free. An empty file counts
// as damaged, unlike a missing one.
TEST(Preferences, DamagedFileIsMovedAsideAndStorageStartsEmpty) {
    const std::vector<std::string> damaged = {
        "",
        "coins=5\n",
        "# quorvane preferences 2\ns a = b\n",
        std::string(Preferences::kHeader) + "\ns a = bad \\q escape\n",
        std::string(Preferences::kHeader) + "\ni a = 12x\n",
        std::string(Preferences::kHeader) + "\ni a = 99999999999\n",
        std::string(Preferences::kHeader) + "\nx a = b\n",
        std::string(Preferences::kHeader) + "\ns no separator\n",
        std::string("\0\0\0\0", 4),
    };
    for (const std::string& text : damaged) {
        TempDir dir;
        const std::string path = dir / "prefs.txt";
        WriteWhole(path, text);

        Preferences p;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(p.Open(path));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_FALSE(p.HasKey("a"));
        EXPECT_FALSE(std::filesystem::exists(path));

        std::string aside;
        // The original path is gone by now, so the one entry found is the renamed file.
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) aside = e.path();
        EXPECT_NE(aside.find("prefs.txt.corrupt-"), std::string::npos);
        EXPECT_EQ(ReadWhole(aside), text);  // kept byte for byte

        // The store must be usable at the same path straight after the damage.
        p.SetInt("a", 1);
        ASSERT_TRUE(p.Flush());
        Preferences q;
        ASSERT_TRUE(q.Open(path));
        EXPECT_EQ(q.GetInt("a"), 1);
    }
}

TEST(Preferences, DamagedLinesAreDroppedAndEveryWholeEntryKept) {
    const std::string head = std::string(Preferences::kHeader) + "\ns SaveCoin = 6407\n";
    struct Case {
        const char* what;
        std::string text;
        const char* said;  // what stderr must name
    };
    // In the last case the final entry is well formed but lacks its line break. It must be
    // dropped, since a shortened value or key would look just as valid.
    const Case cases[] = {
        {"integer out of range", head + "i big = 99999999999\ni after = 3\n", "line 3"},
        {"malformed entry", head + "s no separator\ni after = 3\n", "line 3"},
        {"bad escape", head + "s bad = \\q\ni after = 3\n", "line 3"},
        {"cut off last line", head + "i after = 3\ns SaveCoinmh = x9", "cut off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir / "prefs.txt";
        WriteWhole(path, c.text);

        Preferences p;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(p.Open(path));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(p.GetString("SaveCoin"), "6407");
        EXPECT_EQ(p.GetInt("after"), 3);
        EXPECT_EQ(p.HasKey("big") || p.HasKey("bad") || p.HasKey("SaveCoinmh"), false);

        // Done before the flush below, which writes prefs.txt again: with two entries the loop
        // would keep whichever the directory lists last.
        std::string aside;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) aside = e.path();
        EXPECT_NE(aside.find("prefs.txt.corrupt-"), std::string::npos);
        EXPECT_EQ(ReadWhole(aside), c.text);

        // What was kept is written back even when the session changes nothing.
        ASSERT_TRUE(p.Flush());
        Preferences q;
        // A silent second open shows that the flush wrote a file without the damaged line.
        testing::internal::CaptureStderr();
        ASSERT_TRUE(q.Open(path));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(q.GetString("SaveCoin"), "6407");
    }
}

// Opening a FIFO for reading normally blocks until a writer appears, so the file type has to be
// found out without such an open, or this test would hang.
TEST(Preferences, SpecialFileIsNotReadAndDoesNotBlock) {
    TempDir dir;
    const std::string path = dir / "prefs.txt";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);  // nobody ever writes to it
    Preferences p;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(p.Open(path));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a regular file"), std::string::npos);
    // Setting a value first matters, because Flush returns true when nothing has changed.
    p.SetInt("a", 1);
    EXPECT_FALSE(p.Flush());  // never replaced
}

// Covers CRLF line ends, comments, blank lines and loose spacing around the separator. Outer
// spaces are trimmed, so a value that needs them writes \s, and the first "=" separates, which
// lets the motto contain another. An entry may even have an empty key.
TEST(Preferences, HandEditedFileIsRead) {
    TempDir dir;
    const std::string path = dir / "prefs.txt";
    WriteWhole(path, std::string(Preferences::kHeader) +
                         "\r\n# my notes\r\n\r\ns name=Ann   \r\ni  coins   =  -42\r\n"
                         "s motto = \\shi = there\\s\r\ns  = empty key\r\n");
    Preferences p;
    ASSERT_TRUE(p.Open(path));
    EXPECT_EQ(p.GetString("name"), "Ann");
    EXPECT_EQ(p.GetInt("coins"), -42);
    EXPECT_EQ(p.GetString("motto"), " hi = there ");
    EXPECT_EQ(p.GetString(""), "empty key");
}

// A directory stands in for a path that exists but cannot be read. After the failed Open, Flush
// must refuse too, or it would destroy data the store never saw.
TEST(Preferences, UnreadableFileIsNeverOverwritten) {
    TempDir dir;
    const std::string path = dir / "prefs.txt";
    std::filesystem::create_directory(path);  // something that exists but is no file
    Preferences p;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(p.Open(path));
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    p.SetInt("a", 1);
    EXPECT_FALSE(p.Flush());
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(PlayerPrefs, ActsOnTheCurrentStorageOnly) {
    // With no current store, setters do nothing, getters return their defaults and Save reports
    // failure.
    PlayerPrefs::SetCurrent(nullptr);
    PlayerPrefs::SetInt("a", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("a", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("a", "d"), "d");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::Save());

    TempDir dir;
    Preferences p;
    ASSERT_TRUE(p.Open(dir / "prefs.txt"));
    PlayerPrefs::SetCurrent(&p);
    PlayerPrefs::SetString("SaveCoin", "10");
    PlayerPrefs::SetInt("SaveVersionCode", 2);
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteKey("SaveCoin");
    EXPECT_FALSE(PlayerPrefs::HasKey("SaveCoin"));
    EXPECT_EQ(PlayerPrefs::GetInt("SaveVersionCode"), 2);
    PlayerPrefs::DeleteAll();
    // Asked of p directly, to show that the static calls changed this very object.
    EXPECT_FALSE(p.HasKey("SaveVersionCode"));
    // The current pointer outlives this test, so it is cleared before p is destroyed.
    PlayerPrefs::SetCurrent(nullptr);
}
