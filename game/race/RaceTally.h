#pragma once
// This session's race results, for the game's --summary line (the score
// post's counters are cleared whenever a post goes through).
namespace qv {

struct RaceTally {
    inline static int won = 0;
    inline static int lost = 0;
    inline static int failures = 0;
    static int races() { return won + lost; }
};

}  // namespace qv
