#include "game/bot/RunPlanner.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

// A sideways swipe stands a rolling hero up. The planner once left the lane while the high
// bar it was rolling under still reached the hero, and ran into the bar standing.
TEST(RunPlanner, HoldsARollUntilTheBarHasPassed) {
    struct Case {
        const char* what;
        float barFrom, barTo;  // the high bar in the hero's lane, seconds from now
        bool rolling;
        bool leaves;
    };
    const Case cases[] = {
        {"bar still ahead while rolling", 0.15f, 0.25f, true, false},
        {"bar reaches the hero during the lane change", 0.3f, 0.4f, true, false},
        {"bar passed before the swipe", -0.2f, 0.1f, true, true},
        {"not rolling: the bar is a threat to answer", 0.15f, 0.25f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrackView view;
        // The middle lane closes with a block soon after the bar; both others stay clear.
        view.EditLane(0).hazards = {{c.barFrom, c.barTo, 1.2f, 2.4f, HazardKind::roll},
                                    {0.9f, 2.0f, 0, 3, HazardKind::block}};
        HeroSense hero;
        hero.lane = 0;
        hero.rolling = c.rolling;
        RunPlanner planner;
        const BotMove move = planner.Decide(view, hero, 0.2f, 0.3f);
        const bool leaves = move == BotMove::left || move == BotMove::right;
        EXPECT_EQ(leaves, c.leaves) << static_cast<int>(move);
    }
}

// A balloon lifts the hero over whatever stands behind it in its lane. The planner once
// counted the block after it and steered away from almost every balloon it saw, so sessions
// flew to another scene two or three times in half an hour.
TEST(RunPlanner, GoesForABalloonWhateverStandsBehindIt) {
    struct Case {
        const char* what;
        int heroLane;
        float balloon;  // seconds away in the middle lane; < 0: none
        BotMove move;
    };
    const Case cases[] = {
        {"stays on the balloon's lane", 0, 1.2f, BotMove::none},
        {"steers onto it", -1, 1.2f, BotMove::right},
        {"no balloon: leaves the closing lane", 0, -1, BotMove::left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrackView view;
        view.EditLane(0).hazards = {{1.9f, 3.0f, 0, 3, HazardKind::block}};
        if (c.balloon >= 0) view.EditLane(0).pickups = {{c.balloon, TypeItems::balloon}};
        HeroSense hero;
        hero.lane = c.heroLane;
        RunPlanner planner;
        EXPECT_EQ(planner.Decide(view, hero, 0.2f, 0.3f), c.move);
    }
}

}  // namespace
}  // namespace qv::test
