#include "content/track/TrackFairness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "content/track/ObstacleBuilder.h"
#include "game/hero/KeepClearAhead.h"
#include "game/state/Modules.h"

namespace qv {
namespace {

// The track is read in cells along the hero's progress; a cell is short next to every
// obstacle and to the distance a lane change takes.
constexpr float kCell = 0.5f;
constexpr int kLanes = 3;

// One obstacle on the hero's progress axis: where the hero meets its near and far end.
struct Piece {
    ObstacleKind kind;
    int lane;  // 0..2
    float near, far;
};

// A segment as placed: its code and where its near end lies on the progress axis.
struct Placed {
    const SegmentEntry* seg;
    float nearEnd;
};

bool Optional(const ObstaclePlacement& p) {
    return p.obstacle.percentShow > 0 && p.obstacle.percentShow < 100;
}

// What the segment shows for one choice of its optional obstacles (bit set: shown).
std::vector<ObstacleEntry> Shown(const SegmentEntry& seg, unsigned mask, int& bit) {
    std::vector<ObstacleEntry> out;
    for (const ObstaclePlacement& p : seg.obstacles) {
        bool show = p.obstacle.percentShow >= 100;
        if (Optional(p)) show = (mask >> bit++) & 1u;
        if (show)
            out.push_back(p.obstacle);
        else if (p.other.kind == Alternative::Kind::obstacle)
            out.push_back(p.other.obstacle);
    }
    return out;
}

int OptionalCount(const SegmentEntry& seg) {
    return static_cast<int>(std::count_if(seg.obstacles.begin(), seg.obstacles.end(), Optional));
}

struct Context {
    const FairnessTuning& t;
    float numEditSpeed;
};

// Pieces of a row of placed segments. With a run start (`startClear`), the clearance ahead
// of the hero at s = 0 is applied and moving trains wake no earlier than the start.
std::vector<Piece> Pieces(const Context& cx, const std::vector<Placed>& row, unsigned mask,
                          bool startClear) {
    std::vector<Piece> out;
    int bit = 0;
    for (const Placed& p : row) {
        const float centre = p.nearEnd + p.seg->length * 0.5f;
        for (const ObstacleEntry& o : Shown(*p.seg, mask, bit)) {
            const float len = ObstacleLength(o);
            float near = centre + o.z - len * 0.5f, far = near + len;
            if (startClear && ClearedAhead(near, o.kind == ObstacleKind::ramp, cx.t.clearAhead))
                continue;
            if (o.kind == ObstacleKind::trainMoving && o.speedMove != 0) {
                // Both the track and the train scale with the game speed, so where the
                // hero meets it does not depend on the speed.
                const float k = -o.speedMove / (cx.t.fixedStep * cx.numEditSpeed);
                float wake = near - cx.t.trainWakes;
                if (startClear) wake = std::max(wake, 0.0f);
                near = (near + k * wake) / (1 + k);
                far = (far + k * wake) / (1 + k);
            }
            out.push_back({o.kind, o.lane + 1, near, far});
        }
    }
    return out;
}

enum Level { ground = 0, roof = 1 };

struct Grid {
    float origin = 0;
    int cells = 0;
    // Per lane and cell.
    std::array<std::vector<char>, kLanes> blocked, busy, onRoof, onRamp;

