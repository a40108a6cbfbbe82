/*
 * Checks what Application does outside its own process: opening an address, choosing a data
 * directory and preparing it. The opener is static state, so the first test installs a recording
 * lambda and takes it out again, which lets the second test go through a real child process found
 * on PATH. Environment changes are undone by scope guards, so they do not carry over into later
 * tests.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "TempDir.h"
#include "engine/platform/Application.h"

using namespace qv;
using qv::test::ReadWhole;
using qv::test::TempDir;
using qv::test::WriteWhole;

namespace {

// Our children that are zombies: processes left unreaped.
int ZombieChildren() {
    int zombies = 0;
    // The kernel lists children under the thread that started them, so every thread has to be
    // walked to find an opener started off the main thread.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream children(task.path() / "children");
        for (int pid; children >> pid;) {
            std::string stat = ReadWhole("/proc/" + std::to_string(pid) + "/stat");
            // The command name stands in parentheses and may itself contain spaces or ')', so the
            // search runs from the end. In "12 (sh) Z" the last ')' is at index 6 and the state
            // letter at 8.
            size_t close = stat.rfind(')');
            if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z')
                ++zombies;
        }
    }
    return zombies;
}

// Remembers a variable's value and restores it when the scope ends, keeping unset apart from
// empty. Construct it before calling setenv. It stores only the name's pointer, so the name must
// outlive it, as a literal does.
class EnvVar {
public:
    explicit EnvVar(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(Application, OpensOnlyWebAndMailAddresses) {
    std::vector<std::string> opened;
    Application::SetURLOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const std::pair<const char*, bool> table[] = {
        {"https://example.test/Others/ChangeLink.php?index=0", true},
        {"HTTP://example.test/", true},
        {"mailto:support@example.test", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://", false},
        {"", false},
        {"https://example.test/\nsecond line", false},
        {"ftp://example.test/", false},
    };
    for (const auto& [url, ok] : table) EXPECT_EQ(Application::OpenURL(url), ok) << url;
    // The recorder accepts whatever it is given, so refusals come from OpenURL itself; three calls
    // for three accepted rows show that refused addresses never reached it.
    EXPECT_EQ(opened.size(), 3u);
    // The lambda refers to the local vector, so it must be gone before the test returns.
    Application::SetURLOpener(nullptr);
}

TEST(Application, OpenURLPassesTheAddressAsOneArgumentAndReapsTheOpener) {
    TempDir dir;
    const std::string script = dir / "xdg-open";
    const std::string out = dir / "args";
    // The script writes the argument count and first argument to a side file and then renames it,
    // so the wait below cannot see a half-written result.
    WriteWhole(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out + ".part'\nmv '" + out +
                           ".part' '" + out + "'\n");
    ::chmod(script.c_str(), 0755);
    EnvVar path("PATH");
    ::setenv("PATH", (dir.path() + ":" + std::getenv("PATH")).c_str(), 1);

    // Spaces, a semicolon, a command substitution and quotes: a shell that parsed this would split
    // it or create the marker files checked below.
    const std::string url = "https://example.test/a b?x=1;touch " + dir.path() +
                            "/pwned&y=$(touch " + dir.path() + "/pwned2)'\"";
    ASSERT_TRUE(Application::OpenURL(url));
    for (int i = 0; i < 1000 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadWhole(out), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned2"));

    int zombies = 1;
    // The script may still be exiting after its rename, so reaping gets up to about five seconds.
    for (int i = 0; i < 500 && (zombies = ZombieChildren()) > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(zombies, 0);
}

TEST(Application, DataDirectoryDefaultsAndChecks) {
    EnvVar xdg("XDG_DATA_HOME");
    EnvVar home("HOME");
    ::setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(Application::DefaultDataDir(), "/srv/data/quorvane");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    ::setenv("HOME", "/home/ann", 1);
    EXPECT_EQ(Application::DefaultDataDir(), "/home/ann/.local/share/quorvane");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Application::DefaultDataDir(), "/home/ann/.local/share/quorvane");

    TempDir dir;
    std::string error;
    // Neither parent exists yet, so the whole chain has to be created.
    const std::string nested = dir / "a/b/quorvane";
    EXPECT_TRUE(Application::EnsureDataDir(nested, error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_TRUE(std::filesystem::is_empty(nested));  // the write probe is gone
    EXPECT_TRUE(Application::EnsureDataDir(nested + "/", error)) << error;

    WriteWhole(dir / "file", "x");
    EXPECT_FALSE(Application::EnsureDataDir(dir / "file", error));
    EXPECT_NE(error, "");
    EXPECT_FALSE(Application::EnsureDataDir(dir / "file/sub", error));
    EXPECT_FALSE(Application::EnsureDataDir("", error));
}
