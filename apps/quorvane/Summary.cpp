/*
 * Gathers timing, memory, run, race and ghost figures from its arguments and from process-wide
 * tallies, and prints them as a single JSON object on stdout. The optional recording fields are
 * built separately and spliced into the line.
 */
#include "apps/quorvane/Summary.h"

#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/ScreenRecorder.h"
#include "game/bot/RunCounter.h"
#include "game/ghost/GhostTally.h"
#include "game/race/RaceTally.h"

namespace qv {

namespace {

// Linux reports ru_maxrss in kilobytes, so 204800 gives 200.0. It is the highest value so far, not
// the current use.
double PeakRssMb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss / 1024.0;
}

// The main thread's CPU time spent capturing frames, when a recording ran.
std::string RecordingFields() {
    // The text brings its own leading comma, because its %s follows race_failures directly; with
    // no captures the empty string leaves the JSON valid.
    const ScreenRecorder& recorder = ScreenRecorder::Instance();
    if (recorder.captures() == 0) return {};
    char text[160];
    std::snprintf(text, sizeof text,
                  ",\"record_captures\":%lld,\"record_cpu_ms_per_capture_mean\":%.4f,"
                  "\"record_cpu_ms_per_capture_max\":%.4f",
                  static_cast<long long>(recorder.captures()), recorder.captureMsMean(),
                  recorder.captureMsMax());
    return text;
}

}  // namespace

void PrintSummary(World& world, const FrameStats& stats, const FrameStats& loadingStats,
                  RunCounter& runCounter, double firstFrameMs, double menuMs, double playFps,
                  int msaaSamples) {
    // Arguments must keep the order of the format. loading_ms is mean times count, the total;
    // Percentile(1.0) supplies the maxima. With no ghost frames stepped, 0.0 is printed instead of
    // dividing by zero.
    std::printf(
        "{\"frames\":%ld,\"game_seconds\":%.3f,\"ms_per_frame_mean\":%.4f,\"ms_per_frame_p99\":%."
        "4f,"
        "\"peak_rss_mb\":%.1f,\"scene\":\"%s\",\"loading_frames\":%zu,\"loading_ms\":%.1f,%s,"
        "\"races\":%d,\"races_won\":%d,\"races_lost\":%d,\"race_failures\":%d%s,"
        "\"ghost_races\":%d,\"ghost_wins\":%d,\"ghost_losses\":%d,\"ghost_ms_per_frame\":%.4f,"
        "\"first_frame_ms\":%.1f,\"menu_ms\":%.1f,\"ms_per_frame_max\":%.1f,"
        "\"loading_frame_max_ms\":%.1f,\"fps\":%.1f,\"msaa\":%d}\n",
        world.time().frameCount, world.time().unscaledTime, stats.Mean(), stats.Percentile(0.99),
        PeakRssMb(), world.activeScene().c_str(), loadingStats.count(),
        loadingStats.Mean() * loadingStats.count(), runCounter.SummaryFields().c_str(),
        RaceTally::races(), RaceTally::won, RaceTally::lost, RaceTally::failures,
        RecordingFields().c_str(), GhostTally::races, GhostTally::wins, GhostTally::losses,
        GhostTally::stepFrames ? GhostTally::stepCpuMs / GhostTally::stepFrames : 0.0, firstFrameMs,
        menuMs, stats.Percentile(1.0), loadingStats.Percentile(1.0), playFps, msaaSamples);
}

}  // namespace qv
