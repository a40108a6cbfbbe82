#pragma once
// Where the hero's feet will be over the next moments, played forward from
// its jump or fall as it is now, by the same rules the hero moves by: the
// scripted rise, the hang at the top, then the fall under gravity.
#include <vector>

namespace qv {

class HeroController;

struct FeetForecast {
    static constexpr float kStep = 1.0f / 60.0f;  // the headless frame
    static constexpr float kHorizon = 1.5f;       // seconds played forward

    // The hero's jump advances once a frame, so the forecast steps by the frame time the
    // game really runs at (a window at 25 frames/s rises and falls differently).
    float step = kStep;
    std::vector<float> y;
    float land = 0;  // seconds until it stands again; 0 when it stands now
    bool inAir = false;

    float At(float t) const;
    // True when the feet stay above `height` from t0 to t1.
    bool Above(float height, float t0, float t1) const;

    // `surface` is where the feet come down.
    static FeetForecast Of(const HeroController& hero, float surface, float step = kStep);
};

}  // namespace qv
