#pragma once
// This session's ghost races, for the game's --summary line. Kept apart from
// the live race counters: a ghost beaten is no race won and pays nothing.
namespace qv {

struct GhostTally {
    inline static int races = 0;
    inline static int wins = 0;
    inline static int losses = 0;
    // Time the race's own frame work took (placing the ghost, its labels and panel), and over
    // how many frames, for the summary's frame-cost figure.
    inline static double stepCpuMs = 0;
    inline static long stepFrames = 0;
};

}  // namespace qv
