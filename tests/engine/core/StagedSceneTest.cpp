#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace qv;

namespace {

std::vector<std::string> gWoken;

class Marker : public Component {
    QV_COMPONENT(Marker)
public:
    std::string label;
    int updates = 0;
    void Awake() override { gWoken.push_back(label); }
    void Update() override { ++updates; }
};

Marker* Mark(GameObject* go, const std::string& label) {
    auto* m = go->AddComponent<Marker>();
    m->label = label;
    return m;
}

// Three steps; the second adds a component to an object of the first, after making
// its own, so waking in hierarchy order would differ from the order they were made.
SceneSteps ThreeSteps() {
    auto first = std::make_shared<Ref<GameObject>>();
    return {
        [first](World& w) {
            *first = w.CreateObject("A");
            Mark(*first, "a");
            GameObject* hidden = w.CreateObject("Hidden", &(*first)->transform());
            Mark(hidden, "hidden");
            hidden->SetActive(false);
        },
        [first](World& w) {
            Mark(w.CreateObject("B"), "b");
            if (GameObject* a = *first) Mark(a, "a-late");
        },
        [](World& w) { Mark(w.CreateObject("C"), "c"); },
    };
}

class StagedSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { World::RegisterStagedScene("Staged", ThreeSteps); }
    void SetUp() override {
        gWoken.clear();
        old = Mark(world.CreateObject("Old"), "old");
        world.Step(kFrame);
        gWoken.clear();
    }
    static constexpr float kFrame = 1.0f / 60;
    World world;
    Ref<Marker> old;
};

TEST_F(StagedSceneTest, StepsRunAFrameEachOutOfSightAndTheSceneChangesWhenAllowed) {
    auto op = world.LoadSceneAsync("Staged");
    op->allowSceneActivation = false;
    for (int i = 0; i < 8; ++i) {
        world.Step(kFrame);
        // Nothing of the new scene is found, woken or updated while the old one plays on.
        EXPECT_EQ(world.Find("A"), nullptr);
        EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 1u);
        EXPECT_TRUE(gWoken.empty());
        EXPECT_FALSE(op->isDone);
    }
    EXPECT_EQ(world.activeScene(), "");
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_GT(old->updates, 8);

    op->allowSceneActivation = true;
    world.Step(kFrame);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(world.activeScene(), "Staged");
    EXPECT_FALSE(old);
    // Woken in the order they were made; the hidden one stays asleep.
    EXPECT_EQ(gWoken, (std::vector<std::string>{"a", "b", "a-late", "c"}));
    for (const char* name : {"A", "B", "C"}) {
        GameObject* go = world.Find(name);
        ASSERT_NE(go, nullptr) << name;
        EXPECT_EQ(go->transform().parent(), nullptr) << name;
    }
    world.Step(kFrame);
    EXPECT_EQ(world.Find("B")->GetComponent<Marker>()->updates, 1);
}

TEST_F(StagedSceneTest, LoadingAtOnceBuildsEveryStepAndDropsAStagedLoad) {
    auto op = world.LoadSceneAsync("Staged");
    op->allowSceneActivation = false;
    for (int i = 0; i < 3; ++i) world.Step(kFrame);  // part of it staged

    world.LoadScene("Staged");
    EXPECT_EQ(world.activeScene(), "Staged");
    EXPECT_EQ(gWoken, (std::vector<std::string>{"a", "b", "a-late", "c"}));
    // One copy of each: the half-staged one went with the change.
    EXPECT_EQ(world.FindObjectsOfType<Marker>(true).size(), 5u);
}

}  // namespace
