// Engine core costs: per-component frame overhead, cloning, delayed calls.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

using namespace qv;

namespace {
class Spinner : public Component {
    QV_COMPONENT(Spinner)
public:
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

class Part : public Component {
    QV_COMPONENT(Part)
public:
    Ref<GameObject> link;
    float value = 1;
    std::string label = "part";
    int calls = 0;
    void Tick() { ++calls; }
    static void RegisterMethods(MethodRegistry<Part>& r) { r.Add("Tick", &Part::Tick); }
    template <class V>
    void Reflect(V& v) {
        // The visitor gets link, value and label but not calls, so the call counter is no part of
        // what reflection sees.
        v("link", link)("value", value)("label", label);
    }
};

void BM_FrameWith2000Updates(benchmark::State& state) {
    World w;
    for (int i = 0; i < 2000; ++i) w.CreateObject("s")->AddComponent<Spinner>();
    // This first step runs untimed, so work done only on the objects' first frame stays out of the
    // figures.
    w.Step(1.0f / 60);
    for (auto _ : state) w.Step(1.0f / 60);
    // The invariant rate is 2000 times the iterations over the elapsed time; inverting it gives
    // seconds for one component, which the console prints with an SI suffix.
    state.counters["ns_per_component"] =
        benchmark::Counter(2000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWith2000Updates);

void BM_Instantiate200x5(benchmark::State& state) {
    World w;
    GameObject* root = w.CreateTemplate("Segment");
    std::vector<GameObject*> all{root};
    for (int i = 1; i < 200; ++i) {
        // Builds a four-way tree: nodes 1 to 4 hang under node 0, nodes 5 to 8 under node 1, and
        // so on.
        GameObject* parent = all[(i - 1) / 4];
        all.push_back(w.CreateTemplate("Node", &parent->transform()));
    }
    // The five links of an object go to nodes 0, 37, 74, 111 and 148, so every link points inside
    // the tree being cloned.
    for (GameObject* o : all)
        for (int k = 0; k < 5; ++k) o->AddComponent<Part>()->link = all[(k * 37) % all.size()];
    for (auto _ : state) {
        GameObject* copy = w.Instantiate(root);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        // Destroying the copy and stepping by zero happen with the clock stopped, so neither is
        // charged to Instantiate.
        w.Destroy(copy);
        w.Step(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate200x5)->Unit(benchmark::kMicrosecond);

// Schedule and fire one call while N others stay pending: flat in N.
void BM_DelayedCallWithPending(benchmark::State& state) {
    World w;
    Part* p = w.CreateObject("p")->AddComponent<Part>();
    // These delays start at a million seconds, far beyond what the timed steps add up to, so the
    // calls stay pending.
    for (int i = 0; i < state.range(0); ++i) p->Invoke("Tick", 1e6f + i);
    for (auto _ : state) {
        p->Invoke("Tick", 0);
        w.Step(1.0f / 60);
    }
}
BENCHMARK(BM_DelayedCallWithPending)->Arg(10)->Arg(10000);
}  // namespace

BENCHMARK_MAIN();
