// quorvane-server: the game's online services in one process: the score server and the
// room server for races, each of which can be turned off.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/quorvane-server/ServerOptions.h"
#include "server/score/VerifierPool.h"
#include "server/rooms/RoomServer.h"
#include "server/rooms/RoomStatusHttp.h"
#include "server/score/ScoreServer.h"
#include "server/score/ScoreStore.h"
#include "server/score/SyntheticPlayers.h"

using namespace qv;

// The one place that turns an empty db into a path, shared by Fill and the start message. With
// dataDir /srv/qv the result is /srv/qv/scores.db.
static std::string DatabaseOf(const score::ScoreServerConfig& c) {
    return c.db.empty() ? (std::filesystem::path(c.dataDir) / "scores.db").string() : c.db;
}

// Runs instead of the servers and returns the process's exit code: 0 when the players were added,
// 1 when the database could not be opened or filled.
static int Fill(const ServerOptions& o) {
    std::string db = DatabaseOf(o.score);
    // Only the default database lives in the data directory. With an address given by --db or
    // QV_DB_URL the directory may have no use, so it is not made.
    if (o.score.db.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.score.dataDir, ec);
    }
    std::string error;
    auto store = score::OpenScoreStore(db, error);
    if (!store) {
        std::fprintf(stderr, "quorvane-server: %s\n", error.c_str());
        return 1;
    }
    if (error = score::FillPlayers(*store, o.fill); !error.empty()) {
        std::fprintf(stderr, "quorvane-server: fill failed: %s\n", error.c_str());
        return 1;
    }
    int64_t count = 0;
    store->CountPlayers(count);
    // The address may carry a password, so it is printed in its masked form.
    std::printf("quorvane-server: %s now holds %lld players\n", RedactedDatabase(db).c_str(),
                static_cast<long long>(count));
    return 0;
}

// Each verifier names its game version; the quorvane built beside us serves by default.
static std::string FindVerifiers(ServerOptions& o) {
    // Fills the map from game version to binary that the score server is started with, and returns
    // the first error. When two binaries report the same version, the later one replaces the
    // earlier.
    std::vector<std::string> binaries = o.verifierBinaries;
    if (binaries.empty()) {
        std::error_code ec;
        auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
        auto sibling = self.parent_path() / "quorvane";
        // If the link cannot be read, self is empty and sibling would be a bare "quorvane", looked
        // up in the working directory; the test on ec keeps that one from being used.
        if (!ec && std::filesystem::exists(sibling)) binaries.push_back(sibling.string());
    }
    for (const std::string& binary : binaries) {
        std::string version;
        // One binary that cannot tell its version stops the whole start, so a mistyped --verifier
        // path is noticed at once and not when a replay arrives.
        if (std::string error = score::VerifierPool::VersionOf(binary, version); !error.empty())
            return error;
        o.score.verifiers[version] = binary;
    }
    // A warning and not an error: the server still starts. With --trust-clients scores are listed
    // without a verifier, so nothing is said.
    if (o.score.verifiers.empty() && !o.score.trustClients)
        std::fprintf(stderr, "quorvane-server: no replay verifier: no best score can be listed\n");
    return {};
}

// Exit codes tell the cases apart: 2 for a bad command line, 1 for a part that failed to start, 0
// for help, a finished fill or a normal stop.
int main(int argc, char** argv) {
    ServerOptions options;
    std::string error =
        ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc), options);
    if (!error.empty()) {
        std::fprintf(stderr, "quorvane-server: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(ServerUsage(), stdout);
        return 0;
    }
    // Done before the signals are blocked, so Ctrl-C still ends a long fill.
    if (options.fill >= 0) return Fill(options);

    // Signals are taken by sigwait below, so every server thread inherits them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    // Must stay ahead of the Start calls, since a thread takes its signal mask from the thread
    // that creates it. A thread with SIGTERM unblocked could receive it, and the default action
    // would end the process before the Stop calls below.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    score::ScoreServer scores;
    if (options.scoreEnabled) {
        // Has to run before scores.Start, because it writes the verifiers into the options passed
        // there. With --listen none it is skipped, so no verifier is needed to serve rooms.
        if (std::string why = FindVerifiers(options); !why.empty()) {
            std::fprintf(stderr, "quorvane-server: %s\n", why.c_str());
            return 1;
        }
        if (error = scores.Start(options.score); !error.empty()) {
            std::fprintf(stderr, "quorvane-server: %s\n", error.c_str());
            return 1;
        }
        std::printf("quorvane-server: score server at %s (database %s)\n", scores.baseUrl().c_str(),
                    RedactedDatabase(DatabaseOf(options.score)).c_str());
    }
    rooms::RoomServer roomServer;
    if (options.roomsEnabled) {
        if (error = roomServer.Start(options.rooms); !error.empty()) {
            std::fprintf(stderr, "quorvane-server: %s\n", error.c_str());
            return 1;
        }
        std::printf("quorvane-server: room server at udp %s%s%s\n", roomServer.address().c_str(),
                    options.rooms.presence.empty() ? "" : ", lobby shared through ",
                    options.rooms.presence.c_str());
        std::fflush(stdout);  // scripts wait for this line to learn the port
    }
    rooms::RoomStatusHttp roomStatus;
    if (options.roomsEnabled && options.roomsHttpPort >= 0) {
        if (error = roomStatus.Start(roomServer, options.roomsHttpHost, options.roomsHttpPort);
            !error.empty()) {
            std::fprintf(stderr, "quorvane-server: room status: %s\n", error.c_str());
            return 1;
        }
        // The port is asked from the running server, since with port 0 the option does not tell
        // which one was chosen.
        std::printf("quorvane-server: room metrics at http://%s:%d/metrics\n",
                    options.roomsHttpHost.c_str(), roomStatus.port());
    }
    // Standard output is buffered in full when it goes to a pipe or file, so without this the
    // start messages could stay unseen while main waits in sigwait.
    std::fflush(stdout);

    int signal = 0;
    // The main thread sleeps here for the life of the servers. Which of the three signals came
    // makes no difference.
    sigwait(&stopSignals, &signal);
    std::printf("quorvane-server: stopping\n");
    // Stopped in the reverse of the starting order, so the status page goes before the room server
    // it was given. The calls are made for parts that were turned off too, so each Stop has to
    // work without a Start before it.
    roomStatus.Stop();
    roomServer.Stop();
    scores.Stop();
    return 0;
}
