// The proof that every stretch of track can be got through: small tables that are fair or
// not, and the shipped tables.
#include <gtest/gtest.h>

#include "content/track/TrackFairness.h"

namespace qv {
namespace {

ObstaclePlacement Ob(ObstacleKind kind, int lane, float z, float length = 0, int percent = 100) {
    ObstaclePlacement p;
    p.obstacle.kind = kind;
    p.obstacle.lane = lane;
    p.obstacle.z = z;
    p.obstacle.length = length;
    p.obstacle.percentShow = percent;
    return p;
}

SegmentEntry Seg(const std::string& code, std::vector<ObstaclePlacement> obstacles,
                 float length = 60) {
    SegmentEntry s;
    s.code = code;
    s.length = length;
    s.obstacles = std::move(obstacles);
    return s;
}

// One normal scene "S" cycling through the given segments.
TrackData Scene(std::vector<SegmentEntry> segments) {
    TrackData d;
    d.tuning.numEditSpeed = 25.6f;
    SceneEntry scene;
    scene.name = "S";
    for (const SegmentEntry& s : segments) scene.codes.push_back(s.code);
    d.segments = std::move(segments);
    d.scenes.push_back(scene);
    return d;
}

const SegmentEntry kOpen = Seg("O", {});

using K = ObstacleKind;

TEST(TrackFairness, FindsTheFirstClosedSequence) {
    struct Case {
        const char* what;
        SegmentEntry tricky;
        const char* failure;  // empty when the table is fair
    };
    const Case cases[] = {
        {"jump and roll", Seg("X", {Ob(K::barrierLow, -1, 0), Ob(K::barrierHigh, 0, 0),
                                    Ob(K::barrierLow, 1, 0)}),
         ""},
        {"a gap to steer through",
         Seg("X", {Ob(K::block, -1, 0, 8), Ob(K::block, 1, 0, 8)}), ""},
        {"a wall of blocks", Seg("X", {Ob(K::block, -1, 0, 8), Ob(K::block, 0, 0, 8),
                                       Ob(K::block, 1, 0, 8)}),
         "scene \"S\": O -> X at speed 0.78: every way is closed after X at z"},
        {"trains reached by a ramp",
         Seg("X", {Ob(K::ramp, 0, -21), Ob(K::trainStanding, -1, 6, 40),
                   Ob(K::trainStanding, 0, 6, 40), Ob(K::trainStanding, 1, 6, 40)}),
         ""},
        {"trains without a ramp",
         Seg("X", {Ob(K::trainStanding, -1, 6, 40), Ob(K::trainStanding, 0, 6, 40),
                   Ob(K::trainStanding, 1, 6, 40)}),
         "O -> X at speed 0.78"},
        // 6 units between the blocks: enough at the start speed, not at the ceiling.
        {"a slalom too tight when fast",
         Seg("X", {Ob(K::block, -1, -10, 12), Ob(K::block, 0, 8, 12), Ob(K::block, 1, 8, 12)}),
         "O -> X at speed 0.96"},
        {"an oncoming train closing the last lane",
         Seg("X", {Ob(K::block, -1, 10, 12), Ob(K::block, 1, 10, 12),
                   [] {
                       ObstaclePlacement t = Ob(K::trainMoving, 0, 25, 20);
                       t.obstacle.speedMove = -0.25f;
                       return t;
                   }()}),
         "O -> X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FairnessReport r = CheckTrackFairness(Scene({kOpen, c.tricky}));
        EXPECT_EQ(r.ok, std::string(c.failure).empty()) << r.failure;
        EXPECT_NE(r.failure.find(c.failure), std::string::npos) << r.failure;
    }
}

TEST(TrackFairness, EveryChoiceOfHiddenObstaclesAndVariantsIsProved) {
    // Fair whatever shows, unless the sometimes-shown block closes the only gap.
    SegmentEntry maybe =
        Seg("X", {Ob(K::block, -1, 0, 8), Ob(K::block, 0, 0, 8), Ob(K::block, 1, 0, 8, 30)});
    FairnessReport r = CheckTrackFairness(Scene({kOpen, maybe}));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.failure.find("hidden-obstacle choice"), std::string::npos) << r.failure;

    maybe.obstacles[2].other.kind = Alternative::Kind::obstacle;
    maybe.obstacles[2].other.obstacle = Ob(K::barrierLow, 1, 0).obstacle;
    maybe.obstacles[2].obstacle.percentShow = 0;  // always the jumpable alternative
    EXPECT_TRUE(CheckTrackFairness(Scene({kOpen, maybe})).ok);

    // E leaves only lane 1 open at its end; F blocks lane 1 at its start. They never meet in
    // the sequence, but F may stand in for O.
    const SegmentEntry e = Seg("E", {Ob(K::block, -1, 26, 8), Ob(K::block, 0, 26, 8)});
    const SegmentEntry f = Seg("F", {Ob(K::block, 1, -26, 8)});
    TrackData d = Scene({e, kOpen, f, kOpen});
    d.scenes[0].codes = {"E", "O", "F", "O"};
    EXPECT_TRUE(CheckTrackFairness(d).ok);
    d.segments[1].variants = {"F"};
    d.segments[1].percentRan = 30;
    r = CheckTrackFairness(d);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.failure.find("E -> F"), std::string::npos) << r.failure;
}

TEST(TrackFairness, RunStartKeepsTheRampThatLeadsOverTheTrains) {
    // Trains across two lanes and a block in the third, passable only over the ramp; at a
    // run start the ramp is within the cleared stretch ahead of the hero.
    const SegmentEntry rampFirst =
        Seg("R", {Ob(K::ramp, 0, -21), Ob(K::trainStanding, 0, 6, 40),
                  Ob(K::trainStanding, 1, 6, 40), Ob(K::block, -1, -6, 8)});
    const FairnessReport r = CheckTrackFairness(Scene({kOpen, rampFirst}));
    EXPECT_TRUE(r.ok) << r.failure;
    EXPECT_GT(r.sequences, 20);
}

TEST(TrackFairness, ShippedTracksAreFair) {
    TrackData d;
    std::string error;
    ASSERT_TRUE(LoadTrackData(TrackAssetDir(), d, error)) << error;
    const FairnessReport r = CheckTrackFairness(d, FairnessFromGame());
    EXPECT_TRUE(r.ok) << r.failure;
}

}  // namespace
}  // namespace qv
