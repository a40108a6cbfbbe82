#pragma once
// The one-line JSON of --summary: frame figures, memory, runs and races. The desktop
// and the page print the same line, so their runs can be compared field by field.
#include "apps/quorvane/FrameStats.h"

namespace qv {

class World;
class RunCounter;

void PrintSummary(World& world, const FrameStats& stats, const FrameStats& loadingStats,
                  RunCounter& runCounter, double firstFrameMs, double menuMs, double playFps,
                  int msaaSamples);

}  // namespace qv
