#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/World.h"
#include "engine/platform/HttpSystem.h"
#include "game/bot/BotSession.h"

using namespace qv;

namespace {

// Accepts connections in the kernel and never answers.
class SilentListener {
public:
    SilentListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~SilentListener() { ::close(fd_); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/x"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace

// A server that never answers holds the bot once, for the settle budget: the request is
// then left to run and later frames do not wait for it again.
TEST(BotSession, SettleGivesUpOnASilentServerAndDoesNotWaitForItAgain) {
    SilentListener silent;
    World world;
    HttpSettings patient;
    patient.totalTimeoutMs = 600000;
    HttpClient& client = world.AddSystem<HttpSystem>(patient).client();
    auto request = client.Get(silent.Url());

    bot::SettleHttp(world);
    bot::SettleHttp(world);
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(client.ReadyCount(), 0u);
}
