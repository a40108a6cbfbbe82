#pragma once
// What the bot sees of the track ahead: for each of the three lanes, the
// obstacles and pickups coming at the hero, as times until they reach it and
// as what they ask of the hero there (jump, roll, or keep out of the lane).
#include <vector>

#include "engine/core/GameObject.h"
#include "game/hero/TypeItems.h"

namespace qv {

class BarrierController;
class BarrierInformation;
class BonusRoadDown;
class Collider;
class HeroController;
class ItemInformation;
class TerrainController;

enum class HazardKind { jump, roll, block };

// Times are seconds from now; t0 when the front meets the hero, t1 when the back has passed.
struct Hazard {
    float t0 = 0, t1 = 0;
    float bottom = 0, top = 0;
    HazardKind kind = HazardKind::block;
};

// A solid box beside the hero's path, for checking a lane change into its lane.
struct Solid {
    float t0 = 0, t1 = 0;
    float bottom = 0, top = 0;
};

struct Pickup {
    float t = 0;
    TypeItems type = TypeItems::coin;
};

struct LaneView {
    std::vector<Hazard> hazards;  // in the order they come
    std::vector<Solid> solids;
    std::vector<Pickup> pickups;
};

class TrackView {
public:
    static constexpr float kLaneWidth = 5;
    static constexpr float kLookAhead = 70;  // about what the fog lets a player see

    // Re-reads the shown segments. False when there is no track or hero to read.
    bool Scan(const TerrainController& track, const HeroController& hero);

    const LaneView& lane(int index) const { return lanes_[index + 1]; }
    // A view written by hand (the planner's tests); the next Scan replaces it.
    LaneView& EditLane(int index) { return lanes_[index + 1]; }
    float speed() const { return speed_; }        // the street, units per second
    float heroFeet() const { return heroFeet_; }  // the surface the hero stands or will land on
    float ground() const { return ground_; }

    // Stands in for the hero when checking a move into a lane.
    static constexpr float kStepUp = 0.75f;  // what the hero walks up without a jump
    static constexpr float kStandHeight = 2.0f;
    static constexpr float kRollHeight = 1.0f;

private:
    struct Part {
        Ref<Collider> collider;
        Ref<BarrierInformation> barrier;
        Ref<BarrierController> root;
        Ref<ItemInformation> item;
        Ref<BonusRoadDown> piece;  // a loose piece of the bonus road: ground, not an obstacle
    };
    struct Segment {
        Ref<GameObject> object;
        std::vector<Part> parts;
    };
    struct Body {
        float zmin, zmax, bottom, top, speed;
        int lane;
    };

    const Segment& SegmentOf(GameObject* object);
    float ClosingSpeed(const Part& part) const;
    void Classify(int lane, std::vector<Body>& bodies);
    // Where a lane of the bonus road has no piece to run on: holes to keep out of.
    void AddHoles(int lane);

    std::vector<Segment> segments_;
    std::vector<Segment> seen_;  // swap buffer, so segments that left are forgotten
    std::vector<Body> bodies_;
    std::vector<std::pair<float, float>> floors_[3];  // pieces per lane, z from and to
    bool pieces_ = false;
    LaneView lanes_[3];
    float speed_ = 0;
    float heroFeet_ = 0;
    float ground_ = 0;
    bool groundKnown_ = false;
};

}  // namespace qv
