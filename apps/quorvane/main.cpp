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
#include "apps/quorvane/GhostFromReplay.h"
#include "apps/quorvane/ReplayMode.h"
#include "apps/quorvane/Summary.h"
#include "content/art/Backdrops.h"
#include "content/scenes/ContentHash.h"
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
#include "engine/render/WindowEvent.h"
#include "engine/render/Window.h"
#include "game/bot/BotSession.h"
#include "game/bot/RecordSession.h"
#include "game/bot/RunCounter.h"
#include "game/localization/DeviceLanguages.h"
#include "game/online/GetCountryPlayer.h"
#include "game/ghost/GhostFetch.h"
#include "game/ghost/GhostRace.h"
#include "game/ghost/GhostTally.h"
#include "game/ghost/GhostTrack.h"
#include "game/online/VerifiedRows.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/RunReplay.h"
#include "game/replay/RunTrace.h"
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
    if (int code = ParseCommandLine(argc, argv, opt); code >= 0) return code;

    if (opt.checkContent) return CheckContent(std::cout);
    RunReplay::SetBuild(QV_GAME_VERSION, ContentHash());
    if (opt.version) {
        std::printf("quorvane %s content %016llx\n", QV_GAME_VERSION,
                    static_cast<unsigned long long>(ContentHash()));
        return 0;
    }
    // A replay to verify or watch: read and held against this build before anything starts.
    const bool verifying = !opt.verify.empty();
    protocol::Replay replay;
    std::unique_ptr<ScratchDir> scratch;
    // --verify -: one replay path a line on stdin, one verdict line each, in one process, so
    // the game starts once for many replays (the score server's verifiers run this way).
    const bool streaming = opt.verify == "-";
    auto nextReplay = [&replay]() {
        for (std::string path; std::getline(std::cin, path);) {
            std::string refusal;
            if (LoadReplayForThisBuild(path, replay, refusal)) return true;
            std::printf("%s\n", RefusalJson(refusal).c_str());
            std::fflush(stdout);
        }
        return false;
    };
    if ((verifying && !streaming) || !opt.replay.empty()) {
        std::string refusal;
        if (!LoadReplayForThisBuild(verifying ? opt.verify : opt.replay, replay, refusal)) {
            if (verifying)
                std::printf("%s\n", RefusalJson(refusal).c_str());
            else
                std::fprintf(stderr, "quorvane: %s\n", refusal.c_str());
            return 1;
        }
    }
    const bool watching = !opt.replay.empty();
    if (verifying || watching) {
        // Nothing but the replay may act on the run: no bot, no network, and a data directory
        // of its own, so a watched run never touches the player's saves.
        if (verifying) opt.headless = true;
        opt.bot = opt.race = opt.recordRun = opt.paced = false;
        if (verifying) opt.seconds.reset();
        scratch = std::make_unique<ScratchDir>();
        if (opt.dataDir.empty() || watching) opt.dataDir = scratch->path();
    }
    RunReplay::SetKeepFiles(!verifying && !watching);

    // The start-up workers would each keep a malloc arena of what they freed (about
    // 25 MB headless, 20 in a window); two arenas serve them all as fast.
    mallopt(M_ARENA_MAX, 2);
    // The sounds take longest to make: synthesized on workers while the window opens.
    // A verification hears and sees nothing: no sounds to make, no backdrop to paint.
    if (!verifying) {
        CurrentGameContent().SynthesizeSoundsAhead();
        art::PaintLoadingBackdropAhead();
    }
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
    config.offline = verifying || watching;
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
    if (verifying || watching) {
    } else if (opt.server.empty())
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
    if (verifying || watching) {
    } else if (std::string err = races.Start(opt, config.dataDir); !err.empty())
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
    // A board row's run opens in a window of its own.
    ReplayWindows replayWindows;
    if (!opt.headless && !verifying && !watching)
        VerifiedRows::SetWatcher([&](const std::string& path) { return replayWindows.Open(path); });
    RunCounter& runCounter = bot::AttachSession(world, opt.bot, opt.seed.value_or(1));
    if (opt.race) bot::AttachRace(world, runCounter);
    // Board rows race the server's replays, made into ghosts by this very game.
    GhostFetch::SetConverter(GhostFromReplayBytes);
    if (!opt.ghost.empty()) {
        GhostTrack ghost;
        if (std::string err; !LoadGhostOrReplay(opt.ghost, ghost, err)) {
            std::fprintf(stderr, "quorvane: --ghost: %s\n", err.c_str());
            return 1;
        }
        // The bot taps play itself, at its own pace, so a seeded session stays the same.
        GhostRace::Arm(std::move(ghost), false, !opt.bot);
    }
    // Texts, sounds and track; then the loading scene, or the scene asked for.
    if (std::string err = StartGame(world, &host.fonts(), opt.scene); !err.empty()) {
        std::fprintf(stderr, "quorvane: %s\n", err.c_str());
        return 1;
    }

    std::unique_ptr<ReplayPlayer> player;
    if (streaming && !nextReplay()) return 0;
    if (verifying || watching) player = std::make_unique<ReplayPlayer>(world, replay);
    RunTrace trace;
    if (!opt.trace.empty() && !trace.Open(opt.trace)) {
        std::fprintf(stderr, "quorvane: cannot write %s\n", opt.trace.c_str());
        return 1;
    }
    int replaySpeed = opt.replaySpeed;
    if (watching)
        host.SetEventFilter([&](const WindowEvent& e) {
            // The watcher may change the speed; the run hears only the replay.
            if (e.type == WindowEventType::KeyDown && e.key >= Key::Alpha1 && e.key <= Key::Alpha8)
                replaySpeed = 1 + static_cast<int>(e.key) - static_cast<int>(Key::Alpha1);
            return player && !player->done() && e.type != WindowEventType::Resize;
        });
    double verifyCpuStart = FrameStats::ThreadCpuMs();

    const float headlessDt = 1.0f / 60.0f;
    FrameStats stats, loadingStats;
    bool running = true;
    // Wall times from the process start to the first frame and to the first frame past loading.
    double firstFrameMs = -1, menuMs = -1;
    // Frames shown per second of the wall clock once the main scene is up.
    auto playStart = std::chrono::steady_clock::now();
    int64_t playFrames = 0;
    // --paced: headless frame n starts n/60 s after the first.
    const auto pacedStart = std::chrono::steady_clock::now();
    int64_t pacedFrames = 0;
    auto nextFrameAt = pacedStart;
    while (running) {
        // Every frame is 1/60 s of game time, in a window too, so a run is a function of its
        // inputs by frame; a window keeps frames to the wall clock, and a machine too slow
        // for that plays slower rather than in bigger steps.
        const float dt = headlessDt;
        if (opt.headless && opt.paced)
            std::this_thread::sleep_until(pacedStart +
                                          std::chrono::microseconds(pacedFrames++ * 1000000 / 60));
        // Frames stepped but not drawn: a window behind the clock catches up (a few at most,
        // else it plays slower), and a replay watched fast runs its extra frames.
        int undrawn = 0;
        if (!opt.headless) {
            const auto now = std::chrono::steady_clock::now();
            const auto frame = std::chrono::microseconds(1000000 / 60);
            if (now < nextFrameAt) std::this_thread::sleep_until(nextFrameAt);
            const auto behind = now - nextFrameAt;
            undrawn = behind > frame ? static_cast<int>(std::min<int64_t>(behind / frame, 3)) : 0;
            nextFrameAt = behind > frame * 15 ? now + frame : nextFrameAt + frame * (1 + undrawn);
        }
        if (!player)
            for (int k = 0; running && k < undrawn; ++k) {
                if (opt.seconds && world.time().unscaledTime + 2 * dt + 1e-9 >= *opt.seconds) break;
                running = host.Frame(dt, {}, false);
            }
        if (player) {
            // Watching at N times speed: N frames of the run for each frame shown.
            for (int extra = 1; running && extra < (watching ? replaySpeed : 1) && !player->done();
                 ++extra) {
                player->BeforeFrame();
                running = host.Frame(dt, {}, false);
            }
            player->BeforeFrame();
            if (player->done() && streaming) {
                std::printf("%s\n", VerdictJson(player->outcome(),
                                                FrameStats::ThreadCpuMs() - verifyCpuStart)
                                        .c_str());
                std::fflush(stdout);
                // A run left half way cannot be the start of the next one.
                if (!player->outcome().ended || !nextReplay()) break;
                player = std::make_unique<ReplayPlayer>(world, replay);
                verifyCpuStart = FrameStats::ThreadCpuMs();
                continue;
            }
            if (player->done() && verifying) break;
            if (trace.open() && player->phase() == ReplayPlayer::Phase::Playing)
                trace.Frame(player->runFrame() + 1);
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
    int exitCode = 0;
    if (player && !streaming) {
        if (player->done())
            std::printf(
                "%s\n",
                VerdictJson(player->outcome(), FrameStats::ThreadCpuMs() - verifyCpuStart).c_str());
        exitCode = player->done() && player->outcome().verified() ? 0 : 1;
        if (exitCode == 0 && !opt.ghostOut.empty() && !SaveVerifiedGhost(world, opt.ghostOut))
            exitCode = 1;
    }
    auto playFps = [&] {
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - playStart).count();
        return menuMs >= 0 && wall > 0 ? playFrames / wall : 0.0;
    };

    if (opt.summary && !verifying)
        PrintSummary(world, stats, loadingStats, runCounter, firstFrameMs, menuMs, playFps(),
                     host.window() ? host.window()->msaaSamples() : 0);
    host.Shutdown();
    races.Stop();
    Reminders::SetCurrent(nullptr);
    VerifiedRows::SetWatcher(nullptr);
    return exitCode;
}
