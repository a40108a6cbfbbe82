/*
 * Connects the game to a room server and runs its bot opponent as a second process. Start uses the
 * address from the options or starts a server of its own, then shares one RoomClientLink and,
 * unless the game is hidden or headless, registers LaunchBot as the launcher. Stop undoes all
 * this.
 */
#include "apps/quorvane/RaceSetup.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "apps/quorvane/Options.h"
#include "game/race/RaceBot.h"
#include "game/race/RoomClientLink.h"
#include "game/race/RoomLink.h"

namespace qv {

std::string RaceSetup::Start(const Options& opt, const std::string& dataDir) {
    address_ = opt.rooms;
    if (address_.empty()) {
        rooms::RoomServerConfig config;
        config.host = "127.0.0.1";
        config.port = 0;
        if (std::string err = server_.Start(config); !err.empty()) return err;
        address_ = server_.address();
    }
    std::string host;
    int port = 0;
    if (!RoomClientLink::SplitAddress(address_, host, port))
        return "bad room server address " + address_;
    RoomLink::SetShared(std::make_shared<RoomClientLink>(host, port));
    botDir_ = dataDir + "/race-bot";
    // The bot's own hidden process starts none; nor does a headless game, which has no
    // display to lend it.
    if (!opt.hidden && !opt.headless) RaceBot::SetLauncher([this] { return LaunchBot(); });
    return {};
}

bool RaceSetup::LaunchBot() {
    // waitpid with WNOHANG returns 0 while the bot runs. Once it has ended, the same call reaps it
    // and a new one is started below.
    if (bot_ > 0 && waitpid(bot_, nullptr, WNOHANG) == 0) return true;  // still racing
    mkdir(botDir_.c_str(), 0700);
    const std::string log = botDir_ + "/bot.log";
    std::vector<std::string> args{"quorvane", "--bot",   "--race", "--hidden",   "--size",
                                  "270x450",  "--rooms", address_, "--data-dir", botDir_};
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // The bot ends with the game that started it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600); fd >= 0) {
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
            close(fd);
        }
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        // Reached only if execv fails; _exit avoids running the game's exit handlers in the child.
        _exit(127);
    }
    bot_ = pid;
    return true;
}

void RaceSetup::Stop() {
    if (bot_ > 0) {
        kill(bot_, SIGTERM);
        // A moment to save and go, then for good.
        for (int i = 0; i < 50 && waitpid(bot_, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Up to 50 waits of 20 ms have passed, about a second. If the loop already reaped the bot,
        // waitpid returns -1 here, so no signal goes to a reused id.
        if (waitpid(bot_, nullptr, WNOHANG) == 0) {
            kill(bot_, SIGKILL);
            waitpid(bot_, nullptr, 0);
        }
        bot_ = -1;
    }
    // The launcher holds this object's pointer, so it must be gone before the object is.
    RaceBot::SetLauncher(nullptr);
    RoomLink::SetShared(nullptr);
    server_.Stop();
}

}  // namespace qv
