#include "game/bot/FeetForecast.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/hero/HeroController.h"
#include "game/state/Modules.h"

namespace qv {

float FeetForecast::At(float t) const {
    const int i = std::clamp(static_cast<int>(t / kStep), 0, kSteps - 1);
    return y[i];
}

bool FeetForecast::Above(float height, float t0, float t1) const {
    if (t1 < 0) return true;
    if (t0 > kSteps * kStep) return At(t0) > height;
    for (float t = std::max(0.0f, t0); t <= t1; t += kStep)
        if (At(t) <= height) return false;
    return At(t1) > height;
}

FeetForecast FeetForecast::Of(const HeroController& hero, float surface) {
    FeetForecast f;
    float h = hero.transform().position().y;
    const bool flying = Modules::useRocket || Modules::useCable || Modules::useJumper;
    f.inAir = !flying && (!hero.doneJumpHero || hero.checkFalling || hero.mesStartJump);
    if (!f.inAir) {
        f.y.fill(h);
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
    for (int i = 0; i < kSteps; ++i) {
        if (!landed) {
            if (phase == rise) {
                slow = std::min(slow + 0.01f, 1.5f);
                h = std::min(hero.maxHeightJump, h + hero.speedJump / slow * kStep);
                if (h >= hero.maxHeightJump) phase = hang;
            } else if (phase == hang) {
                hung += kStep;
                if (hung >= hangTime) {
                    phase = fall;
                    v = -dive;
                }
            } else {
                v += g * kStep;
                h += v * kStep;
                if (h <= surface) {
                    h = surface;
                    landed = true;
                    f.land = (i + 1) * kStep;
                }
            }
        }
        f.y[i] = h;
    }
    if (!landed) f.land = kSteps * kStep;
    return f;
}

}  // namespace qv
