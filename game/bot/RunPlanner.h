#pragma once
// The bot's choices during a run: which lane to be in (out of the way of
// trains and blocks, towards coins when it is safe) and when to jump, roll or
// take a hoverboard, given how long the bot's own reaction takes.
#include "game/bot/FeetForecast.h"
#include "game/bot/TrackView.h"

namespace qv {

enum class BotMove { none, left, right, up, down, board };

// What the bot reads off the hero.
struct HeroSense {
    int lane = 0;  // the lane it is in or moving to
    bool changingLane = false;
    bool rolling = false;
    bool canBoard = false;  // has a hoverboard and is not on one
    FeetForecast feet;
};

class RunPlanner {
public:
    // Seconds one lane change takes (25 units per second over 5).
    static constexpr float kLaneTime = 0.2f;
    // A lane clear this long is as good as clear.
    static constexpr float kHorizon = 2.5f;

    // The move to make after `delay` seconds, judged on what is seen now; a second
    // move after this one would come `nextDelay` seconds after it at the latest.
    BotMove Decide(const TrackView& view, const HeroSense& hero, float delay, float nextDelay);

    // The lane scores of the last decision, for tracing; -1e9 for a lane out of reach.
    float score[3] = {0, 0, 0};

private:
    BotMove ChooseLane(const TrackView& view, const HeroSense& hero, float delay, float nextDelay);
    BotMove AnswerNext(const TrackView& view, const HeroSense& hero, float delay) const;
    // With `stay` (the hero's own lane), hazards it is already rolling under or flying over
    // do not count.
    float ClearFor(const LaneView& lane, float arrive, const HeroSense* stay = nullptr) const;
    bool BalloonBefore(const LaneView& lane, float arrive, float until) const;
    bool CanEnter(const LaneView& lane, float from, float to, float feet) const;
    int Coins(const LaneView& lane, float from, float to) const;
};

}  // namespace qv
