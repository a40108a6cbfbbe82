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
        case TypeItems::balloon:  // a flight to another part of town
            return 12;
        default:
            return 3;  // power-ups
    }
}

// The hero is already under or over it: rolling beneath a high bar that is about to pass
// (a roll does not last for the next one), or in the air above a low one for as long as it lasts.
constexpr float kRollCovers = 0.5f;
bool Answered(const Hazard& h, const HeroSense& hero) {
    if (h.kind == HazardKind::roll) return hero.rolling && h.t0 < kRollCovers;
    if (h.kind == HazardKind::jump)
        return hero.feet.inAir && hero.feet.Above(h.top + 0.05f, h.t0, h.t1);
    return false;
}

// A sideways swipe stands a rolling hero up: while a high bar of its lane still reaches the
// hero before it is out of the lane, the roll must be held.
bool RollHeld(const LaneView& lane, const HeroSense& hero, float delay) {
    if (!hero.rolling) return false;
    for (const Hazard& h : lane.hazards)
        if (h.kind == HazardKind::roll && h.t1 > delay && h.t0 < delay + RunPlanner::kLaneTime)
            return true;
    return false;
}

}  // namespace

float RunPlanner::ClearFor(const LaneView& lane, float arrive, const HeroSense* stay) const {
    for (const Hazard& h : lane.hazards) {
        if (h.t1 <= arrive) continue;
        if (stay && Answered(h, *stay)) continue;
        // A jump or roll that comes right as the hero arrives cannot be answered in time.
        if (h.kind == HazardKind::block || h.t0 < arrive + 0.3f)
            return BalloonBefore(lane, arrive, h.t0) ? kHorizon * 4 : h.t0;
    }
    return kHorizon * 4;
}

// A balloon lifts the hero off the street: whatever stands in the lane behind it is flown over.
bool RunPlanner::BalloonBefore(const LaneView& lane, float arrive, float until) const {
    for (const Pickup& p : lane.pickups)
        if (p.type == TypeItems::balloon && p.t >= arrive && p.t < until - 0.1f) return true;
    return false;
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
    if (RollHeld(view.lane(c), hero, delay)) {
        for (float& s : score) s = kNoLane;
        return BotMove::none;
    }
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
        const float clear = ClearFor(view.lane(lane), arrive, steps == 0 ? &hero : nullptr);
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
    const bool threatened = ClearFor(view.lane(c), 0, &hero) < 1.6f;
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
