// quorvane: the game's executable.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <string>
#include <thread>

#include "apps/quorvane/FrameStats.h"
#include "apps/quorvane/LocalServer.h"
#include "apps/quorvane/Options.h"
#include "apps/quorvane/RaceSetup.h"
#include "apps/quorvane/Summary.h"
#include "content/art/Backdrops.h"
#include "content/scenes/GameContent.h"
#include "content/scenes/GameScenes.h"
#include "content/scenes/HeroCheckScene.h"
#include "content/scenes/Scenes.h"
#include "content/track/CheckContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/NetworkSystem.h"
#include "engine/platform/Device.h"
#include "engine/platform/EngineHost.h"
#include "engine/platform/Reminders.h"
#include "engine/platform/ScreenRecorder.h"
#include "engine/platform/SystemdReminders.h"
#include "engine/render/Window.h"
#include "game/bot/BotSession.h"
#include "game/bot/RecordSession.h"
#include "game/bot/RunCounter.h"
#include "game/localization/DeviceLanguages.h"
#include "game/online/GetCountryPlayer.h"
#include "game/state/Modules.h"

using namespace qv;

namespace {

// Taken during static initialisation, as close to the process start as we can get.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();
double MsSinceStart() {
    using Ms = std::chrono::duration<double, std::milli>;
    return Ms(std::chrono::steady_clock::now() - kProcessStart).count();
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (std::string err = ParseOptions(args, opt); !err.empty()) {
        std::fprintf(stderr, "quorvane: %s\n%s", err.c_str(), Usage());
        return 2;
    }
    if (opt.help) {
        std::fputs(Usage(), stdout);
        return 0;
    }

    if (opt.checkContent) return CheckContent(std::cout);

    // The start-up workers would each keep a malloc arena of what they freed (about
    // 25 MB headless, 20 in a window); two arenas serve them all as fast.
    mallopt(M_ARENA_MAX, 2);
    // The sounds take longest to make: synthesized on workers while the window opens.
    CurrentGameContent().SynthesizeSoundsAhead();
    art::PaintLoadingBackdropAhead();
    RegisterAllScenes();
    RegisterHeroCheckScene();
    RegisterGameScenes();
    EngineConfig config;
    config.headless = opt.headless;
    config.hidden = opt.hidden;
    config.dataDir = opt.dataDir.empty() ? DefaultDataDir() : opt.dataDir;
    config.width = opt.width;
    config.height = opt.height;
    config.language = opt.lang;
    config.seed = opt.seed;
    config.msaaSamples = opt.msaa;
    if (const char* env = std::getenv("QV_MSAA");
        env && *env && opt.msaa < 0 && !ParseSamples(env, config.msaaSamples))
        std::fprintf(stderr, "quorvane: QV_MSAA=%s is not 0, 2, 4, 8 or auto; ignored\n", env);
    EngineHost host;
    if (std::string err; !host.Init(config, err)) {
        std::fprintf(stderr, "quorvane: %s\n", err.c_str());
        return 1;
    }
    // Like a phone set to a language the game lacks: it still starts, in the saved choice.
    if (!opt.lang.empty() && !GameShowsLanguage(Device::SystemLanguage()))
        std::fprintf(stderr, "quorvane: --lang %s: the game has no such language; it has %s\n",
                     opt.lang.c_str(), GameLanguageList().c_str());
    // The score server: the one named by --server, else our own on loopback.
    // It opens its database on a worker while the loading scene comes up; nothing
    // asks it anything before the main scene.
    LocalServer localServer;
    std::future<std::string> localServerStarted;
    if (opt.server.empty())
        localServerStarted =
            std::async(std::launch::async, [&] { return localServer.Start(config.dataDir); });
    else
        Modules::SetServerAddresses(opt.server, opt.server);
    auto useLocalServer = [&] {
        if (!localServerStarted.valid()) return;
        if (std::string err = localServerStarted.get(); !err.empty()) {
            std::fprintf(stderr, "quorvane: local score server: %s\n", err.c_str());
            return;
        }
        Modules::SetServerAddresses(localServer.baseUrl(), localServer.baseUrl());
        ScreenRecorder::Instance().settings().uploadBase = localServer.baseUrl();
    };
    if (!opt.server.empty()) ScreenRecorder::Instance().settings().uploadBase = opt.server;
    // A scene asked for by name may go online on its first frame.
    if (!opt.scene.empty()) useLocalServer();
    GetCountryPlayer::GeocodingBase() = opt.geocoder;
    if (const char* key = std::getenv("QV_GEOCODER_KEY")) GetCountryPlayer::GeocodingKey() = key;
    // Real reminders for a player's window; headless runs are tests and bots.
    SystemdReminders systemdReminders;
    if (!opt.headless) Reminders::SetCurrent(&systemdReminders);
    // The room server and the game's link to it; a player alone can race a bot of our own.
    RaceSetup races;
    if (std::string err = races.Start(opt, config.dataDir); !err.empty())
        std::fprintf(stderr, "quorvane: room server: %s\n", err.c_str());
    else if (opt.rooms.empty() && opt.race)
        std::fprintf(stderr, "quorvane: room server on %s\n", races.address().c_str());
    World& world = host.world();
    // The room server for races: --rooms, else quorvane-server's default on this machine.
    if (auto* net = world.GetSystem<net::NetworkSystem>(); net && !opt.rooms.empty()) {
        size_t colon = opt.rooms.rfind(':');
        net->SetServer(opt.rooms.substr(0, colon), std::atoi(opt.rooms.c_str() + colon + 1));
    }
    if (!opt.scene.empty() && !World::HasScene(opt.scene)) {
        std::fprintf(stderr, "quorvane: no scene named \"%s\"\n", opt.scene.c_str());
        return 2;
    }
    // Run counts for the summary, and the autoplayer with --bot.
    // Before the autoplayer, so it sees the menu before the next run is started from it.
    if (opt.recordRun) {
        GameObject* recording = world.CreateObject("RecordSession");
        world.DontDestroyOnLoad(recording);
        recording->AddComponent<RecordSession>();
    }
    RunCounter& runCounter = bot::AttachSession(world, opt.bot, opt.seed.value_or(1));
    if (opt.race) bot::AttachRace(world, runCounter);
    // Texts, sounds and track; then the loading scene, or the scene asked for.
    if (std::string err = StartGame(world, &host.fonts(), opt.scene); !err.empty()) {
        std::fprintf(stderr, "quorvane: %s\n", err.c_str());
        return 1;
    }

    const float headlessDt = 1.0f / 60.0f;
    FrameStats stats, loadingStats;
    auto last = std::chrono::steady_clock::now();
    bool running = true;
    // Wall times from the process start to the first frame and to the first frame past loading.
    double firstFrameMs = -1, menuMs = -1;
    // Frames shown per second of the wall clock once the main scene is up.
    auto playStart = std::chrono::steady_clock::now();
    int64_t playFrames = 0;
    // --paced: headless frame n starts n/60 s after the first.
    const auto pacedStart = std::chrono::steady_clock::now();
    int64_t pacedFrames = 0;
    while (running) {
        float dt = headlessDt;
        if (opt.headless && opt.paced)
            std::this_thread::sleep_until(pacedStart +
                                          std::chrono::microseconds(pacedFrames++ * 1000000 / 60));
        if (!opt.headless) {
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        bool finalFrame = opt.seconds && world.time().unscaledTime + dt + 1e-9 >= *opt.seconds;
        if (opt.bot && opt.headless) bot::SettleHttp(world);
        // Frames of the loading scene (and the one that swaps in the main scene) build the
        // game; the per-frame figures are for playing it.
        const bool loading = world.activeScene() == kLoadingScene;
        double t0 = FrameStats::ThreadCpuMs();
        running = host.Frame(dt, finalFrame ? opt.screenshot : std::string());
        (loading ? loadingStats : stats).Add(FrameStats::ThreadCpuMs() - t0);
        if (firstFrameMs < 0) firstFrameMs = MsSinceStart();
        // Ready by the time the main scene comes, waiting for it only then.
        if (localServerStarted.valid() &&
            (world.sceneLoadPending() ||
             localServerStarted.wait_for(std::chrono::seconds(0)) == std::future_status::ready))
            useLocalServer();
        if (menuMs < 0 && world.activeScene() != kLoadingScene) {
            menuMs = MsSinceStart();
            playStart = std::chrono::steady_clock::now();
            playFrames = 0;
        }
        ++playFrames;
        if (finalFrame) break;
    }
    if (!running && !opt.screenshot.empty()) host.SaveScreenshot(opt.screenshot);
    auto playFps = [&] {
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - playStart).count();
        return menuMs >= 0 && wall > 0 ? playFrames / wall : 0.0;
    };

    if (opt.summary)
        PrintSummary(world, stats, loadingStats, runCounter, firstFrameMs, menuMs, playFps(),
                     host.window() ? host.window()->msaaSamples() : 0);
    host.Shutdown();
    races.Stop();
    Reminders::SetCurrent(nullptr);
    return 0;
}
