/*
 * Checks the object core by stepping a World and looking at what its components went through.
 * Probe appends its callbacks to the shared gLog, which the fixture clears before each test, so
 * their order can be compared across objects. Linker supplies references to be remapped and
 * methods to be called by name, and Waiter a nested sequence whose progress is counted. Most tests
 * move time in frames of 1/60 s, so a frame count divided by 60 gives the seconds passed.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace qv;

namespace {
std::vector<std::string> gLog;

class Probe : public Component {
    QV_COMPONENT(Probe)
public:
    // On an active object Awake and OnEnable run inside AddComponent, before a test can change the
    // label, so those two entries still read "p".
    std::string label = "p";
    void Awake() override { gLog.push_back(label + ":Awake"); }
    void OnEnable() override { gLog.push_back(label + ":OnEnable"); }
    void Start() override { gLog.push_back(label + ":Start"); }
    void Update() override {
        gLog.push_back(label + ":Update");
        // Runs after the log entry, so a hook that destroys objects cannot lose the record of this
        // update.
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { gLog.push_back(label + ":OnDisable"); }
    void OnDestroy() override { gLog.push_back(label + ":OnDestroy"); }
    std::function<void(Probe&)> onUpdate;
};

class Linker : public Component {
    QV_COMPONENT(Linker)
public:
    Ref<GameObject> target;
    Ref<Probe> probe;
    std::vector<Ref<GameObject>> list;
    int calls = 0;
    float lastArg = 0;
    void Ping() { ++calls; }
    void Take(float v) { lastArg = v; }
    // Invoke and SendMessage look methods up by these strings, which need not match the C++ names.
    static void RegisterMethods(MethodRegistry<Linker>& r) { r.Add("Ping", &Linker::Ping).Add("Take", &Linker::Take); }
    template <class V>
    void Reflect(V& v) {
        v("target", target)("probe", probe)("list", list)("calls", calls);
    }
};

class Waiter : public Component {
    QV_COMPONENT(Waiter)
public:
    int steps = 0;
    // Counts its progress in steps: 1 at once, 2 after a second, 3 a frame later, 4 from Inner
    // after another half second, and 5 when control returns here.
    Sequence Run() {
        ++steps;
        co_await WaitSeconds(1.0f);
        ++steps;
        co_await WaitFrame();
        ++steps;
        co_await Inner();
        ++steps;
    }
    Sequence Inner() {
        co_await WaitSeconds(0.5f);
        ++steps;
    }
};
}  // namespace

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { gLog.clear(); }
    World world;
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
};

TEST_F(CoreTest, LifecycleOrderAndReenable) {
    GameObject* go = world.CreateObject("a");
    go->AddComponent<Probe>();
    EXPECT_EQ(gLog, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
    Frames(2);
    // Start waits for the first step and runs once, ahead of the first Update.
    EXPECT_EQ(gLog, (std::vector<std::string>{"p:Awake", "p:OnEnable", "p:Start", "p:Update", "p:Update"}));
    gLog.clear();
    go->SetActive(false);
    Frames(1);
    go->SetActive(true);
    Frames(1);
    // The frame spent inactive logs nothing, and enabling again repeats neither Awake nor Start.
    EXPECT_EQ(gLog, (std::vector<std::string>{"p:OnDisable", "p:OnEnable", "p:Update"}));
}

TEST_F(CoreTest, InactiveObjectAwakesOnFirstActivation) {
    GameObject* go = world.CreateObject("a");
    go->SetActive(false);
    go->AddComponent<Probe>();
    EXPECT_TRUE(gLog.empty());
    go->SetActive(true);
    EXPECT_EQ(gLog, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
}

TEST_F(CoreTest, DestroyDuringUpdateLoopIsSafe) {
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b");
    Probe* pa = a->AddComponent<Probe>();
    pa->label = "a";
    Probe* pb = b->AddComponent<Probe>();
    pb->label = "b";
    Ref<GameObject> rb = b;
    // The check on rb matters in the second frame, when b is already gone and the hook runs again.
    pa->onUpdate = [&](Probe&) { if (rb) Destroy(rb.get()); };
    Frames(1);
    EXPECT_FALSE(rb);
    Frames(1);
    int bUpdates = 0;
    for (auto& s : gLog) bUpdates += s == "b:Update";
    EXPECT_EQ(bUpdates, 1);  // ran in the frame it was destroyed, then never again
    EXPECT_NE(std::find(gLog.begin(), gLog.end(), "b:OnDestroy"), gLog.end());
}

TEST_F(CoreTest, RefTestsFalseAfterDestroy) {
    GameObject* go = world.CreateObject("a");
    Probe* p = go->AddComponent<Probe>();
    Ref<GameObject> rg = go;
    Ref<Probe> rp = p;
    EXPECT_TRUE(rg && rp);
    world.Destroy(go, 0.5f);
    // Ten frames are 0.17 s, short of the 0.5 s delay. Thirty more make 0.67 s, by which time the
    // object and its component are both gone.
    Frames(10);
    EXPECT_TRUE(rg);
    Frames(30);
    EXPECT_FALSE(rg);
    EXPECT_FALSE(rp);
    EXPECT_EQ(rp.get(), nullptr);
}

TEST_F(CoreTest, InstantiateRemapsInnerReferences) {
    GameObject* tmpl = world.CreateTemplate("Car");
    GameObject* wheel = world.CreateTemplate("Wheel", &tmpl->transform());
    GameObject* outside = world.CreateObject("Outside");
    Linker* l = tmpl->AddComponent<Linker>();
    Probe* wp = wheel->AddComponent<Probe>();
    l->target = wheel;
    l->probe = wp;
    // One reference points inside the template and one outside it, so a single list shows both
    // outcomes of the copy.
    l->list = {Ref<GameObject>(wheel), Ref<GameObject>(outside)};
    EXPECT_TRUE(gLog.empty());  // templates never run

    GameObject* copy = world.Instantiate(tmpl);
    ASSERT_NE(copy, nullptr);
    // The root's name gains a suffix while the child keeps its own, which is why Find("Wheel")
    // works on the copy.
    EXPECT_EQ(copy->name(), "Car(Clone)");
    Transform* cw = copy->transform().Find("Wheel");
    ASSERT_NE(cw, nullptr);
    EXPECT_EQ(cw->gameObject()->name(), "Wheel");
    Linker* cl = copy->GetComponent<Linker>();
    EXPECT_EQ(cl->target.get(), cw->gameObject());
    EXPECT_EQ(cl->probe.get(), cw->gameObject()->GetComponent<Probe>());
    EXPECT_EQ(cl->list[0].get(), cw->gameObject());
    EXPECT_EQ(cl->list[1].get(), outside);  // outside the template: unchanged
    // The single pair of entries comes from the copied wheel; the template's own Probe has still
    // not been woken.
    EXPECT_EQ(gLog, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
}

TEST_F(CoreTest, DelayedCallsFollowScaledTime) {
    GameObject* go = world.CreateObject("a");
    Linker* l = go->AddComponent<Linker>();
    l->Invoke("Ping", 0.5f);
    l->InvokeRepeating("Ping", 1.0f, 0.25f);
    world.time().timeScale = 0;
    // These frames would be 2 s of real time, but at scale 0 no scaled time passes and both calls
    // stay pending.
    Frames(120);
    EXPECT_EQ(l->calls, 0);
    EXPECT_TRUE(l->IsInvoking("Ping"));
    world.time().timeScale = 1;
    Frames(31, 1.0f / 60);  // just past 0.5 s
    EXPECT_EQ(l->calls, 1);
    Frames(60);  // to ~1.5 s: repeats at 1.0, 1.25, 1.5
    // Four calls are due by now, one at 0.5 s and three repeats. Asking for three leaves room for
    // rounding around the one at 1.5 s.
    EXPECT_GE(l->calls, 3);
    l->CancelInvoke("Ping");
    int before = l->calls;
    Frames(60);
    EXPECT_EQ(l->calls, before);
    EXPECT_FALSE(l->IsInvoking("Ping"));
}

TEST_F(CoreTest, SendMessageAndCallsByName) {
    GameObject* go = world.CreateObject("a");
    Linker* l = go->AddComponent<Linker>();
    go->SendMessage("Take", 2.5f);
    // A name that no component has registered is ignored and does not disturb the earlier call.
    go->SendMessage("Missing");
    EXPECT_FLOAT_EQ(l->lastArg, 2.5f);
}

TEST_F(CoreTest, SequenceWaitsAndStopsOnDeactivation) {
    GameObject* go = world.CreateObject("a");
    Waiter* w = go->AddComponent<Waiter>();
    w->StartSequence(w->Run());
    // StartSequence runs the body up to its first wait before it returns.
    EXPECT_EQ(w->steps, 1);
    Frames(30);  // 0.5 s
    EXPECT_EQ(w->steps, 1);
    // Continues from the 30 frames already run. The limit of 100 makes a sequence that never wakes
    // fail the test instead of hanging it.
    int frames = 30;
    while (w->steps == 1 && frames < 100) Frames(1), ++frames;
    EXPECT_NEAR(frames, 60, 1);
    EXPECT_EQ(w->steps, 2);
    Frames(1);
    EXPECT_EQ(w->steps, 3);
    Frames(40);  // inner wait of 0.5 s, then the tail
    EXPECT_EQ(w->steps, 5);
    EXPECT_EQ(world.runningSequences(), 0u);

    // The second run adds its first step, making 6, and is dropped on deactivation. Activating the
    // object again does not resume it, so 2 s later the count is unchanged.
    w->StartSequence(w->Run());
    EXPECT_EQ(world.runningSequences(), 1u);
    go->SetActive(false);
    EXPECT_EQ(world.runningSequences(), 0u);
    go->SetActive(true);
    Frames(120);
    EXPECT_EQ(w->steps, 6);
}

TEST_F(CoreTest, FixedStepsFromFrameTimes) {
    struct Case {
        std::vector<float> frames;
        float timeScale;
        int steps;
    };
    // The counts fit a fixed step of 0.02 s. Four frames of 0.01 s give 2, so time left over
    // carries into the next frame. Two frames of 0.05 s at half speed give 0.05 s, again 2 steps.
    // The cap of 1/3 s holds 16 whole steps.
    const Case cases[] = {
        {{0.1f}, 1.0f, 5},
        {{0.01f, 0.01f, 0.01f, 0.01f}, 1.0f, 2},
        {{0.05f, 0.05f}, 0.5f, 2},
        {{1.0f}, 0.0f, 0},
        {{5.0f}, 1.0f, 16},  // frame time is capped at 1/3 s
    };
    class Counter : public Component {
        QV_COMPONENT(Counter)
    public:
        int n = 0;
        void FixedUpdate() override { ++n; }
    };
    for (const Case& c : cases) {
        // A new world for each case, so that leftover time from one cannot add a step to the next.
        World w;
        Counter* k = w.CreateObject("k")->AddComponent<Counter>();
        // A step of zero length gets Start out of the way without adding any time to the count.
        w.Step(0);  // Start
        w.time().timeScale = c.timeScale;
        for (float f : c.frames) w.Step(f);
        EXPECT_EQ(k->n, c.steps) << "first frame " << c.frames[0];
    }
}

TEST_F(CoreTest, AsyncSceneLoadKeepsPersistentObjects) {
    World::RegisterScene("TestNext", [](World& w) { w.CreateObject("FromNext"); });
    GameObject* keep = world.CreateObject("Pool");
    world.DontDestroyOnLoad(keep);
    // Held by a Ref so that it can be tested after the scene change has destroyed the object.
    Ref<GameObject> gone = world.CreateObject("Temporary");
    auto op = world.LoadSceneAsync("TestNext");
    EXPECT_FALSE(op->isDone);
    Frames(1);
    EXPECT_FALSE(op->isDone);  // never in the frame that asked
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(world.activeScene(), "TestNext");
    EXPECT_NE(world.Find("Pool"), nullptr);
    EXPECT_NE(world.Find("FromNext"), nullptr);
    EXPECT_FALSE(gone);
}

TEST_F(CoreTest, TransformHierarchyAndWorldPose) {
    GameObject* p = world.CreateObject("p");
    GameObject* c = world.CreateObject("c", &p->transform());
    // Turning the parent 90 degrees about y carries the child's local +z onto world +x, so its
    // offset of 1 adds to the parent's 10 and gives x = 11, z = 0.
    p->transform().SetLocalPosition({10, 0, 0});
    p->transform().SetLocalEulerAngles({0, 90, 0});
    c->transform().SetLocalPosition({0, 0, 1});
    Vector3 wp = c->transform().position();
    EXPECT_NEAR(wp.x, 11, 1e-4);
    EXPECT_NEAR(wp.z, 0, 1e-4);
    Vector3 back = p->transform().InverseTransformPoint(wp);
    EXPECT_NEAR(back.z, 1, 1e-4);
    // With true the world pose is kept: the child stays at x = 11 and takes over the 90 degrees it
    // used to get from its parent.
    c->transform().SetParent(nullptr, true);
    EXPECT_NEAR(c->transform().position().x, 11, 1e-4);
    EXPECT_NEAR(c->transform().eulerAngles().y, 90, 1e-3);
}
