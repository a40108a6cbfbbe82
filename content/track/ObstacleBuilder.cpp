/*
 * Turns obstacle, wall and tunnel entries into game objects with a composite mesh, box colliders
 * and, on obstacles and walls, a BarrierInformation holding their type and flags. The mesh
 * functions draw around the origin from the ground up, with a front, where there is one, towards
 * -Z. The Build functions place the object, choose the mesh key and pass the mesh function to
 * b.art.Shared as a callback. Drawn sizes and collider sizes are written separately, so a change
 * to one usually needs the same change to the other.
 */
#include "content/track/ObstacleBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/hero/BarrierController.h"
#include "game/hero/BarrierInformation.h"
#include "game/hero/ItemInformation.h"

namespace qv {

namespace {

const Color32 kDark(38, 38, 44);
const Color32 kSteel(150, 154, 162);
const Color32 kGlass(40, 64, 92);
const Color32 kLampOff(240, 232, 190);
const Color32 kHeadlight(255, 246, 200);
const Color32 kWarnRed(255, 60, 40);

constexpr float kTrainWidth = 4.2f;
constexpr float kCarLength = 20.0f;
constexpr float kBarrierWidth = 3.8f;
constexpr float kBlockHeight = 6.5f;
// Distance from the middle of the track to the inner face of a side wall or tunnel side.
constexpr float kWallX = 8.0f;
// Height of the underside of the tunnel roof, for both its mesh and its collider.
constexpr float kTunnelHeight = 10.0f;

std::string Hex(Color32 c) {
    // Six digits and the closing zero take 7 bytes. Alpha is left out, so colours that differ only
    // in alpha give the same text; kDark becomes 26262c.
    char buf[12];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

GameObject* Make(TrackBuild& b, const char* name, Transform* parent, const Vector3& pos,
                 const char* layer) {
    GameObject* obj = b.world.CreateObject(name, parent);
    obj->transform().SetLocalPosition(pos);
    // A negative number from the lookup is raised to 0, so the object still gets a valid layer
    // index.
    obj->SetLayer(std::max(0, Layers::NameToLayer(layer)));
    return obj;
}

// Center and size are local to obj, and one object can carry several boxes, as the ramp's stair
// does.
BoxCollider* AddBox(GameObject* obj, const Vector3& center, const Vector3& size,
                    bool trigger = false) {
    auto* c = obj->AddComponent<BoxCollider>();
    c->center = center;
    c->size = size;
    c->isTrigger = trigger;
    return c;
}

// Fields the caller does not set afterwards keep the defaults of BarrierInformation.
BarrierInformation* AddInfo(GameObject* obj, GameObject* parentBarrier) {
    auto* info = obj->AddComponent<BarrierInformation>();
    info->parentBarrier = parentBarrier;
    return info;
}

// Draws count upright bars side by side between y0 and y1, centred on the origin, with colour a on
// the even ones. Width 3.8 with 8 bars makes each 0.475 wide, the first centred at x = -1.9 +
// 0.2375 = -1.6625. A count of zero would divide by zero.
void Stripes(MeshBuilder& m, float y0, float y1, float width, float depth, int count, Color32 a,
             Color32 b) {
    const float w = width / static_cast<float>(count);
    for (int i = 0; i < count; ++i)
        m.Box({-width * 0.5f + w * (i + 0.5f), (y0 + y1) * 0.5f, 0}, {w, y1 - y0, depth},
              i % 2 ? b : a);
}

void BarrierLowMesh(MeshBuilder& m, const LookEntry& look) {
    const Color32 red = look.Get("barrier"), white = look.Get("barrierStripe");
    for (float x : {-1.6f, 1.6f}) {
        m.Box({x, 0.55f, 0}, {0.22f, 1.1f, 0.22f}, kSteel);
        m.Box({x, 0.06f, 0}, {0.5f, 0.12f, 0.9f}, kDark);
    }
    // The top edge at 1.3 is also the top of the collider, so the lamps above it are decoration
    // the hero does not hit.
    Stripes(m, 0.75f, 1.3f, kBarrierWidth, 0.18f, 8, red, white);
    Stripes(m, 0.3f, 0.55f, kBarrierWidth - 0.4f, 0.14f, 7, white, red);
    for (float x : {-1.75f, 1.75f})
        m.Box({x, 1.42f, 0}, {0.22f, 0.18f, 0.22f}, Color32(255, 150, 30), true);
}

void BarrierHighMesh(MeshBuilder& m, const LookEntry& look) {
    const Color32 red = look.Get("barrier"), white = look.Get("barrierStripe");
    for (float x : {-2.0f, 2.0f}) {
        m.Box({x, 2.3f, 0}, {0.3f, 4.6f, 0.3f}, kSteel);
        m.Box({x, 0.08f, 0}, {0.6f, 0.16f, 0.8f}, kDark);
        m.Box({x, 4.75f, 0}, {0.32f, 0.3f, 0.32f}, kWarnRed, true);
    }
    // The two rows swap their colours to make a checkerboard. Together they span y = 1.6 to 4.2,
    // exactly the height range of the collider.
    Stripes(m, 1.6f, 2.9f, kBarrierWidth, 0.22f, 6, red, white);
    Stripes(m, 2.9f, 4.2f, kBarrierWidth, 0.22f, 6, white, red);
    m.Box({0, 4.3f, 0}, {kBarrierWidth + 0.2f, 0.2f, 0.3f}, kSteel);
}

void BlockMesh(MeshBuilder& m, float length, Color32 body) {
    const Color32 dark = Shade(body, 0.72f), light = Shade(body, 1.15f);
    m.Box({0, kBlockHeight * 0.5f, 0}, {3.8f, kBlockHeight, length}, body);
    // Rib spacing is stretched to fit the length: 6 / 0.9 cuts down to 6 intervals of 1.0, and the
    // loop draws 7 ribs because both ends get one.
    const int ribs = std::max(2, static_cast<int>(length / 0.9f));
    for (int i = 0; i <= ribs; ++i) {
        const float z = -length * 0.5f + length * i / ribs;
        for (float x : {-1.93f, 1.93f})
            m.Box({x, kBlockHeight * 0.5f, z}, {0.1f, kBlockHeight - 0.3f, 0.22f}, dark);
    }
    // Dark rails along the four long edges, 0.04 longer than the body so their ends do not lie in
    // the same plane as its faces.
    for (float y : {0.12f, kBlockHeight - 0.12f})
        for (float x : {-1.9f, 1.9f}) m.Box({x, y, 0}, {0.16f, 0.24f, length + 0.04f}, kDark);
    // Door end facing the hero, with its bars and a warning band.
    const float front = -length * 0.5f - 0.03f;
    m.Box({0, kBlockHeight * 0.5f, front}, {3.7f, kBlockHeight - 0.3f, 0.06f}, light);
    for (float x : {-1.2f, -0.4f, 0.4f, 1.2f})
        m.Box({x, kBlockHeight * 0.5f, front - 0.05f}, {0.1f, kBlockHeight - 0.6f, 0.08f}, kSteel);
    Stripes(m, 1.0f, 1.5f, 3.7f, 0.12f, 8, Color32(250, 200, 30), kDark);
}

// Draws one car of length len centred on zc, so a train is made by calling this once per car. Only
// the front car gets a cab, on its -Z end.
void CarMesh(MeshBuilder& m, float zc, float len, bool front, Color32 body, Color32 stripe,
             const LookEntry& look) {
    // Night looks get warm windows that go into the glowing sub-mesh; by day they are plain lit
    // glass.
    const Color32 window = look.night ? Color32(255, 214, 120) : kGlass;
    const bool windowGlow = look.night;
    const Color32 skirt = Shade(body, 0.65f), door = Shade(body, 0.85f);
    const float half = len * 0.5f;
    m.Box({0, 0.45f, zc}, {3.4f, 0.7f, len - 2.0f}, kDark);
    // Two axles near each end, placed from the car's half length. A cylinder stands upright by
    // default, so the quarter turn about Z lays its axis across the track.
    for (float zw : {half - 2.2f, half - 3.4f, -half + 2.2f, -half + 3.4f})
        for (float x : {-1.45f, 1.45f})
            m.Cylinder({x, 0.5f, zc + zw}, 0.48f, 0.3f, Color32(70, 70, 76), false,
                       Quaternion::Euler(0, 0, 90));
    m.Box({0, 3.07f, zc}, {kTrainWidth, 4.55f, len}, body);
    // The skirt and stripes are a few hundredths larger than the body, since faces in the same
    // plane would flicker against it.
    m.Box({0, 1.05f, zc}, {kTrainWidth + 0.04f, 0.5f, len + 0.02f}, skirt);
    m.Box({0, 2.2f, zc}, {kTrainWidth + 0.06f, 0.42f, len + 0.04f}, stripe);
    m.Box({0, 4.78f, zc}, {kTrainWidth + 0.06f, 0.14f, len + 0.04f}, stripe);
    m.Box({0, 5.47f, zc}, {3.9f, 0.26f, len - 0.2f}, Shade(body, 0.9f));
    m.Box({0, 5.5f, zc}, {1.2f, 0.28f, len * 0.6f}, kSteel);
    // Side windows and doors on both sides.
    const int windows = std::max(2, static_cast<int>((len - 3.0f) / 2.6f));
    // Openings share the length less 3, leaving 1.5 free at each end. A car 19.3 long has 16.3 /
    // 2.6, so 6 openings, and numbers 2 and 4 become doors. With the minimum of 2, both are doors.
    for (int i = 0; i < windows; ++i) {
        const float z = zc - half + 1.5f + (len - 3.0f) * (i + 0.5f) / windows;
        const bool isDoor = (i == windows / 3) || (i == (2 * windows) / 3);
        for (float x : {-kTrainWidth * 0.5f - 0.04f, kTrainWidth * 0.5f + 0.04f}) {
            if (isDoor) {
                m.Box({x, 2.75f, z}, {0.06f, 3.3f, 1.5f}, door);
                // Scaling x pushes the pane about 0.01 outwards on either side, so it shows in
                // front of the door panel.
                m.Box({x * 1.005f, 3.6f, z}, {0.06f, 1.1f, 0.9f}, window, windowGlow);
            } else {
                m.Box({x, 3.55f, z}, {0.06f, 1.15f, 1.7f}, window, windowGlow);
            }
        }
    }
    if (front) {
        // The nose parts step further towards -Z in layers, so the divider shows over the
        // windscreen and the lit sign over its dark panel.
        const float zf = zc - half - 0.03f;
        m.Box({0, 3.95f, zf}, {3.5f, 1.5f, 0.06f}, kGlass);
        m.Box({0, 3.95f, zf - 0.02f}, {0.12f, 1.5f, 0.06f}, kDark);
        m.Box({0, 2.2f, zf - 0.02f}, {kTrainWidth, 0.42f, 0.06f}, stripe);
        for (float x : {-1.35f, 1.35f})
            m.Box({x, 1.55f, zf - 0.04f}, {0.55f, 0.35f, 0.06f}, kLampOff);
        m.Box({0, 0.75f, zf - 0.15f}, {3.6f, 0.5f, 0.3f}, kDark);
        m.Box({0, 5.05f, zf - 0.02f}, {1.4f, 0.32f, 0.06f}, Color32(20, 20, 20));
        m.Box({0, 5.05f, zf - 0.05f}, {1.2f, 0.18f, 0.04f}, Color32(255, 170, 40), true);
    }
}

void TrainMesh(MeshBuilder& m, float length, Color32 body, Color32 stripe, const LookEntry& look) {
    // Cars stretch or shrink to fill the length exactly: 45 rounds to 2 cars of 22.5. A train
    // shorter than half a car length still gets one.
    const int cars = std::max(1, static_cast<int>(std::lround(length / kCarLength)));
    const float carLen = length / cars;
    for (int k = 0; k < cars; ++k) {
        const float zc = -length * 0.5f + carLen * (k + 0.5f);
        // Each car is drawn 0.7 shorter than its share, which leaves a gap between neighbours.
        CarMesh(m, zc, carLen - 0.7f, k == 0, body, stripe, look);
        // The connector sits on the border to the car before and is 0.8 long, just enough to
        // bridge the 0.7 gap.
        if (k > 0) m.Box({0, 2.0f, zc - carLen * 0.5f}, {2.6f, 3.0f, 0.8f}, kDark);
    }
}

void RampMesh(MeshBuilder& m, float length, const LookEntry& look) {
    const Color32 edge = look.Get("barrierStripe");
    m.Wedge({0, 0, 0}, {3.9f, kTrainRoof, length}, kSteel);
    // The side edges end 0.2 higher than the ramp itself, so they stand out as borders along the
    // climb.
    for (float x : {-2.0f, 2.0f}) m.Wedge({x, 0, 0}, {0.22f, kTrainRoof + 0.2f, length}, edge);
    // Cross strips on the slope, so the climb reads at a distance.
    const float angle = std::atan2(kTrainRoof, length) * Mathf::Rad2Deg;
    // Strips are counted along the slope and not along the ground, so their spacing stays near 1.6
    // however steep the ramp is.
    const float slope = std::sqrt(length * length + kTrainRoof * kTrainRoof);
    const int strips = static_cast<int>(slope / 1.6f);
    // Starting at 1 and stopping before strips leaves the foot and the top edge free.
    for (int i = 1; i < strips; ++i) {
        const float t = static_cast<float>(i) / strips;
        // The strip's centre follows the slope line by t, and the turn by -angle about X lays it
        // flat on the surface, which rises towards +Z.
        m.Box({0, kTrainRoof * t + 0.03f, -length * 0.5f + length * t}, {3.8f, 0.06f, 0.35f},
              Quaternion::Euler(-angle, 0, 0), i % 2 ? look.Get("barrier") : kDark);
    }
    // A plate that closes the high end and stays inside the ramp's length.
    m.Box({0, kTrainRoof * 0.5f, length * 0.5f - 0.1f}, {3.9f, kTrainRoof, 0.2f},
          Shade(kSteel, 0.8f));
}

}  // namespace

// A length above zero in the entry wins; zero or less means the default for the kind.
float ObstacleLength(const ObstacleEntry& o) {
    if (o.length > 0) return o.length;
    switch (o.kind) {
        case ObstacleKind::barrierLow:
        case ObstacleKind::barrierHigh:
            return 0.6f;
        case ObstacleKind::block:
            return 6.0f;
        case ObstacleKind::trainStanding:
        case ObstacleKind::trainMoving:
            return kCarLength;
        case ObstacleKind::ramp:
            return 14.0f;
    }
    return 1.0f;
}

// In each case begin has to run first, because it creates the root and the controller that the
// following lines use. A kind without a case would return null.
GameObject* BuildObstacle(TrackBuild& b, Transform* parent, const ObstacleEntry& o) {
    const float length = ObstacleLength(o);
    // Lane -1 lies at x = -kLaneWidth, lane 0 in the middle. The entry's z is the obstacle's
    // centre, not its front.
    const Vector3 pos{o.lane * kLaneWidth, 0, o.z};
    const LookEntry& look = b.look;
    GameObject* root = nullptr;
    auto* barrier = static_cast<BarrierController*>(nullptr);
    auto begin = [&](const char* name) {
        root = Make(b, name, parent, pos, "Kesh-Barrier");
        barrier = root->AddComponent<BarrierController>();
        barrier->lengthBarrier = length;
        barrier->percentShow = o.percentShow;
    };
    // Styles past the end of the list wrap around: style 5 with 3 colour pairs takes pair 2. This
    // runs for every kind, so a look needs at least one train colour even if it has no trains.
    const auto& trainColours = look.trains[static_cast<size_t>(o.style) % look.trains.size()];
    switch (o.kind) {
        case ObstacleKind::barrierLow: {
            begin("BarrierLow");
            // The length is left out of the key because the drawn barrier does not depend on it;
            // only the collider does.
            b.art.Attach(root, b.art.Shared("barrierLow/" + look.name,
                                            [&](MeshBuilder& m) { BarrierLowMesh(m, look); }));
            AddBox(root, {0, 0.65f, 0}, {kBarrierWidth, 1.3f, length});
            AddInfo(root, root)->typeFalling = TypeFalling::front;
            break;
        }
        case ObstacleKind::barrierHigh: {
            begin("BarrierHigh");
            b.art.Attach(root, b.art.Shared("barrierHigh/" + look.name,
                                            [&](MeshBuilder& m) { BarrierHighMesh(m, look); }));
            // The box starts at y = 2.9 - 1.3 = 1.6, which leaves the space below open to pass
            // under. Its depth is fixed and ignores length.
            AddBox(root, {0, 2.9f, 0}, {kBarrierWidth, 2.6f, 0.5f});
            AddInfo(root, root);
            break;
        }
        case ObstacleKind::block: {
            begin("Block");
            const Color32 body =
                look.buildings[static_cast<size_t>(o.style) % look.buildings.size()];
            // Length and body colour are all the mesh depends on, so looks that share a colour can
            // share the block.
            b.art.Attach(root, b.art.Shared("block/" + std::to_string(length) + "/" + Hex(body),
                                            [&](MeshBuilder& m) { BlockMesh(m, length, body); }));
            AddBox(root, {0, kBlockHeight * 0.5f, 0}, {3.8f, kBlockHeight, length});
            AddInfo(root, root)->typeBarrier = TypeBarrier::alwaysFall;
            break;
        }
        case ObstacleKind::trainStanding:
        case ObstacleKind::trainMoving: {
            const bool moving = o.kind == ObstacleKind::trainMoving;
            begin(moving ? "TrainMoving" : "TrainStanding");
            // The look's name is needed besides the colours, because night decides whether the
            // windows glow.
            const std::string key = "train/" + look.name + "/" + std::to_string(length) + "/" +
                                    Hex(trainColours.first) + Hex(trainColours.second);
            b.art.Attach(root, b.art.Shared(key, [&](MeshBuilder& m) {
                TrainMesh(m, length, trainColours.first, trainColours.second, look);
            }));
            // One box covers the whole train, so the gaps between the cars are solid and the roof
            // is a single flat surface.
            AddBox(root, {0, kTrainRoof * 0.5f, 0}, {kTrainWidth, kTrainRoof, length});
            AddInfo(root, root);
            if (moving) {
                barrier->speedMove = o.speedMove;
                barrier->percentPlay = o.percentPlay;
                barrier->audioHorn = b.art.horn;
                // The lit lamps are a separate child, so the controller can hold them through
                // listLights apart from the body. They sit at the same x and y as the unlit lamps
                // of the front car, 0.12 ahead of the train's end.
                GameObject* lights = Make(b, "Lights", &root->transform(),
                                          {0, 0, -length * 0.5f - 0.12f}, "Default");
                // The same mesh fits every moving train, since the length is already in the
                // child's position.
                b.art.Attach(lights, b.art.Shared("trainLights", [](MeshBuilder& m) {
                    for (float x : {-1.35f, 1.35f}) {
                        m.Box({x, 1.55f, 0}, {0.6f, 0.4f, 0.08f}, kHeadlight, true);
                        // A larger, partly transparent plate in front of each lamp gives it a
                        // halo.
                        m.Box({x, 1.55f, -0.3f}, {1.2f, 0.8f, 0.02f}, Color32(255, 240, 170, 120),
                              true);
                    }
                    m.Box({0, 5.05f, 0}, {0.5f, 0.3f, 0.08f}, kWarnRed, true);
                }));
                barrier->listLights = lights;
            }
            break;
        }
        case ObstacleKind::ramp: {
            begin("Ramp");
            b.art.Attach(root, b.art.Shared("ramp/" + look.name + "/" + std::to_string(length),
                                            [&](MeshBuilder& m) { RampMesh(m, length, look); }));
            // Box colliders are axis-aligned: the slope is a stair the hero is lifted up.
            const int steps = std::max(4, static_cast<int>(length / 1.75f));
            // Length 14 gives 14 / 1.75 = 8 boxes. Each stands on the ground and is one eighth of
            // kTrainRoof taller than the one before, so the last is level with a train's roof and
            // the hero can run on to it. Fewer than 4 steps are never used, as they would be too
            // high on a short ramp.
            for (int i = 0; i < steps; ++i) {
                const float z0 = -length * 0.5f + length * i / steps;
                const float h = kTrainRoof * (i + 1) / steps;
                AddBox(root, {0, h * 0.5f, z0 + length / steps * 0.5f}, {3.9f, h, length / steps});
            }
            auto* info = AddInfo(root, root);
            info->typeBarrier = TypeBarrier::neverFall;
            break;
        }
    }
    return root;
}

namespace {

// Shared by free-standing walls and tunnels. With visible false the collider and its information
// are made but nothing is drawn.
GameObject* MakeWall(TrackBuild& b, Transform* parent, const WallEntry& w, bool visible) {
    const float side = w.left ? -1.0f : 1.0f;
    // The wall is 1 thick, so its centre lies half a unit beyond kWallX and the inner face exactly
    // on it.
    GameObject* wall = Make(b, w.left ? "WallLeft" : "WallRight", parent,
                            {side * (kWallX + 0.5f), 0, w.z}, "Kesh-Barrier");
    const Color32 concrete = b.look.Get("fence");
    const std::string key = std::string("wall/") + (w.supportSkis ? "skis/" : "plain/") +
                            b.look.name + "/" + std::to_string(w.length);
    if (visible)
        b.art.Attach(wall, b.art.Shared(key, [&](MeshBuilder& m) {
            m.Box({0, 1.5f, 0}, {1.0f, 3.0f, w.length}, concrete);
            m.Box({0, 3.1f, 0}, {1.2f, 0.2f, w.length}, Shade(concrete, 0.75f));
            // Panels are about 4 long and stretched to fit: a wall of 30 gets 7 of about 4.29, and
            // one shorter than 4 still gets one.
            const int panels = std::max(1, static_cast<int>(w.length / 4));
            for (int i = 0; i < panels; ++i) {
                const float z = -w.length * 0.5f + w.length * (i + 0.5f) / panels;
                const Color32 face = w.supportSkis ? (i % 2 ? b.look.Get("barrierStripe") : kDark)
                                                   : Shade(concrete, 0.88f);
                m.Box({-side * 0.52f, 1.6f, z},
                      {0.05f, w.supportSkis ? 0.6f : 2.2f, w.length / panels - 0.3f}, face);
            }
        }));
    AddBox(wall, {0, 1.5f, 0}, {1.0f, 3.0f, w.length});
    auto* info = AddInfo(wall, wall);
    // The two side flags are set as opposites, so a wall is always exactly one of left and right.
    info->isWallLeft = w.left;
    info->isWallRight = !w.left;
    info->neverDestroy = true;
    info->supportSkis = w.supportSkis;
    return wall;
}

}  // namespace

GameObject* BuildWall(TrackBuild& b, Transform* parent, const WallEntry& w) {
    return MakeWall(b, parent, w, true);
}

// The tunnel's own object only carries the mesh; collision comes from its children, the roof and
// two undrawn walls, which move with it.
GameObject* BuildTunnel(TrackBuild& b, Transform* parent, const TunnelEntry& t) {
    GameObject* tunnel = Make(b, "Tunnel", parent, {0, 0, t.z}, "Default");
    const Color32 stone = b.look.Get("fence"), inner = Shade(stone, 0.55f);
    const float L = t.length, half = L * 0.5f;
    const std::string key = "tunnel/" + b.look.name + "/" + std::to_string(L);
    b.art.Attach(tunnel, b.art.Shared(key, [&](MeshBuilder& m) {
        for (float s : {-1.0f, 1.0f}) {
            // Centred at 9.25 and 2.5 thick, a side reaches from 8.0 to 10.5, so its inner face
            // matches the wall collider at kWallX.
            m.Box({s * 9.25f, kTunnelHeight * 0.5f, 0}, {2.5f, kTunnelHeight, L}, inner);
            m.Box({s * 10.5f, kTunnelHeight * 0.5f, 0}, {0.1f, kTunnelHeight, L}, stone);
            // Lamps start 3 units inside and repeat every 6. A tunnel 30 long has them at -12, -6,
            // 0, 6 and 12.
            for (float z = -half + 3; z < half - 1; z += 6)
                m.Box({s * 7.95f, 7.0f, z}, {0.1f, 0.3f, 2.0f}, Color32(255, 236, 170), true);
        }
        m.Box({0, kTunnelHeight + 0.6f, 0}, {21.0f, 1.2f, L}, inner);
        // Portals: a heavier frame with a warning band at both ends.
        for (float e : {-1.0f, 1.0f}) {
            // The frame is 1.4 deep and centred 0.6 inside the end, so it stands 0.1 proud of the
            // tunnel mouth.
            const float z = e * (half - 0.6f);
            for (float s : {-1.0f, 1.0f}) m.Box({s * 9.6f, 6.0f, z}, {3.2f, 12.0f, 1.4f}, stone);
            m.Box({0, 11.6f, z}, {22.4f, 2.8f, 1.4f}, stone);
            Stripes(m, 10.2f, 10.6f, 16.0f, 1.45f, 12, b.look.Get("barrierStripe"), kDark);
        }
    }));
    // The roof is what the hero's upward probe meets; it must not be on "Default".
    GameObject* roof = Make(b, "TunnelRoof", &tunnel->transform(), {0, 0, 0}, "Kesh-Night");
    // A trigger, so it can be detected without blocking. Its underside is at 10.0, the same as the
    // drawn roof.
    AddBox(roof, {0, kTunnelHeight + 0.6f, 0}, {19.0f, 1.2f, L}, true);
    // These are left undrawn because the tunnel's sides already show at the same x; they add the
    // side collision, with z = 0 being the tunnel's middle.
    for (bool left : {true, false})
        MakeWall(b, &tunnel->transform(), WallEntry{left, 0, L, true}, false);
    return tunnel;
}

}  // namespace qv
