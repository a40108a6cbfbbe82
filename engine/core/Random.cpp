/*
 * Draws random numbers from a generator chosen at each call. Gameplay draws use the generator of
 * the innermost RandomScope on this thread, else the current world's, else a static fallback.
 * ForLooks draws bypass any scope and take the world's looks generator or a fallback of their own.
 */
#include "engine/core/Random.h"

#include "engine/core/World.h"

namespace qv {

static uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Rng::Seed(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    s_[0] = uint32_t(a);
    s_[1] = uint32_t(a >> 32);
    s_[2] = uint32_t(b);
    s_[3] = uint32_t(b >> 32);
    // An all-zero state would stay zero through every xor and rotate in Next.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

static inline uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint32_t Rng::Next() {
    uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

float Rng::Unit() {
    // The top 24 bits fit a float exactly; dividing by 16777215 lets the result reach 1.
    return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1);
}

namespace {
thread_local Rng* gScoped = nullptr;
}

// Scopes nest, so they must end in reverse order on the thread that opened them.
RandomScope::RandomScope(Rng& rng) : previous_(gScoped) {
    gScoped = &rng;
}
RandomScope::~RandomScope() {
    gScoped = previous_;
}

static Rng& CurrentRng() {
    static Rng fallback;
    if (gScoped) return *gScoped;
    World* w = World::Current();
    return w ? w->rng() : fallback;
}

static Rng& LooksRng() {
    static Rng fallback;
    World* w = World::Current();
    return w ? w->looksRng() : fallback;
}

static int RangeOf(Rng& rng, int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened first, since hi - lo can overflow an int. For lo 3, hi 7 and a draw of 10, 10 % 4 =
    // 2 gives 5.
    uint64_t span = uint64_t(int64_t(hi) - int64_t(lo));
    return static_cast<int>(int64_t(lo) + int64_t(rng.Next() % span));
}

void Random::InitState(uint64_t seed) {
    CurrentRng().Seed(seed);
}

int Random::Range(int lo, int hi) {
    return RangeOf(CurrentRng(), lo, hi);
}

float Random::Range(float lo, float hi) {
    return lo + (hi - lo) * CurrentRng().Unit();
}

float Random::value() {
    return CurrentRng().Unit();
}

int Random::ForLooks(int lo, int hi) {
    return RangeOf(LooksRng(), lo, hi);
}

float Random::ForLooks(float lo, float hi) {
    return lo + (hi - lo) * LooksRng().Unit();
}

}  // namespace qv