    int Cell(float s) const { return static_cast<int>(std::floor((s - origin) / kCell)); }
    float At(int c) const { return origin + (c + 0.5f) * kCell; }
};

Grid MakeGrid(const std::vector<Piece>& pieces, float from, float to, float margin) {
    Grid g;
    g.origin = from;
    g.cells = std::max(1, static_cast<int>(std::ceil((to - from) / kCell)));
    for (int l = 0; l < kLanes; ++l)
        for (auto* a : {&g.blocked[l], &g.busy[l], &g.onRoof[l], &g.onRamp[l]})
            a->assign(static_cast<size_t>(g.cells), 0);
    auto mark = [&](std::vector<char>& a, float n, float f) {
        const int c0 = std::max(0, g.Cell(n)), c1 = std::min(g.cells - 1, g.Cell(f));
        for (int c = c0; c <= c1; ++c) a[static_cast<size_t>(c)] = 1;
    };
    for (const Piece& p : pieces) {
        if (p.lane < 0 || p.lane >= kLanes) continue;
        const float n = p.near - margin, f = p.far + margin;
        mark(g.busy[p.lane], n, f);
        switch (p.kind) {
            case ObstacleKind::block:
            case ObstacleKind::trainMoving:
                mark(g.blocked[p.lane], n, f);
                break;
            case ObstacleKind::trainStanding:
                mark(g.blocked[p.lane], n, f);
                // From the top of a ramp the hero steps onto the roof before touching the front.
                mark(g.onRoof[p.lane], n - kCell, f);
                break;
            case ObstacleKind::ramp:
                mark(g.onRamp[p.lane], p.near, p.far + margin);
                break;
            case ObstacleKind::barrierLow:   // jumped
            case ObstacleKind::barrierHigh:  // rolled under
                break;
        }
    }
    return g;
}

// Forward reachability over the cells. `start` holds the lanes the hero may begin in (on the
// street at cell 0). Returns the furthest cell reached; cells - 1 means through.
int Reach(const Grid& g, std::array<bool, kLanes> start, int laneCells, int fallCells) {
    const int n = g.cells;
    std::vector<std::array<std::array<char, 2>, kLanes>> r(static_cast<size_t>(n) + 1);
    for (auto& cell : r)
        for (auto& lane : cell) lane = {0, 0};
    int furthest = -1;
    for (int l = 0; l < kLanes; ++l)
        if (start[l] && !g.blocked[l][0]) r[0][l][ground] = 1;
    auto free = [&](const std::vector<char>& a, int c0, int c1) {
        for (int c = std::max(c0, 0); c <= c1 && c < n; ++c)
            if (a[static_cast<size_t>(c)]) return false;
        return true;
    };
    auto all = [&](const std::vector<char>& a, int c0, int c1) {
        for (int c = std::max(c0, 0); c <= c1 && c < n; ++c)
            if (!a[static_cast<size_t>(c)]) return false;
        return true;
    };
    auto set = [&](int c, int l, int level) {
        r[static_cast<size_t>(std::min(c, n - 1))][l][level] = 1;
    };
    for (int c = 0; c < n; ++c) {
        for (int l = 0; l < kLanes; ++l) {
            const size_t cc = static_cast<size_t>(c), nx = cc + 1;
            if (r[cc][l][ground]) {
                furthest = std::max(furthest, c);
                if (c + 1 < n) {
                    if (!g.blocked[l][nx]) set(c + 1, l, ground);
                    if (g.onRamp[l][cc] && g.onRoof[l][nx]) set(c + 1, l, roof);
                }
                for (int d : {-1, 1}) {
                    const int l2 = l + d;
                    if (l2 < 0 || l2 >= kLanes) continue;
                    if (free(g.busy[l], c, c + laneCells) && free(g.busy[l2], c, c + laneCells))
                        set(c + laneCells, l2, ground);
                }
            }
            if (r[cc][l][roof]) {
                furthest = std::max(furthest, c);
                if (c + 1 < n) {
                    if (g.onRoof[l][nx])
                        set(c + 1, l, roof);
                    else if (free(g.blocked[l], c + 1, c + 1 + fallCells))
                        set(c + 1 + fallCells, l, ground);
                }
                for (int d : {-1, 1}) {
                    const int l2 = l + d;
                    if (l2 < 0 || l2 >= kLanes) continue;
                    if (all(g.onRoof[l2], c, c + laneCells))
                        set(c + laneCells, l2, roof);
                    else if (free(g.onRoof[l2], c, c + laneCells) &&
                             free(g.blocked[l2], c, c + laneCells + fallCells))
                        set(c + laneCells + fallCells, l2, ground);
                }
            }
        }
    }
    return furthest;
}

std::string Where(const std::vector<Placed>& row, float s) {
    for (const Placed& p : row) {
        if (s <= p.nearEnd + p.seg->length) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "%s at z %.1f", p.seg->code.c_str(),
                          s - p.nearEnd - p.seg->length * 0.5f);
            return buf;
        }
    }
    return row.empty() ? std::string("?") : row.back().seg->code + " (end)";
}

std::string Codes(const std::vector<Placed>& row) {
    std::string out;
    for (const Placed& p : row) out += (out.empty() ? "" : " -> ") + p.seg->code;
    return out;
}

struct Checker {
    const TrackData& data;
    Context cx;
    FairnessReport report;

    // Every choice of hidden obstacles of the row; false (and the report) on the first fault.
    bool Prove(const std::string& what, const std::vector<Placed>& row, float from, float to,
               std::array<bool, kLanes> start, bool startClear, float speed) {
        int optional = 0;
        for (const Placed& p : row) optional += OptionalCount(*p.seg);
        optional = std::min(optional, 16);
        const float v = cx.numEditSpeed * speed;
        const int laneCells =
            std::max(1, static_cast<int>(std::ceil(v * cx.t.laneChangeSeconds / kCell)));
        const int fallCells =
            std::max(1, static_cast<int>(std::ceil(v * cx.t.fallSeconds / kCell)));
        for (unsigned mask = 0; mask < (1u << optional); ++mask) {
            const Grid g = MakeGrid(Pieces(cx, row, mask, startClear), from, to, cx.t.margin);
            const int got = Reach(g, start, laneCells, fallCells);
            if (got >= g.cells - 1) continue;
            char buf[64];
            std::snprintf(buf, sizeof buf, " at speed %.2f", static_cast<double>(speed));
            report.ok = false;
            report.failure = what + ": " + Codes(row) + buf + ": every way is closed after " +
                             Where(row, got < 0 ? from : g.At(got));
            if (optional > 0)
                report.failure += " (hidden-obstacle choice " + std::to_string(mask) + ")";
            return false;
        }
        ++report.sequences;
        return true;
    }

