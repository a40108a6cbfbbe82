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
    // A digest of the state: two generators that drew alike agree on it.
    uint64_t Digest() const {
        return (uint64_t(s_[0]) << 32 | s_[1]) ^
               ((uint64_t(s_[2]) << 32 | s_[3]) * 0x9E3779B97F4A7C15ull);
    }

private:
    uint32_t s_[4];
};

// While one lives, Random::Range draws from `rng` instead of the world's generator: a
// piece of the track that lays itself out over several frames draws its own numbers, so the
// order in which components update cannot change what it draws.
class RandomScope {
public:
    explicit RandomScope(Rng& rng);
    ~RandomScope();
    RandomScope(const RandomScope&) = delete;

private:
    Rng* previous_;
};

class Random {
public:
    static void InitState(uint64_t seed);
    static int Range(int lo, int hi);        // [lo, hi); lo when hi <= lo
    static float Range(float lo, float hi);  // [lo, hi] inclusive
    static float value();                    // [0, 1]
    // For what only shows (effects, idle animations, the bend of the world): drawn from a
    // generator of their own, so a run gets the same numbers however long menus and effects ran.
    static int ForLooks(int lo, int hi);
    static float ForLooks(float lo, float hi);
};

}  // namespace qv
