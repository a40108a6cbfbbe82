// quorvane in a page: the desktop game's start-up, with the browser driving the frames.
// Headless (under node) it runs the same fixed-step loop as the desktop build, so the
// two give the same runs for the same seed.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/threading.h>
#include <pthread.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/quorvane/FrameStats.h"
#include "apps/quorvane/Options.h"
#include "apps/quorvane/Summary.h"
#include "content/art/Backdrops.h"
#include "content/scenes/GameContent.h"
#include "content/scenes/GameScenes.h"
#include "content/scenes/HeroCheckScene.h"
#include "content/scenes/Scenes.h"
#include "engine/core/World.h"
#include "engine/net/NetworkSystem.h"
#include "engine/platform/EngineHost.h"
#include "engine/platform/ScreenRecorder.h"
#include "game/bot/BotSession.h"
#include "game/bot/RunCounter.h"
#include "game/state/Modules.h"

using namespace qv;

extern "C" void qv_keep_sdl_runtime();  // runtime.js

namespace {

// The page keeps saved data in IndexedDB, mounted here by index.html before main.
constexpr const char* kPageDataDir = "/data";

const auto kStart = std::chrono::steady_clock::now();
double MsSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart)
        .count();
}

// Everything the frame callback needs: main's stack is gone once the browser drives.
struct Game {
    Options opt;
    EngineHost host;
    RunCounter* runCounter = nullptr;
    FrameStats stats, loadingStats;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    double firstFrameMs = -1, menuMs = -1;
    int64_t playFrames = 0;  // frames since the menu came, for the summary's fps
    int shownStatus = -1, shownCoins = -1;
    double shownBest = -1;
};

// The page sees the game's state, progress and best score (its tests and figures read them).
void ShowProgress(Game& g) {
    const int status = static_cast<int>(Modules::statusGame);
    const double best = static_cast<double>(Modules::totalScore);
    if (status == g.shownStatus && Modules::totalCoin == g.shownCoins && best == g.shownBest)
        return;
    g.shownStatus = status;
    g.shownCoins = Modules::totalCoin;
    g.shownBest = best;
    // Parentheses around the object: the macro would split its commas.
    MAIN_THREAD_ASYNC_EM_ASM({ Module.qvGame = ({status : $0, coins : $1, best : $2}); }, status,
                             g.shownCoins, best);
}

// The page's own origin, empty under node: the preferred deployment serves the page
// from the score server. A worker's location has the page's origin.
EM_JS(char*, qv_page_origin, (), {
    var web = typeof location != 'undefined' && typeof location.protocol == 'string';
    var o = web && location.protocol.startsWith('http') ? location.origin + '/' : '';
    var n = lengthBytesUTF8(o) + 1;
    var p = _malloc(n);
    stringToUTF8(o, p, n);
    return p;
});

std::string PageOrigin() {
    char* origin = qv_page_origin();
    std::string text = origin ? origin : "";
    std::free(origin);
    return text;
}

// One frame of the game; false once it quits.
bool Step(Game& g, float dt) {
    World& world = g.host.world();
    if (g.opt.bot && g.opt.headless) bot::SettleHttp(world);
    const bool loading = world.activeScene() == kLoadingScene;
    double t0 = FrameStats::ThreadCpuMs();
    bool running = g.host.Frame(dt);
    (loading ? g.loadingStats : g.stats).Add(FrameStats::ThreadCpuMs() - t0);
    if (!g.opt.headless && !loading) ShowProgress(g);
    if (g.firstFrameMs < 0) g.firstFrameMs = MsSinceStart();
    if (g.menuMs >= 0) ++g.playFrames;
    if (g.menuMs < 0 && world.activeScene() != kLoadingScene) {
        g.menuMs = MsSinceStart();
        // For the page's figures and its tests: the menu is up.
        MAIN_THREAD_ASYNC_EM_ASM(
            {
                if (Module.onMenu) Module.onMenu($0);
            },
            g.menuMs);
    }
    return running;
}

void BrowserFrame(void* arg) {
    Game& g = *static_cast<Game*>(arg);
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - g.last).count();
    g.last = now;
    if (!Step(g, dt)) {
        emscripten_cancel_main_loop();
        g.host.Shutdown();
    }
}

}  // namespace

