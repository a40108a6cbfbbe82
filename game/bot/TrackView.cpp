/*
 * Turns the colliders of the shown terrain into what the planner reads for each lane: solids,
 * hazards and pickups, with distances given as seconds until they reach the hero. Scan starts the
 * lanes afresh, takes parts from SegmentOf, collects bodies, floor pieces and pickups, then
 * settles the ground and feet heights. Only then can Classify run, since it judges each body
 * against those heights, and it calls AddHoles when bonus road pieces were met. The segment cache
 * and the street height last from one scan to the next.
 */
#include "game/bot/TrackView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/hero/BarrierController.h"
#include "game/hero/BarrierInformation.h"
#include "game/hero/BonusRoadDown.h"
#include "game/hero/HeroController.h"
#include "game/hero/ItemInformation.h"
#include "game/state/Modules.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"

namespace qv {

namespace {

// The hero is taken as a box 0.9 deep and 0.9 wide around its middle, which sits at z 0 in all the
// distances below.
constexpr float kHeroHalfDepth = 0.45f;
constexpr float kHeroHalfWidth = 0.45f;
constexpr float kNever = 1e9f;

bool Flying() {
    return Modules::useRocket || Modules::useCable || Modules::useJumper;
}

bool Collectable(TypeItems t) {
    switch (t) {
        // Left in, these would fall to the planner's default case and be scored like a power-up.
        case TypeItems::nextGate:
        case TypeItems::startTunner:
        case TypeItems::endTunner:
            return false;
        default:
            return true;
    }
}

// At speed 20 something 30 ahead arrives in 1.5 s, and something already passed gets a negative
// time. A track at a standstill or running backwards gives 1e9, which reads as never.
float ArrivalTime(float z, float speed) {
    return speed > 0.1f ? z / speed : kNever;
}

}  // namespace

// Takes the entry over from the last scan's list when there is one, so the component search is
// paid only for new terrain. Each call appends to seen_, so finish with the returned reference
// before calling again.
const TrackView::Segment& TrackView::SegmentOf(GameObject* object) {
    for (Segment& s : segments_) {
        if (s.object.get() != object) continue;
        seen_.push_back(std::move(s));
        s.object.Reset();
        return seen_.back();
    }
    // New to the view (or back from the pool): read its parts once.
    Segment fresh;
    fresh.object = object;
    std::vector<Collider*> colliders;
    object->GetComponentsInChildren<Collider>(colliders, true);
    // There is no test for active colliders here: the list is kept across scans, and Scan checks
    // each part's state every time.
    for (Collider* c : colliders) {
        GameObject* owner = c->gameObject();
        Part part;
        part.collider = c;
        if (auto* info = owner->GetComponent<BarrierInformation>(); info && !c->isTrigger) {
            part.barrier = info;
            part.root = owner->GetComponentInParent<BarrierController>();
        } else if (auto* item = owner->GetComponent<ItemInformation>()) {
            part.item = item;
        } else if (auto* piece = owner->GetComponent<BonusRoadDown>()) {
            part.piece = piece;
        } else {
            continue;
        }
        fresh.parts.push_back(part);
    }
    seen_.push_back(std::move(fresh));
    return seen_.back();
}

float TrackView::ClosingSpeed(const Part& part) const {
    const BarrierController* root = part.root.get();
    if (!root || root->speedMove == 0 || !root->startNow) return speed_;
    const float rear = root->transform().position().z - root->lengthBarrier * 0.5f;
    if (rear > Modules::rangeRunObj) return speed_;
    // speedMove is a distance per fixed step, so dividing by the step makes it per second: -0.1 at
    // game speed 1 and a 0.02 s step adds 5 to the closing speed.
    return speed_ - root->speedMove * Modules::speedGame / Time::fixedDeltaTime();
}

bool TrackView::Scan(const TerrainController& track, const HeroController& hero) {
    for (LaneView& l : lanes_) {
        l.hazards.clear();
        l.solids.clear();
        l.pickups.clear();
    }
    bodies_.clear();
    for (auto& f : floors_) f.clear();
    pieces_ = false;
    speed_ = track.numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse *
             static_cast<float>(track.runFront);

    const Vector3 p = hero.transform().position();
    const bool flying = Flying();
    if (!groundKnown_) {
        ground_ = p.y;
        groundKnown_ = true;
    }

    seen_.clear();
    for (const Ref<TerrainInformation>& ref : track.listShowTerrain) {
        const TerrainInformation* info = ref.get();
        if (!info || !info->gameObject()->activeInHierarchy()) continue;
        const Segment& segment = SegmentOf(info->gameObject());
        for (const Part& part : segment.parts) {
            const Collider* c = part.collider.get();
            if (!c || !c->isActiveAndEnabled()) continue;
            const Bounds b = c->bounds();
            const Vector3 mn = b.min(), mx = b.max();
            if (mx.z < -kHeroHalfDepth - 1 || mn.z > kLookAhead) continue;
            if (const BonusRoadDown* piece = part.piece.get()) {
                // Set before the piece is judged, so a road whose pieces are all falling still
                // gets its holes.
                pieces_ = true;
                const int lane = static_cast<int>(std::lround(b.center.x / kLaneWidth));
                // A piece that is falling, or has sunk far, is no longer road.
                if (lane >= -1 && lane <= 1 && !piece->GetStatusTrap() && mx.y > ground_ - 1)
                    floors_[lane + 1].push_back({mn.z, mx.z});
                continue;
            }
            if (const ItemInformation* item = part.item.get()) {
                if (!Collectable(item->typeItem) || (item->heightItem && !flying)) continue;
                const Vector3 at = b.center;
                const int lane = static_cast<int>(std::lround(at.x / kLaneWidth));
                if (lane < -1 || lane > 1 || std::fabs(at.x - lane * kLaneWidth) > 2) continue;
                if (at.z < 0) continue;
                lanes_[lane + 1].pickups.push_back({ArrivalTime(at.z, speed_), item->typeItem});
                continue;
            }
            const float v = ClosingSpeed(part);
            // A body wide enough to touch the hero's width in two lanes is entered once for each.
            for (int lane = -1; lane <= 1; ++lane) {
                const float x = lane * kLaneWidth;
                if (mn.x >= x + kHeroHalfWidth || mx.x <= x - kHeroHalfWidth) continue;
                bodies_.push_back({mn.z, mx.z, mn.y, mx.y, v, lane});
            }
        }
    }
    // The segments met now become the cache for the next scan; those not met stay in seen_ and are
    // dropped when it is cleared.
    std::swap(segments_, seen_);

    // Where the hero's feet are, or will be when it comes down.
    const int heroLane = static_cast<int>(std::lround(p.x / kLaneWidth));
    // Ends as the highest top in the hero's lane that is no more than 0.1 above its position, or
    // stays at -kNever when there is none.
    float under = -kNever;
    for (const Body& body : bodies_)
        if (body.lane == heroLane && body.zmin <= kHeroHalfDepth && body.zmax >= -kHeroHalfDepth &&
            body.top <= p.y + 0.1f)
            under = std::max(under, body.top);
    const bool grounded = hero.doneJumpHero && !hero.checkFalling && !flying;
    // Standing with nothing under the feet is the street, wherever the last reading put it: a
    // hero that once fell through the world must not leave the street at -40 for good (every
    // block would then pass overhead).
    if (grounded && (under == -kNever || (under < ground_ + 0.5f && p.y < ground_ + 2)))
        ground_ = p.y;
    // During a jump or fall this is the surface below, not the hero's own height, so lanes are
    // judged by where it will land.
    if (flying)
        heroFeet_ = p.y;
    else
        heroFeet_ = std::max(ground_, under);

    // Classify carries the surface forward from body to body, which works only from near to far.
    std::sort(bodies_.begin(), bodies_.end(),
              [](const Body& a, const Body& b) { return a.zmin < b.zmin; });
    for (int lane = -1; lane <= 1; ++lane) Classify(lane, bodies_);
    return true;
}

void TrackView::Classify(int lane, std::vector<Body>& bodies) {
    LaneView& view = lanes_[lane + 1];
    // The lane's surface at the hero: a roof it can step across to, else the street.
    float surface = ground_;
    float surfaceEnd = -kNever;
    for (const Body& b : bodies) {
        if (b.lane != lane || b.zmin > kHeroHalfDepth || b.zmax < -kHeroHalfDepth) continue;
        if (b.top <= heroFeet_ + kStepUp && b.top > surface) {
            surface = b.top;
            surfaceEnd = b.zmax;
        }
    }
    for (const Body& b : bodies) {
        if (b.lane != lane || b.zmax < -kHeroHalfDepth) continue;
        // The times are widened by half the hero's depth at both ends: a body from 10 to 12 at
        // speed 20 is met from 0.48 to 0.62 s.
        const float t0 = ArrivalTime(b.zmin - kHeroHalfDepth, b.speed);
        const float t1 = ArrivalTime(b.zmax + kHeroHalfDepth, b.speed);
        // Recorded before the surface tests, so solids also holds bodies that can be stepped onto;
        // the planner's CanEnter compares them with the feet itself.
        view.solids.push_back({t0, t1, b.bottom, b.top});
        // Off the end of a roof the hero drops back to the street.
        if (surface > ground_ + 0.5f && b.zmin > surfaceEnd + 1) surface = ground_;
        // A top within a step of the surface is no hazard. Unless it is more than 0.3 lower, it
        // becomes the surface for the bodies behind it, so a row of rising steps can lead up to a
        // roof that would be a block from the street.
        if (b.top <= surface + kStepUp) {
            if (b.top >= surface - 0.3f) {
                surface = b.top;
                surfaceEnd = std::max(surfaceEnd, b.zmax);
            }
            continue;
        }
        if (b.bottom >= surface + kStandHeight + 0.1f) continue;
        // Over a surface at 0, a body too low to roll under is a jump when its top is at most 1.6
        // and it is at most 3 long; one 1.7 high or 4 long stays a block.
        HazardKind kind = HazardKind::block;
        if (b.bottom >= surface + kRollHeight + 0.1f)
            kind = HazardKind::roll;
        else if (b.top <= surface + 1.6f && b.zmax - b.zmin <= 3)
            kind = HazardKind::jump;
        view.hazards.push_back({t0, t1, b.bottom, b.top, kind});
    }
    if (pieces_) AddHoles(lane);
    // Holes are added last and moving bodies close at their own speed, so order by distance is not
    // order by time. The planner stops at the first hazard that matters and needs the soonest in
    // front.
    std::sort(view.hazards.begin(), view.hazards.end(),
              [](const Hazard& a, const Hazard& b) { return a.t0 < b.t0; });
}

void TrackView::AddHoles(int lane) {
    auto& floors = floors_[lane + 1];
    std::sort(floors.begin(), floors.end());
    // The hero's feet are at its middle: it drops as soon as that is over a hole.
    float covered = 0;
    // Gaps under 0.5 pass as seams between pieces. The height range from -1e9 to 1e9 means no
    // forecast of the feet counts as above a hole.
    auto hole = [&](float from, float to) {
        if (to - from < 0.5f) return;
        lanes_[lane + 1].hazards.push_back({ArrivalTime(from - kHeroHalfDepth, speed_),
                                            ArrivalTime(to + kHeroHalfDepth, speed_), -kNever,
                                            kNever, HazardKind::block});
    };
    // With pieces from -5 to 20 and from 26 to 50, covered goes to 20, the stretch from 20 to 26
    // becomes a hole, and covered moves on to 50.
    for (const auto& [from, to] : floors) {
        if (to <= covered) continue;
        if (from > covered) hole(covered, from);
        covered = std::max(covered, to);
        if (covered >= kLookAhead) return;
    }
    // What is left up to the look-ahead is a hole too, so a lane with no pieces is one from end to
    // end.
    hole(covered, kLookAhead);
}

}  // namespace qv
