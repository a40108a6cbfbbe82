#pragma once
// What the game's executable adds to a world for --bot and --summary: one
// object that outlives scene loads, carrying the run counter and, with --bot,
// the autoplayer.
#include <cstdint>

namespace qv {

class RunCounter;
class World;

namespace bot {

RunCounter& AttachSession(World& world, bool autoplay, uint64_t seed);

// Headless bot sessions are replayed from a seed, so every HTTP answer must
// arrive on the same frame each time: before a frame, wait (up to the HTTP
// client's total time-out) until every request started so far has its answer
// ready. The next frame start hands them all over.
void SettleHttp(World& world);

// --race: the session opens the race search whenever the menu rests, and the
// autoplayer (with --bot) waits in it instead of starting runs of its own.
void AttachRace(World& world, RunCounter& session);

}  // namespace bot
}  // namespace qv