int GameMain(int argc, char** argv) {
    auto* game = new Game();  // lives as long as the page
    Options& opt = game->opt;
    if (int code = ParseCommandLine(argc, argv, opt); code >= 0) return code;
    CurrentGameContent().SynthesizeSoundsAhead();
    art::PaintLoadingBackdropAhead();
    RegisterAllScenes();
    RegisterHeroCheckScene();
    RegisterGameScenes();
    EngineConfig config;
    config.headless = opt.headless;
    config.hidden = opt.hidden;
    config.dataDir = opt.dataDir.empty() ? kPageDataDir : opt.dataDir;
    config.width = opt.width;
    config.height = opt.height;
    config.language = opt.lang;
    config.seed = opt.seed;
    EngineHost& host = game->host;
    if (std::string err; !host.Init(config, err)) {
        std::fprintf(stderr, "quorvane: %s\n", err.c_str());
        return 1;
    }
    std::string server = opt.server.empty() ? PageOrigin() : opt.server;
    if (!server.empty()) {
        if (server.back() != '/') server += '/';
        Modules::SetServerAddresses(server, server);
        ScreenRecorder::Instance().settings().uploadBase = server;
    }
    World& world = host.world();
    if (auto* net = world.GetSystem<net::NetworkSystem>(); net && !opt.rooms.empty()) {
        size_t colon = opt.rooms.rfind(':');
        net->SetServer(opt.rooms.substr(0, colon), std::atoi(opt.rooms.c_str() + colon + 1));
    }
    if (!opt.scene.empty() && !World::HasScene(opt.scene)) {
        std::fprintf(stderr, "quorvane: no scene named \"%s\"\n", opt.scene.c_str());
        return 2;
    }
    game->runCounter = &bot::AttachSession(world, opt.bot, opt.seed.value_or(1));
    if (opt.race) bot::AttachRace(world, *game->runCounter);
    if (std::string err = StartGame(world, &host.fonts(), opt.scene); !err.empty()) {
        std::fprintf(stderr, "quorvane: %s\n", err.c_str());
        return 1;
    }

    if (opt.headless) {
        // Fixed 1/60 s steps, as the desktop's headless loop takes them.
        const float dt = 1.0f / 60.0f;
        for (;;) {
            bool finalFrame = opt.seconds && world.time().unscaledTime + dt + 1e-9 >= *opt.seconds;
            if (!Step(*game, dt) || finalFrame) break;
        }
        if (opt.summary) {
            const double wall = (MsSinceStart() - game->menuMs) / 1000.0;
            const double fps = game->menuMs >= 0 && wall > 0 ? game->playFrames / wall : 0.0;
            PrintSummary(world, game->stats, game->loadingStats, *game->runCounter,
                         game->firstFrameMs, game->menuMs, fps, 0);
        }
        host.Shutdown();
        return 0;
    }
    // The browser calls a frame at each display refresh; main returns to it here.
    emscripten_set_main_loop_arg(&BrowserFrame, game, 0, 1);
    return 0;
}

namespace {

struct MainArgs {
    int argc;
    char** argv;
};

void* GameThread(void* p) {
    auto* a = static_cast<MainArgs*>(p);
    // In a page GameMain never returns: the browser's frames go on running the game.
    int code = GameMain(a->argc, a->argv);
    std::fflush(stdout);
    std::fflush(stderr);
    // Under node the process ends here: everything is saved by now, and the runtime's
    // exit would wait on the start-up workers' pools for good.
    MAIN_THREAD_EM_ASM(
        {
            if (typeof process != 'undefined' && process.exit) process.exit($0);
        },
        code);
    std::exit(code);
}

}  // namespace

// The game runs on a worker of its own: its start-up waits on its workers, whose file
// access the browser's main thread serves. In a page the canvas moves to that worker.
int main(int argc, char** argv) {
    qv_keep_sdl_runtime();
    static MainArgs args{argc, argv};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 8 << 20);
    const bool inPage = EM_ASM_INT({ return typeof document != 'undefined' ? 1 : 0; });
    if (inPage) emscripten_pthread_attr_settransferredcanvases(&attr, "#canvas");
    pthread_t thread;
    if (pthread_create(&thread, &attr, &GameThread, &args) != 0) {
        std::fprintf(stderr, "quorvane: cannot start the game's thread\n");
        return 1;
    }
    pthread_attr_destroy(&attr);
    emscripten_exit_with_live_runtime();
    return 0;
}
