#pragma once
// What the game's executable adds to a world for --bot and --summary: one
// object that outlives scene loads, carrying the run counter and, with --bot,
// the autoplayer.
#include <chrono>
#include <cstdint>

namespace qv {

class RunCounter;
class World;

namespace bot {

RunCounter& AttachSession(World& world, bool autoplay, uint64_t seed);

// Headless bot sessions are replayed from a seed, so every HTTP answer should arrive on
// the same frame each time: before a frame, wait until every request started so far has
// its answer ready (the next frame start hands them all over). The wait is bounded: a
// transfer still running after kSettleBudget is left to finish in the background and is
// not waited for again, so a silent server never holds the main thread. Replays stay exact
// against servers that answer within the budget, as a local one does.
inline constexpr std::chrono::milliseconds kSettleBudget{500};
void SettleHttp(World& world);

// --race: the session opens the race search whenever the menu rests, and the
// autoplayer (with --bot) waits in it instead of starting runs of its own.
void AttachRace(World& world, RunCounter& session);

}  // namespace bot
}  // namespace qv
