#include "game/bot/RunPlanner.h"

#include <algorithm>
#include <cstdlib>

namespace qv {

namespace {

// How far away in time the front of an obstacle should be as the move happens.
constexpr float kJumpLead = 0.40f;
constexpr float kRollLead = 0.25f;
constexpr float kLastDodge = 0.30f;
constexpr float kNoLane = -1e9f;

int PickupValue(TypeItems t) {
    switch (t) {
        case TypeItems::coin:
            return 1;
        case TypeItems::key:
        case TypeItems::mysteryBox:
            return 6;
        case TypeItems::missions:
        case TypeItems::challenge:
            return 4;
        case TypeItems::roadBonus:
        case TypeItems::boxBonus:
            return 12;
        default:
            return 3;  // power-ups
    }
}

}  // namespace

float RunPlanner::ClearFor(const LaneView& lane, float arrive) const {
    for (const Hazard& h : lane.hazards) {
        if (h.t1 <= arrive) continue;
        // A jump or roll that comes right as the hero arrives cannot be answered in time.
        if (h.kind == HazardKind::block || h.t0 < arrive + 0.3f) return h.t0;
    }
    return kHorizon * 4;
}

bool RunPlanner::CanEnter(const LaneView& lane, float from, float to, float feet) const {
    for (const Solid& s : lane.solids) {
        if (s.t0 > to || s.t1 < from) continue;
        if (s.top <= feet + TrackView::kStepUp) continue;
        if (s.bottom >= feet + TrackView::kStandHeight) continue;
        return false;
    }
    return true;
}

int RunPlanner::Coins(const LaneView& lane, float from, float to) const {
    int value = 0;
    for (const Pickup& p : lane.pickups)
        if (p.t >= from && p.t <= to) value += PickupValue(p.type);
    return value;
}

BotMove RunPlanner::ChooseLane(const TrackView& view, const HeroSense& hero, float delay,
                               float nextDelay) {
    const int c = hero.lane;
    const float feet = view.heroFeet();
    float best = kNoLane, current = kNoLane;
    int bestLane = c;
    for (int lane = -1; lane <= 1; ++lane) {
        score[lane + 1] = kNoLane;
        const int steps = std::abs(lane - c);
        const int dir = lane > c ? 1 : -1;
        // Each step is a swipe of its own: a lane passed through is held until the next one.
        bool reachable = true;
        float from = delay;
        for (int k = 1; k <= steps && reachable; ++k) {
            const bool last = k == steps;
            const float hold = last ? 0.1f : kLaneTime + nextDelay + 0.1f;
            const LaneView& through = view.lane(c + dir * k);
            reachable = CanEnter(through, from, from + kLaneTime + hold, feet) &&
                        (last || ClearFor(through, from) > from + kLaneTime + hold);
            from += kLaneTime + nextDelay;
        }
        if (!reachable) continue;
        const float arrive = steps == 0 ? 0 : from - nextDelay;
        const float clear = ClearFor(view.lane(lane), arrive);
        float value = std::min(clear, kHorizon) - 0.1f * steps;
        value += 0.02f * Coins(view.lane(lane), arrive + 0.1f, 2.0f);
        if (lane == 0) value += 0.05f;  // the middle keeps both ways out open
        score[lane + 1] = value;
        if (lane == c) current = value;
        if (value > best) {
            best = value;
            bestLane = lane;
        }
    }
    const bool threatened = ClearFor(view.lane(c), 0) < 1.6f;
    if (bestLane != c && (threatened || best > current + 0.06f))
        return bestLane > c ? BotMove::right : BotMove::left;
    return BotMove::none;
}

BotMove RunPlanner::AnswerNext(const TrackView& view, const HeroSense& hero, float delay) const {
    const FeetForecast& feet = hero.feet;
    for (const Hazard& h : view.lane(hero.lane).hazards) {
        if (h.t1 <= 0) continue;
        // Already above it on the way down from a jump or a roof.
        if (feet.inAir && feet.Above(h.top + 0.05f, h.t0, h.t1)) continue;
        const float lead = h.t0 - delay;
        switch (h.kind) {
            case HazardKind::jump: {
                // In the air the swipe waits in the hero's queue and jumps on landing.
                const float start = feet.inAir ? std::max(feet.land, delay) : delay;
                if (h.t0 - start <= kJumpLead && h.t0 > -0.05f) return BotMove::up;
                break;
            }
            case HazardKind::roll:
                if (lead <= kRollLead && !hero.rolling) return BotMove::down;
                break;
            case HazardKind::block:
                if (lead <= kLastDodge && hero.canBoard) return BotMove::board;
                break;
        }
        break;  // only the next one matters now
    }
    return BotMove::none;
}

BotMove RunPlanner::Decide(const TrackView& view, const HeroSense& hero, float delay,
                           float nextDelay) {
    if (!hero.changingLane)
        if (BotMove move = ChooseLane(view, hero, delay, nextDelay); move != BotMove::none)
            return move;
    return AnswerNext(view, hero, delay);
}

}  // namespace qv
