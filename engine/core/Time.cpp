/*
 * Answers clock queries from the TimeState of the current world, or from a fallback shared by all
 * threads when no world is current, so a setter called then touches no world.
 */
#include "engine/core/Time.h"

#include <chrono>

#include "engine/core/World.h"

namespace qv {

static TimeState& T() {
    static TimeState fallback;
    World* w = World::Current();
    return w ? w->time() : fallback;
}

float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
// The floor keeps World::Step's fixed loop finite, since each pass subtracts this value.
void Time::setFixedDeltaTime(float v) { T().fixedDeltaTime = v > 1e-4f ? v : 1e-4f; }
float Time::timeScale() { return T().timeScale; }
void Time::setTimeScale(float v) { T().timeScale = v < 0 ? 0 : v; }
float Time::time() { return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time); }
double Time::timeAsDouble() { return T().time; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::smoothDeltaTime() { return T().smoothDeltaTime; }
long Time::frameCount() { return T().frameCount; }
// Counts from the first call, which returns about zero, not from the launch.
float Time::realtimeSinceStartup() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace qv