    // The codes that can stand at position i of a scene: its own and its variants.
    std::vector<const SegmentEntry*> At(const SceneEntry& scene, size_t i) const {
        std::vector<const SegmentEntry*> out;
        const SegmentEntry* own = data.FindSegment(scene.codes[i % scene.codes.size()]);
        if (!own) return out;
        out.push_back(own);
        if (own->percentRan > 0)
            for (const std::string& v : own->variants)
                if (const SegmentEntry* s = data.FindSegment(v);
                    s && std::find(scene.codes.begin(), scene.codes.end(), v) != scene.codes.end())
                    out.push_back(s);
        return out;
    }

    std::vector<float> Speeds() const {
        std::vector<float> out;
        const int n = std::max(1, cx.t.speedSteps);
        for (int i = 0; i < n; ++i)
            out.push_back(n == 1
                              ? cx.t.speedStart
                              : cx.t.speedStart + (cx.t.speedMax - cx.t.speedStart) * i / (n - 1));
        return out;
    }

    bool Scene(size_t index) {
        const SceneEntry& scene = data.scenes[index];
        if (scene.codes.empty()) return true;
        const std::string name = "scene \"" + scene.name + "\"";
        const size_t n = scene.codes.size();
        const std::array<bool, kLanes> anyLane{true, true, true};
        // Running on: every two segments that can follow each other.
        for (size_t i = 0; i < n; ++i)
            for (const SegmentEntry* a : At(scene, i))
                for (const SegmentEntry* b : At(scene, i + 1))
                    for (float speed : Speeds()) {
                        const std::vector<Placed> row{{a, 0}, {b, a->length}};
                        if (!Prove(name, row, 0, a->length + b->length, anyLane, false, speed))
                            return false;
                    }
        // A run starts at the resume point, in the middle lane, with the stretch ahead cleared.
        const std::array<bool, kLanes> middle{false, true, false};
        for (size_t i = 0; i < n; ++i)
            for (const SegmentEntry* a : At(scene, i)) {
                if (!a->supportMenu) continue;
                for (const SegmentEntry* b : At(scene, i + 1)) {
                    std::vector<float> zs{0};
                    for (float z = -a->length * 0.5f - 15; z <= a->length * 0.5f - 15; z += 2)
                        zs.push_back(z);
                    for (float z : zs) {
                        const float nearA = z - a->length * 0.5f;
                        const std::vector<Placed> row{{a, nearA}, {b, nearA + a->length}};
                        char what[64];
                        std::snprintf(what, sizeof what, " run start (first segment at Z %.0f)",
                                      static_cast<double>(z));
                        if (!Prove(name + what, row, 0, nearA + a->length + b->length, middle, true,
                                   cx.t.speedStart))
                            return false;
                    }
                }
            }
        // After a flight the new scene is built around the hero, in whatever lane it is.
        for (size_t i = 0; i < n; ++i)
            for (const SegmentEntry* a : At(scene, i))
                for (const SegmentEntry* b : At(scene, i + 1))
                    for (int lane = 0; lane < kLanes; ++lane) {
                        std::array<bool, kLanes> one{};
                        one[static_cast<size_t>(lane)] = true;
                        const float nearA = -a->length * 0.5f;
                        const std::vector<Placed> row{{a, nearA}, {b, nearA + a->length}};
                        if (!Prove(name + " scene start", row, 0, nearA + a->length + b->length,
                                   one, true, cx.t.speedMax))
                            return false;
                    }
        return true;
    }
};

}  // namespace

FairnessTuning FairnessFromGame() {
    FairnessTuning t;
    t.speedStart = Modules::speedGame;
    t.speedMax = Modules::maxSpeedGame;
    t.clearAhead = Modules::rangeTakeOff;
    t.trainWakes = Modules::rangeRunObj;
    return t;
}

FairnessReport CheckTrackFairness(const TrackData& data, const FairnessTuning& tuning) {
    Checker c{data, {tuning, data.tuning.numEditSpeed}, {}};
    for (size_t i = 0; i < data.scenes.size(); ++i)
        if (!c.Scene(i)) break;
    return c.report;
}

}  // namespace qv
