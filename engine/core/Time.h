#pragma once
// Static-style access to the current world's clock.
namespace qv {

struct TimeState {
    double time = 0;            // scaled seconds since start
    double unscaledTime = 0;
    double fixedTime = 0;
    float deltaTime = 0;        // scaled frame time
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float smoothDeltaTime = 0;
    long frameCount = 0;
    long fixedStepCount = 0;  // fixed steps since start, or since the game last set it to 0
    bool inFixedStep = false;
    double fixedAccumulator = 0;
};

class Time {
public:
    static float deltaTime();  // fixed step inside FixedUpdate
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float v);
    static float timeScale();
    static void setTimeScale(float v);
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float fixedTime();
    static float smoothDeltaTime();
    static long frameCount();
    static float realtimeSinceStartup();
};

}  // namespace qv
