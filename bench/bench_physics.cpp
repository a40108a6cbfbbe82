// Physics costs on a track like the game's: segments that slide towards the
// hero every step (obstacles, ground strips, coins as triggers), scenery that
// stands still, and one dynamic hero resting on the ground at Z = 0.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace qv;

namespace {

constexpr int kPerSegment = 20;
constexpr float kSegmentLength = 20;

struct Track {
    std::unique_ptr<World> world = std::make_unique<World>();
    PhysicsWorld* physics = nullptr;
    std::vector<Transform*> segments;
    float trackLength = 0;

    // `moving` colliders in segments along Z from the hero on; `still` scenery
    // boxes beside the track, spread from `stillFrom` over the same length.
    Track(int moving, int still, float stillFrom = -40) {
        physics = &world->AddSystem<PhysicsWorld>();
        int segmentCount = moving / kPerSegment;
        trackLength = segmentCount * kSegmentLength;
        for (int s = 0; s < segmentCount; ++s) {
            GameObject* seg = world->CreateObject("Segment");
            seg->transform().SetPosition({0, 0, -40 + s * kSegmentLength});
            segments.push_back(&seg->transform());
            Add(seg, "Ground", {0, -0.5f, 0}, {15, 1, kSegmentLength}, 8, false);
            for (int i = 0; i < 4; ++i)
                Add(seg, "Train", {float(i % 3 - 1) * 5, 2, 2.0f + i * 4}, {3, 4, 3}, 9, false);
            for (int i = 0; i < kPerSegment - 5; ++i)
                Add(seg, "Coin", {float(i % 3 - 1) * 5, 1, float(i)}, {1, 1, 1}, 12, true);
        }
        for (int i = 0; i < still; ++i) {
            float z = stillFrom + (i / 2) * (std::max(trackLength, 400.0f) / (still / 2 + 1));
            Add(nullptr, "House", {i % 2 ? 12.0f : -12.0f, 3, z}, {4, 6, 4}, 0, false);
        }
        GameObject* hero = world->CreateObject("Hero");
        hero->SetLayer(10);
        hero->transform().SetPosition({0, 0, 0});
        hero->AddComponent<Rigidbody>();
        GameObject* volume = world->CreateObject("myCollider", &hero->transform());
        volume->transform().SetLocalPosition({0, 0.5f, 0});
        volume->AddComponent<BoxCollider>();
        for (int i = 0; i < 60; ++i) Step();  // settle and sort
    }

    void Add(GameObject* parent, const char* name, Vector3 pos, Vector3 size, int layer,
             bool trigger) {
        GameObject* go = world->CreateObject(name, parent ? &parent->transform() : nullptr);
        go->transform().SetLocalPosition(pos);
        go->SetLayer(layer);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
    }

    // The track's own per-step motion, with recycling of passed segments.
    void MoveTrack() {
        for (Transform* t : segments) {
            t->Translate({0, 0, -0.3f});
            if (t->localPosition().z < -60) t->Translate({0, 0, trackLength});
        }
    }
    void Step() {
        MoveTrack();
        physics->FixedStep(*world);
    }
};

void BM_FixedStep(benchmark::State& state) {
    Track track(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) track.Step();
    state.counters["colliders"] = double(track.physics->colliderCount());
    state.counters["idle"] = double(track.physics->idleColliderCount());
}
// 600 colliders, 400 of them moving; then more moving track or more still scenery.
BENCHMARK(BM_FixedStep)
    ->Args({400, 200})
    ->Args({1600, 200})
    ->Args({6400, 200})
    ->Args({400, 2000})
    ->Args({400, 8000})
    ->Unit(benchmark::kMicrosecond);

// Idle scenery should be free: 600 moving colliders alone, then with 8,000
// still ones beside them (target: within 1.5 times the first).
BENCHMARK(BM_FixedStep)
    ->Name("BM_FixedStepIdle")
    ->Args({600, 0})
    ->Args({600, 8000})
    ->Unit(benchmark::kMicrosecond);

// The segment pool: thousands of colliders under switched-off objects, as the
// game keeps its unused track segments. They are out of the physics world.
void BM_FixedStepWithPool(benchmark::State& state) {
    Track track(400, 200);
    GameObject* pool = track.world->CreateObject("Pool");
    pool->SetActive(false);
    for (int i = 0; i < state.range(0); ++i)
        track.Add(pool, "Pooled", {0, 1, float(i)}, {1, 1, 1}, 9, false);
    for (auto _ : state) track.Step();
    state.counters["colliders"] = double(track.physics->colliderCount());
}
BENCHMARK(BM_FixedStepWithPool)->Arg(8000)->Unit(benchmark::kMicrosecond);

void BM_RaycastDown(benchmark::State& state) {
    Track track(400, 200);
    float z = 0;
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state) {
        z = z > 150 ? -30 : z + 0.7f;
        hits += track.physics->Raycast({5, 10, z}, {0, -1, 0}, hit, INFINITY, Physics::AllLayers,
                                       QueryTriggerInteraction::UseGlobal);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RaycastDown)->Unit(benchmark::kMicrosecond);

void BM_RaycastAlongTrack(benchmark::State& state) {
    Track track(400, 200);
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state)
        hits += track.physics->Raycast({0, 2, -1}, {0, 0, 1}, hit, 100, 1 << 9,
                                       QueryTriggerInteraction::Ignore);
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RaycastAlongTrack)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    Track track(400, 200);
    std::vector<Collider*> found;
    float radius = static_cast<float>(state.range(0));
    for (auto _ : state) {
        track.physics->OverlapSphere({0, 1, 0}, radius, Physics::AllLayers,
                                     QueryTriggerInteraction::UseGlobal, found);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = double(found.size());
}
BENCHMARK(BM_OverlapSphere)->Arg(15)->Arg(80)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
