#pragma once
// This session's ghost races, for the game's --summary line. Kept apart from
// the live race counters: a ghost beaten is no race won and pays nothing.
namespace qv {

struct GhostTally {
    inline static int races = 0;
    inline static int wins = 0;
    inline static int losses = 0;
};

}  // namespace qv
