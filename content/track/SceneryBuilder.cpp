/*
 * Generates the meshes of a segment's ground and its surroundings out of boxes, cylinders and
 * spheres. GroundMesh picks a ground by the look and caches it, while BuildScenery picks a
 * decoration style and fills the caller's MeshBuilder. Ground uses no random numbers, which is
 * what lets segments share it; decoration draws from a generator seeded with the segment code.
 * That generator is passed by reference through the helpers, so the order of draws is part of the
 * result. Side helpers take s as -1 or 1 and multiply x by it to mirror one layout onto both
 * sides.
 */
#include "content/track/SceneryBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace qv {

namespace {

// A small generator of its own, so the street of a code never depends on the game's seed.
class SceneryRng {
public:
    // Mixes the code's characters into the starting state. The low bit is forced on because the
    // shifts and XORs in Unit would turn a zero state into zero for good.
    explicit SceneryRng(const std::string& seed) {
        uint64_t h = 1469598103934665603ull;
        for (unsigned char c : seed) h = (h ^ c) * 1099511628211ull;
        state_ = h | 1;
    }
    // Each draw advances the state, so adding, removing or reordering one changes whatever is
    // drawn after it in the segment. The result keeps 24 bits, which a float holds exactly, and
    // includes both 0 and 1.
    float Unit() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<float>((state_ >> 11) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    // Unit can return exactly 1, so the index is capped: with n = 3 that draw gives 3 and is cut
    // to 2. n must be at least 1, because 0 yields -1, so the look's building colours must not be
    // empty.
    int Pick(size_t n) { return std::min(static_cast<int>(Unit() * n), static_cast<int>(n) - 1); }
    bool Chance(float p) { return Unit() < p; }

private:
    uint64_t state_;
};

const Color32 kWhite(245, 245, 245);
const Color32 kDark(40, 42, 48);

// Lays one track centred on x, with y as the level it rests on. At length 40 and step 1.25 there
// are 32 sleepers from -19.375 to 19.375. The half step at both ends keeps the spacing even into
// the next segment as long as the length is a multiple of the step.
void RailPair(MeshBuilder& m, const LookEntry& look, float x, float length, float y,
              float sleeperStep) {
    const Color32 rail = look.Get("rail"), sleeper = look.Get("sleeper");
    m.Box({x, y + 0.05f, 0}, {3.6f, 0.1f, length}, Shade(look.Get("gravel"), 0.88f));
    const int n = static_cast<int>(length / sleeperStep);
    for (int i = 0; i < n; ++i)
        m.Box({x, y + 0.15f, -length * 0.5f + sleeperStep * (i + 0.5f)}, {3.0f, 0.14f, 0.45f},
              sleeper);
    for (float dx : {-0.75f, 0.75f}) {
        m.Box({x + dx, y + 0.3f, 0}, {0.16f, 0.2f, length}, rail);
        // A thin bright strip on the rail head; it stands 0.025 above the rail's top so that the
        // two faces do not flicker against each other.
        m.Box({x + dx, y + 0.41f, 0}, {0.1f, 0.03f, length}, Shade(rail, 1.35f));
    }
}

void StreetGround(MeshBuilder& m, const LookEntry& look, float L) {
    const Color32 road = look.Get("ground"), line = look.Get("groundLine");
    m.Box({0, -0.15f, 0}, {kGroundHalfWidth * 2, 0.3f, L}, road);
    // z is where a dash begins, hence the 1.5 added to reach its centre. A length of 30 gives
    // dashes starting at -13.5, -6, 1.5 and 9, with gaps of 4.5. The last one ends 3 before the
    // edge and the next segment starts 1.5 after it, so the gap stays 4.5 across the joint.
    for (float x : {-2.5f, 2.5f})
        for (float z = -L * 0.5f + 1.5f; z < L * 0.5f - 1.0f; z += 7.5f)
            m.Box({x, 0.01f, z + 1.5f}, {0.22f, 0.02f, 3.0f}, line);
    for (float x : {-8.4f, 8.4f}) m.Box({x, 0.01f, 0}, {0.22f, 0.02f, L}, line);
    // Tram rails set into the asphalt, one pair per lane.
    for (int lane = -1; lane <= 1; ++lane)
        for (float dx : {-0.75f, 0.75f}) {
            // The layers over the asphalt top out at different heights: markings at 0.02, this
            // dark groove at 0.022 and the rail at 0.03. Giving two overlapping ones the same top
            // would make them flicker.
            m.Box({lane * kLaneWidth + dx, 0.012f, 0}, {0.26f, 0.02f, L}, Shade(road, 0.7f));
            m.Box({lane * kLaneWidth + dx, 0.02f, 0}, {0.1f, 0.02f, L}, look.Get("rail"));
        }
    for (float s : {-1.0f, 1.0f}) m.Box({s * 9.15f, 0.12f, 0}, {0.3f, 0.24f, L}, look.Get("curb"));
}

void RailGround(MeshBuilder& m, const LookEntry& look, float L) {
    m.Box({0, -0.15f, 0}, {kGroundHalfWidth * 2, 0.3f, L}, look.Get("gravel"));
    for (int lane = -1; lane <= 1; ++lane) RailPair(m, look, lane * kLaneWidth, L, 0, 1.25f);
}

// The road itself is loose pieces (BonusRoadBuilder); what stays is its glowing
// edge rails on thin girders, so a fallen piece leaves a hole to the sky.
void SkyGround(MeshBuilder& m, const LookEntry& look, float L) {
    const Color32 road = look.Get("ground"), line = look.Get("groundLine");
    for (float x : {-8.0f, 8.0f}) {
        m.Box({x, -0.3f, 0}, {0.5f, 0.6f, L}, Shade(road, 0.7f));
        m.Box({x, 0.1f, 0}, {0.3f, 0.2f, L}, line, true);
    }
    for (float z = -L * 0.5f + 4; z < L * 0.5f; z += 8)
        m.Box({0, -1.6f, z}, {16.0f, 0.25f, 0.25f}, Shade(road, 0.45f));
}

// x is the pole's distance from the middle of the road and the arm reaches inward from it: for x =
// 10.2 the arm spans 8.75 to 10.25 and the head hangs at 8.8. The lamp face glows at night only.
void Lamp(MeshBuilder& m, const LookEntry& look, float s, float z, float x) {
    const Color32 pole = look.Get("lamp");
    m.Cylinder({s * x, 3.6f, z}, 0.13f, 7.2f, pole);
    m.Cylinder({s * x, 0.35f, z}, 0.25f, 0.7f, Shade(pole, 0.8f));
    m.Box({s * (x - 0.7f), 7.1f, z}, {1.5f, 0.14f, 0.18f}, pole);
    m.Box({s * (x - 1.4f), 6.95f, z}, {0.7f, 0.22f, 0.45f}, Shade(pole, 0.7f));
    m.Box({s * (x - 1.4f), 6.8f, z}, {0.55f, 0.08f, 0.35f}, look.Get("light"), look.night);
}

void Tree(MeshBuilder& m, const LookEntry& look, SceneryRng& rng, float x, float z) {
    const Color32 leaves = Shade(look.Get("leaves"), rng.Range(0.8f, 1.15f));
    const float h = rng.Range(2.0f, 2.8f);
    m.Cylinder({x, h * 0.5f, z}, 0.22f, h, look.Get("trunk"));
    const float r = rng.Range(1.4f, 1.9f);
    m.Sphere({x, h + r * 0.6f, z}, {r * 2, r * 1.7f, r * 2}, leaves);
    m.Sphere({x + rng.Range(-0.4f, 0.4f), h + r * 1.3f, z + rng.Range(-0.4f, 0.4f)},
             {r * 1.3f, r * 1.1f, r * 1.3f}, Shade(leaves, 1.12f));
    m.Box({x, 0.27f, z}, {1.4f, 0.06f, 1.4f}, Shade(look.Get("trunk"), 0.7f));
}

void Fence(MeshBuilder& m, const LookEntry& look, float x, float z0, float z1, float height) {
    const Color32 c = look.Get("fence");
    // The small tolerance keeps the last post when repeated adding overshoots z1 slightly. If the
    // span is no multiple of 2.5 the bars run on past the last post: over a span of 8 the posts
    // stand at 0, 2.5, 5 and 7.5.
    for (float z = z0; z <= z1 + 0.01f; z += 2.5f)
        m.Box({x, height * 0.5f, z}, {0.12f, height, 0.12f}, c);
    for (float y : {height * 0.35f, height * 0.9f})
        m.Box({x, y, (z0 + z1) * 0.5f}, {0.08f, 0.1f, z1 - z0}, c);
}

// face is the distance from the road's middle to the street-side wall, and depth extends away from
// the road. With s = -1, face 14.6 and depth 10 the body is centred at x = -19.6. Parts on the
// front subtract from face to come nearer the street.
void Building(MeshBuilder& m, const LookEntry& look, SceneryRng& rng, float s, float face, float z,
              float width, float depth, float height) {
    const Color32 wall = look.buildings[static_cast<size_t>(rng.Pick(look.buildings.size()))];
    const Color32 trim = Shade(wall, 0.78f);
    const float cx = s * (face + depth * 0.5f);
    m.Box({cx, height * 0.5f, z}, {depth, height, width}, wall);
    m.Box({cx, height + 0.25f, z}, {depth + 0.4f, 0.5f, width + 0.4f}, look.Get("roof"));
    m.Box({cx, 3.8f, z}, {depth + 0.1f, 0.3f, width + 0.1f}, trim);
    const float fx = s * (face - 0.04f);
    // Shop front with its awning.
    const Color32 awning = look.buildings[static_cast<size_t>(rng.Pick(look.buildings.size()))];
    m.Box({fx, 1.9f, z}, {0.08f, 2.6f, width - 1.2f},
          look.night ? look.Get("light") : look.Get("window"), look.night);
    m.Box({s * (face - 0.7f), 3.35f, z}, {1.4f, 0.18f, width - 0.8f}, Shade(awning, 1.1f));
    for (float dz = -width * 0.5f + 0.6f; dz < width * 0.5f - 0.6f; dz += 1.2f)
        m.Box({s * (face - 1.35f), 3.15f, z + dz + 0.3f}, {0.08f, 0.35f, 0.6f}, kWhite);
    // Window grid on the street side.
    const Color32 glass = look.Get("window");
    // A width of 10 gives 3 columns and a height of 12 gives 2 floors, at 5.6 and 8.8. The maximum
    // keeps one column on narrow fronts, while buildings lower than 8.2 get no windows above the
    // shop. The topmost row is centred at least 2.6 below the top of the wall.
    const int cols = std::max(1, static_cast<int>((width - 1.5f) / 2.6f));
    const int floors = std::max(0, static_cast<int>((height - 5.0f) / 3.2f));
    for (int f = 0; f < floors; ++f) {
        const float y = 5.6f + f * 3.2f;
        for (int c = 0; c < cols; ++c) {
            const float wz = z - width * 0.5f + width * (c + 0.5f) / cols;
            // By day the left side is false and no number is drawn, so the same code under a day
            // look and a night look goes on with a different sequence from here.
            const bool lit = look.night && rng.Chance(0.55f);
            const Color32 pane = lit ? Shade(look.Get("light"), rng.Range(0.8f, 1.05f))
                                     : Shade(glass, rng.Range(0.85f, 1.15f));
            m.Box({fx, y, wz}, {0.08f, 1.7f, 1.3f}, pane, lit);
            m.Box({s * (face - 0.1f), y - 0.95f, wz}, {0.2f, 0.12f, 1.5f}, trim);
        }
    }
    if (look.night && rng.Chance(0.45f)) {
        static const Color32 neon[] = {Color32(255, 60, 170), Color32(60, 230, 255),
                                       Color32(255, 220, 60), Color32(140, 255, 90)};
        const Color32 sign = neon[rng.Pick(4)];
        // Both limits follow the building: at height 9 the sign is 3 tall and centred at 7, and
        // from height 12 on it stays 6 tall. Heights of 6 or less would give a box without a
        // positive size.
        m.Box({s * (face - 0.5f), std::min(height - 2.0f, 9.0f), z + width * 0.3f},
              {0.3f, std::min(height - 6.0f, 6.0f), 0.9f}, sign, true);
    }
    if (rng.Chance(0.5f))
        m.Box({cx + s * rng.Range(-1.0f, 1.0f), height + 1.1f, z + rng.Range(-1.5f, 1.5f)},
              {2.2f, 1.4f, 2.0f}, Shade(look.Get("roof"), 1.25f));
    if (rng.Chance(0.3f))
        m.Cylinder({cx, height + 1.8f, z - width * 0.25f}, 1.0f, 2.6f, Shade(trim, 0.9f));
}

void CityScenery(MeshBuilder& m, const SegmentEntry& seg, const LookEntry& look, SceneryRng& rng) {
    const float L = seg.length, half = L * 0.5f;
    for (float s : {-1.0f, 1.0f}) {
        // Reaches from 9.3, the outer edge of the kerb, to 14.6, where the buildings' fronts
        // stand; changing one of these means changing the others.
        m.Box({s * 11.95f, 0.12f, 0}, {5.3f, 0.24f, L}, look.Get("side"));
        for (float z = -half + 1.5f; z < half; z += 3.0f)
            m.Box({s * 11.95f, 0.245f, z}, {5.3f, 0.01f, 0.08f}, Shade(look.Get("side"), 0.85f));
        // Staggers the two sides. At length 40 the left lamps stand at -15 and 5 and the right
        // ones at -5 and 15; trees take the places halfway between lamps, so they do not grow
        // through a pole.
        const float offset = s < 0 ? 5.0f : 15.0f;
        for (float z = -half + offset; z < half; z += 20.0f) Lamp(m, look, s, z, 10.2f);
        for (float z = -half + offset + 10.0f; z < half - 1.0f; z += 20.0f)
            if (rng.Chance(0.8f)) Tree(m, look, rng, s * 12.6f, z);
        // Buildings stand shoulder to shoulder with an alley now and then.
        float z = -half;
        while (z < half - 2.0f) {
            // The last building is cut to the space left, so none crosses into the next segment.
            // With half = 20 and z = 15 it is at most 5 wide; at z = 17.5 the remaining 2.5 is too
            // narrow and stays open.
            const float w = std::min(rng.Range(7.0f, 14.0f), half - z);
            if (w < 3.0f) break;
            Building(m, look, rng, s, 14.6f, z + w * 0.5f, w - 0.3f, rng.Range(9, 15),
                     rng.Range(9, 26));
            z += w + (rng.Chance(0.25f) ? rng.Range(0.8f, 2.0f) : 0.0f);
        }
        if (rng.Chance(0.5f)) {
            const float z0 = -half + rng.Range(2, 10);
            Fence(m, look, s * 14.35f, z0, std::min(half - 1, z0 + rng.Range(8, 18)), 1.1f);
        }
        // Skyline far behind.
        for (float zz = -half; zz < half; zz += rng.Range(10, 18)) {
            const float h = rng.Range(22, 48);
            m.Box(
                {s * rng.Range(36, 46), h * 0.5f, zz + 5}, {10, h, 9},
                Shade(look.buildings[static_cast<size_t>(rng.Pick(look.buildings.size()))], 0.62f));
        }
    }
}

void YardScenery(MeshBuilder& m, const SegmentEntry& seg, const LookEntry& look, SceneryRng& rng) {
    const float L = seg.length, half = L * 0.5f;
    const Color32 concrete = look.Get("side");
    for (float s : {-1.0f, 1.0f}) {
        // Starts at 9, where the solid ground ends, and its top lies at 0, level with that ground.
        m.Box({s * 25.0f, -0.02f, 0}, {32.0f, 0.04f, L}, Shade(look.Get("gravel"), 0.85f));
        const bool platform = rng.Chance(0.6f);
        if (platform) {
            m.Box({s * 12.2f, 0.55f, 0}, {4.4f, 1.1f, L}, concrete);
            m.Box({s * 10.15f, 1.11f, 0}, {0.3f, 0.02f, L}, look.Get("barrierStripe"));
            m.Box({s * 10.55f, 1.11f, 0}, {0.4f, 0.02f, L}, Shade(concrete, 0.8f));
            if (rng.Chance(0.7f)) {
                for (float z = -half + 4; z < half - 2; z += 8)
                    m.Box({s * 13.4f, 3.2f, z}, {0.25f, 4.2f, 0.25f}, look.Get("lamp"));
                m.Box({s * 12.6f, 5.35f, 0}, {4.2f, 0.3f, L - 2}, look.Get("roof"));
                for (float z = -half + 6; z < half - 4; z += 12)
                    m.Box({s * 11.4f, 5.1f, z}, {0.8f, 0.2f, 2.2f}, look.Get("light"), look.night);
            }
        } else {
            Fence(m, look, s * 11.0f, -half + 1, half - 1, 1.6f);
        }
        RailPair(m, look, s * 17.5f, L, 0, 1.6f);
        RailPair(m, look, s * 22.5f, L, 0, 1.6f);
        // Signals start at a random spot and follow at random distances. Their lamps sit on the
        // low-z face, which is the one seen by a hero running towards higher z, and go makes
        // exactly one of the two glow.
        for (float z = -half + rng.Range(4, 14); z < half - 2; z += rng.Range(18, 30)) {
            m.Cylinder({s * 15.2f, 2.4f, z}, 0.12f, 4.8f, look.Get("lamp"));
            m.Box({s * 15.2f, 4.9f, z}, {0.6f, 1.4f, 0.5f}, kDark);
            const bool go = rng.Chance(0.5f);
            m.Box({s * 15.2f, 5.25f, z - 0.26f}, {0.3f, 0.3f, 0.04f},
                  go ? Color32(70, 255, 120) : Color32(80, 30, 30), go);
            m.Box({s * 15.2f, 4.75f, z - 0.26f}, {0.3f, 0.3f, 0.04f},
                  go ? Color32(60, 20, 20) : Color32(255, 60, 50), !go);
        }
        // Container stacks and sheds further out.
        for (float zz = -half + rng.Range(0, 5); zz < half - 6; zz += rng.Range(13, 17)) {
            const int stack = 1 + rng.Pick(3);
            for (int k = 0; k < stack; ++k) {
                const Color32 c =
                    look.buildings[static_cast<size_t>(rng.Pick(look.buildings.size()))];
                const float cx = s * rng.Range(27.5f, 29.0f);
                m.Box({cx, 1.3f + k * 2.6f, zz + 6}, {2.5f, 2.5f, 12}, c);
                for (float rib = -5.5f; rib <= 5.6f; rib += 1.1f)
                    m.Box({cx - s * 1.27f, 1.3f + k * 2.6f, zz + 6 + rib}, {0.06f, 2.3f, 0.12f},
                          Shade(c, 0.75f));
            }
        }
        // A shed is at most 22 wide along z and the step is at least 22, so the bodies do not
        // overlap. Their fronts stand at x = 33, just behind the stripes and the door at 32.95.
        for (float zz = -half; zz < half; zz += rng.Range(22, 30)) {
            const float h = rng.Range(9, 15), w = rng.Range(16, 22);
            const Color32 c =
                Shade(look.buildings[static_cast<size_t>(rng.Pick(look.buildings.size()))], 0.8f);
            m.Box({s * 42, h * 0.5f, zz + w * 0.5f}, {18, h, w}, c);
            m.Box({s * 42, h + 0.2f, zz + w * 0.5f}, {18.6f, 0.4f, w + 0.6f}, look.Get("roof"));
            for (float y = 2; y < h - 1; y += 2.5f)
                m.Box({s * 32.95f, y, zz + w * 0.5f}, {0.1f, 0.3f, w - 1}, Shade(c, 0.8f));
            m.Box({s * 32.95f, 2.2f, zz + w * 0.5f}, {0.12f, 4.2f, 5}, kDark);
        }
        // Night looks get a floodlight mast on both sides without drawing a chance; day looks get
        // one on 40 percent of sides.
        if (look.night || rng.Chance(0.4f)) {
            const float zz = rng.Range(-half + 5, half - 5);
            m.Cylinder({s * 20.0f, 9, zz}, 0.25f, 18, look.Get("lamp"));
            m.Box({s * 20.0f, 18.2f, zz}, {2.2f, 1.0f, 0.8f}, look.Get("light"), look.night);
        }
    }
}

void SkyScenery(MeshBuilder& m, const SegmentEntry& seg, const LookEntry& look, SceneryRng& rng) {
    const float L = seg.length, half = L * 0.5f;
    const Color32 cloud = look.Get("side");
    for (float s : {-1.0f, 1.0f}) {
        // Clouds are clusters of 3 to 5 overlapping spheres. Their centres start 14 out from the
        // middle, and y may be negative because in the sky they can also lie below the road.
        for (float z = -half + rng.Range(0, 8); z < half; z += rng.Range(9, 16)) {
            const float x = s * rng.Range(14, 38), y = rng.Range(-16, 10);
            const int puffs = 3 + rng.Pick(3);
            for (int k = 0; k < puffs; ++k) {
                const float r = rng.Range(2.5f, 5.0f);
                m.Sphere({x + rng.Range(-4, 4), y + rng.Range(-1, 1.5f), z + rng.Range(-3, 3)},
                         {r * 2.2f, r * 1.3f, r * 2.0f}, Shade(cloud, rng.Range(0.92f, 1.04f)));
            }
        }
    }
    const Color32 gold = look.Get("groundLine");
    // Gates across the road, 30 apart. A length of 60 puts them at -20 and 10, and the next
    // segment's first follows 30 later, so the rhythm holds when lengths are multiples of 30.
    for (float z = -half + 10; z < half; z += 30) {
        for (float s : {-1.0f, 1.0f}) m.Box({s * 9.2f, 6, z}, {0.7f, 12, 0.7f}, look.Get("lamp"));
        m.Box({0, 12.3f, z}, {19.5f, 0.7f, 0.8f}, look.Get("lamp"));
        m.Box({0, 12.3f, z - 0.42f}, {18.0f, 0.25f, 0.06f}, gold, true);
    }
}

}  // namespace

std::shared_ptr<Mesh> GroundMesh(TrackArt& art, const LookEntry& look, float length) {
    // The key has to name whatever the mesh depends on. A further input that is left out of it
    // would make later callers receive the mesh built for the first one.
    return art.Shared("ground/" + look.name + "/" + std::to_string(length), [&](MeshBuilder& m) {
        // A wide bed whose top is at -0.1, just under the other ground, so it shows only beyond
        // them. The sky look goes without it, or the holes in the bonus road would show gravel.
        if (look.ground != GroundKind::sky)
            m.Box({0, -0.6f, 0}, {90.0f, 1.0f, length}, Shade(look.Get("gravel"), 0.8f));
        switch (look.ground) {
            case GroundKind::street:
                StreetGround(m, look, length);
                break;
            case GroundKind::rails:
                RailGround(m, look, length);
                break;
            case GroundKind::sky:
                SkyGround(m, look, length);
                break;
        }
    });
}

// Starts a fresh generator on each call, so the result does not depend on which segments were
// built before.
void BuildScenery(MeshBuilder& m, const SegmentEntry& segment, const LookEntry& look) {
    SceneryRng rng(segment.code);
    switch (look.scenery) {
        case SceneryKind::city:
            CityScenery(m, segment, look, rng);
            break;
        case SceneryKind::yard:
            YardScenery(m, segment, look, rng);
            break;
        case SceneryKind::sky:
            SkyScenery(m, segment, look, rng);
            break;
    }
}

}  // namespace qv
