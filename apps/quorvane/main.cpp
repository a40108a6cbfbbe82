// quorvane: the game's executable.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "apps/quorvane/FrameStats.h"
#include "apps/quorvane/Options.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;
using namespace qv;

namespace {

bool PrepareDataDir(const std::string& dir, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot create data directory " + dir + ": " + ec.message();
        return false;
    }
    fs::path probe = fs::path(dir) / ".write-test";
    {
        std::ofstream f(probe);
        if (!f || !(f << "ok") || !f.flush()) {
            error = "data directory " + dir + " is not writable";
            return false;
        }
    }
    fs::remove(probe, ec);
    return true;
}

double PeakRssMb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss / 1024.0;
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
    std::string dataDir = opt.dataDir.empty() ? DefaultDataDir() : opt.dataDir;
    if (std::string err; !PrepareDataDir(dataDir, err)) {
        std::fprintf(stderr, "quorvane: %s\n", err.c_str());
        return 1;
    }

    World world;
    if (opt.seed) world.rng().Seed(*opt.seed);
    if (!opt.scene.empty()) {
        if (!World::HasScene(opt.scene)) {
            std::fprintf(stderr, "quorvane: no scene named \"%s\"\n", opt.scene.c_str());
            return 2;
        }
        world.LoadScene(opt.scene);
    }

    const float frameDt = 1.0f / 60.0f;
    FrameStats stats;
    auto last = std::chrono::steady_clock::now();
    while (true) {
        if (opt.seconds && world.time().unscaledTime + 1e-9 >= *opt.seconds) break;
        float dt = frameDt;
        if (!opt.headless) {
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        double t0 = FrameStats::ThreadCpuMs();
        world.Step(dt);
        stats.Add(FrameStats::ThreadCpuMs() - t0);
        if (!opt.headless) std::this_thread::sleep_until(last + std::chrono::microseconds(16667));
    }

    if (opt.summary) {
        std::printf(
            "{\"frames\":%ld,\"game_seconds\":%.3f,\"ms_per_frame_mean\":%.4f,\"ms_per_frame_p99\":%.4f,"
            "\"peak_rss_mb\":%.1f,\"scene\":\"%s\"}\n",
            world.time().frameCount, world.time().unscaledTime, stats.Mean(), stats.Percentile(0.99),
            PeakRssMb(), world.activeScene().c_str());
    }
    return 0;
}
