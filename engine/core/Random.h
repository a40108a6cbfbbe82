#pragma once
#include <cstdint>

namespace qv {

// Small fast generator (xoshiro128**), one per world so a seed reproduces a run.
class Rng {
public:
    explicit Rng(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t Next();
    float Unit();  // [0, 1]
private:
    uint32_t s_[4];
};

class Random {
public:
    static void InitState(uint64_t seed);
    static int Range(int lo, int hi);          // [lo, hi); lo when hi <= lo
    static float Range(float lo, float hi);    // [lo, hi] inclusive
    static float value();                      // [0, 1]
    // For what only shows (effects, idle animations, the bend of the world): drawn from a
    // generator of their own, so a run gets the same numbers however long menus and effects ran.
    static int ForLooks(int lo, int hi);
    static float ForLooks(float lo, float hi);
};

}  // namespace qv
