// Track streaming: one frame with five segments of 60 obstacles, pickups and
// coins each on show — the row moves, segments recycle and spread their resets,
// every obstacle and coin runs its physics step. Game-side CPU only; a second
// case adds the physics system for comparison.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <vector>

#include "content/track/SegmentBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/state/Modules.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"

using namespace qv;

namespace {

// 8 obstacles, 4 pickups and 48 coins: 60 display objects.
SegmentEntry BusySegment(const std::string& code) {
    SegmentEntry s;
    s.code = code;
    s.look = "bench";
    s.length = 60;
    // Appends one obstacle to s; length and speed stay 0 unless given, as for the barriers.
    auto obstacle = [&](ObstacleKind kind, int lane, float z, float length = 0, float speed = 0) {
        ObstaclePlacement p;
        p.obstacle.kind = kind;
        p.obstacle.lane = lane;
        p.obstacle.z = z;
        p.obstacle.length = length;
        p.obstacle.speedMove = speed;
        s.obstacles.push_back(p);
    };
    // Two barriers in each of three lanes make six; the two trains below bring the obstacles to
    // eight.
    for (int lane = -1; lane <= 1; ++lane) {
        obstacle(ObstacleKind::barrierLow, lane, -20);
        obstacle(ObstacleKind::barrierHigh, lane, 0);
    }
    obstacle(ObstacleKind::trainStanding, -1, 15, 20);
    obstacle(ObstacleKind::trainMoving, 1, 15, 20, -0.25f);
    for (int k = 0; k < 4; ++k) {
        ItemPlacement p;
        p.item.type = k % 2 ? TypeItems::magnet : TypeItems::key;
        // Types alternate key, magnet, key, magnet, in lanes -1, 0, 1, -1, at z = -25, -13, -1 and
        // 11.
        p.item.lane = k % 3 - 1;
        p.item.z = -25.0f + k * 12;
        s.items.push_back(p);
    }
    for (int k = 0; k < 6; ++k) {
        CoinEntry c;
        c.lane = k % 3 - 1;
        // Six rows of eight coins make the 48: one row per lane from z = -28, then one per lane
        // from z = 2.
        c.z = k < 3 ? -28.0f : 2.0f;
        c.count = 8;
        s.coins.push_back(c);
    }
    return s;
}

LookEntry BenchLook() {
    LookEntry look;
    look.name = "bench";
    // Giving every key from LookColorKeys the same grey means no colour is left without an entry.
    for (const std::string& key : LookColorKeys())
        look.colors.emplace_back(key, Color32(128, 128, 128));
    look.buildings = {Color32(200, 80, 60)};
    look.trains = {{Color32(40, 120, 220), Color32(250, 210, 60)}};
    return look;
}

// Sets up a running game around one world. The constructor's order matters: module defaults,
// segment templates, the filled pool, the controller, and only then the play state.
struct Track {
    World world;
    TrackArt art;
    LookEntry look = BenchLook();
    TerrainController* controller = nullptr;

    explicit Track(bool physics) {
        if (physics) world.AddSystem<PhysicsWorld>();
        Modules::InitDefaults();
        // Has to follow InitDefaults, which could otherwise overwrite it.
        Modules::gameGuide = "NO";
        GameObject* holder = world.CreateObject("Templates");
        GameObject* poolObj = world.CreateObject("PoolTerrains");
        auto* pool = poolObj->AddComponent<CreatePoolTerrains>();
        TrackBuild b{world, art, look};
        std::vector<std::string> codes;
        for (int k = 0; k < 3; ++k) {
            const std::string code = "S" + std::to_string(k);
            pool->listTypeTerrain.emplace_back(
                BuildSegmentTemplate(b, &holder->transform(), BusySegment(code)));
        }
        // Twelve codes cycle through S0, S1 and S2, the names of the templates built above, so
        // each code has a matching template. Both scenes use the same list.
        for (int k = 0; k < 12; ++k) codes.push_back("S" + std::to_string(k % 3));
        pool->listSceneTerrain = {ListCodeTerrain(codes), ListCodeTerrain(codes)};
        Modules::poolTerrains = poolObj;
        // The pool fills over several steps, so the world is stepped until runTime reaches
        // totalObject. Until then the controller isn't created.
        pool->CallStart();
        while (pool->runTime < pool->totalObject) world.Step(world.time().fixedDeltaTime);

        GameObject* cam = world.CreateObject("MainCamera");
        controller = cam->AddComponent<TerrainController>();
        // These are indices into the pool's listSceneTerrain, which has two entries.
        controller->listIndexScenesNormal = {0, 1};
        controller->numEditSpeed = 25.6f;
        // The reset below comes after these settings, so the first row is laid out with five
        // segments in front.
        controller->maxShowTerrainFront = controller->originMaxShowFront = 5;
        controller->ResetTerrain();
        Modules::statusGame = StatusGame::play;
        Modules::speedGame = 1.0f;
        for (int i = 0; i < 120; ++i) world.Step(1.0f / 60);  // settle the first resets
    }
};

// CPU time of this thread in microseconds, so time spent preempted or in other threads isn't
// counted. For example, 1 s and 500,000 ns give 1,000,500.
double ThreadCpuUs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

void RunFrames(benchmark::State& state, bool physics) {
    Track track(physics);
    long recycled = 0;
    std::vector<double> frames;
    // Room for about a million samples up front keeps the vector from reallocating, and disturbing
    // the timings, in the middle of a normal run.
    frames.reserve(1 << 20);
    // Kept only to compare identity. It needs at least one segment on show, which the setup
    // provides.
    const TerrainInformation* first = track.controller->listShowTerrain.front();
    for (auto _ : state) {
        const double t0 = ThreadCpuUs();
        track.world.Step(1.0f / 60);
        frames.push_back(ThreadCpuUs() - t0);
        // A different segment at the front means the old one was recycled during this step. The
        // check sits after the sample is taken, so it isn't part of it.
        if (track.controller->listShowTerrain.front().get() != first) {
            ++recycled;
            first = track.controller->listShowTerrain.front();
        }
    }
    // Sorting upwards makes percentiles plain indices: with 1000 frames the p99 is entry 990 and
    // the worst is the last.
    std::sort(frames.begin(), frames.end());
    // Frames that recycle a segment cost the most; the tail shows them.
    state.counters["p99_us"] = frames[frames.size() * 99 / 100];
    state.counters["worst_us"] = frames.back();
    state.counters["segments_shown"] =
        static_cast<double>(track.controller->listShowTerrain.size());
    // A total over the whole run, so it grows with the number of iterations.
    state.counters["recycled"] = static_cast<double>(recycled);
}

void BM_TrackFrame(benchmark::State& state) {
    RunFrames(state, false);
}
void BM_TrackFrameWithPhysics(benchmark::State& state) {
    // The same frames with PhysicsWorld added; the difference from the case above is the cost of
    // that system.
    RunFrames(state, true);
}

}  // namespace

BENCHMARK(BM_TrackFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrackFrameWithPhysics)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
