/*
 * Predicts the height of the hero's feet over the coming moments by stepping a jump through rise,
 * hang and fall. Of fills the samples and the landing time, then At and Above answer questions
 * from them without simulating again. Sample i holds the height after i + 1 steps.
 */
#include "game/bot/FeetForecast.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/hero/HeroController.h"
#include "game/state/Modules.h"

namespace qv {

// Times outside the forecast take the nearest end sample. With a step of 0.02, t = 0.05 gives
// index 2.
float FeetForecast::At(float t) const {
    if (y.empty()) return 0;
    const int last = static_cast<int>(y.size()) - 1;
    return y[static_cast<size_t>(std::clamp(static_cast<int>(t / step), 0, last))];
}

bool FeetForecast::Above(float height, float t0, float t1) const {
    // A stretch that is already over cannot be hit.
    if (t1 < 0) return true;
    if (t0 > static_cast<float>(y.size()) * step) return At(t0) > height;
    for (float t = std::max(0.0f, t0); t <= t1; t += step)
        if (At(t) <= height) return false;
    // The loop may stop short of t1, so the end is tested separately. Touching the height counts
    // as not above.
    return At(t1) > height;
}

FeetForecast FeetForecast::Of(const HeroController& hero, float surface, float step) {
    FeetForecast f;
    // A hitch or a zero frame must not make the forecast useless or huge.
    f.step = std::clamp(std::isfinite(step) ? step : kStep, 1.0f / 240.0f, 0.1f);
    const int steps = static_cast<int>(std::ceil(kHorizon / f.step));
    f.y.assign(static_cast<size_t>(steps), 0);
    float h = hero.transform().position().y;
    const bool flying = Modules::useRocket || Modules::useCable || Modules::useJumper;
    f.inAir = !flying && (!hero.doneJumpHero || hero.checkFalling || hero.mesStartJump);
    // On the ground or in flight the height is taken as constant.
    if (!f.inAir) {
        std::fill(f.y.begin(), f.y.end(), h);
        return f;
    }
    enum { rise, hang, fall } phase = hero.mesStartJump ? rise : fall;
    float slow = hero.timeBeginJump;
    // Sneakers hang first for their own time, then for the normal one.
    const bool power = Modules::usePower;
    float hung = hero.countTimeFallNormal + (power ? hero.countTimeFallPower : 0);
    const Rigidbody* body = hero.GetComponent<Rigidbody>();
    float v = body && phase == fall ? body->velocity.y : 0;
    const float g = Physics::gravity().y;
    const float dive = 7 * Modules::speedGame * hero.numSpeedAct;
    const float hangTime = hero.timeFallNormal + (power ? hero.timeFallPower : 0);
    bool landed = false;
    const float dt = f.step;
    for (int i = 0; i < steps; ++i) {
        if (!landed) {
            if (phase == rise) {
                // Added per step, not per second, so the shape of the rise depends on the step
                // size.
                slow = std::min(slow + 0.01f, 1.5f);
                h = std::min(hero.maxHeightJump, h + hero.speedJump / slow * dt);
                if (h >= hero.maxHeightJump) phase = hang;
            } else if (phase == hang) {
                hung += dt;
                if (hung >= hangTime) {
                    phase = fall;
                    v = -dive;
                }
            } else {
                v += g * dt;
                h += v * dt;
                if (h <= surface) {
                    h = surface;
                    landed = true;
                    // Landing in step i = 9 with dt 0.02 gives 0.2 seconds.
                    f.land = (i + 1) * dt;
                }
            }
        }
        f.y[static_cast<size_t>(i)] = h;
    }
    // Still airborne at the end: the landing time becomes the forecast's full length.
    if (!landed) f.land = static_cast<float>(steps) * dt;
    return f;
}

}  // namespace qv
