/*
 * Runs a table of changes against two World counters: one for the trees marked with WatchTree, one
 * for the whole hierarchy. Each case gets a fresh pair of trees, reads both counters, makes its
 * change and reads them again. The first counter must differ just where the case says so, the
 * second in every case.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"

using namespace qv;

namespace {

class Marker : public Component {
    QV_COMPONENT(Marker)
};

// A watched root (a UI canvas, say) with one child, and an unwatched root with one child.
struct Trees {
    // Has to stay the first member: ui and scene are initialised from it, and members are built in
    // declaration order.
    World world;
    GameObject* ui = world.CreateObject("UI");
    GameObject* uiChild;
    GameObject* scene = world.CreateObject("Scene");
    GameObject* sceneChild;
    Trees() {
        ui->WatchTree();
        uiChild = world.CreateObject("Button", &ui->transform());
        sceneChild = world.CreateObject("Coin", &scene->transform());
        // Puts the building of the trees behind it, so a case takes its baselines from a world
        // that has already stepped.
        world.Step(1.0f / 60);
    }
};

}  // namespace

// Only changes in or out of the watched tree move its version; the rest of the scene may churn.
TEST(WatchedTreeTest, OnlyChangesUnderAWatchedRootCount) {
    struct Case {
        const char* what;
        std::function<void(Trees&)> change;
        bool counts;
    };
    const Case cases[] = {
        {"child made under it",
         [](Trees& t) { t.world.CreateObject("New", &t.uiChild->transform()); }, true},
        {"copy made under it",
         [](Trees& t) { t.world.Instantiate(t.sceneChild, &t.uiChild->transform()); }, true},
        {"component added inside", [](Trees& t) { t.uiChild->AddComponent<Marker>(); }, true},
        {"component destroyed inside",
         [](Trees& t) {
             Marker* m = t.uiChild->AddComponent<Marker>();
             t.world.Step(1.0f / 60);
             // Adding the marker already moves the version, which alone would satisfy the check in
             // the loop. This second baseline, taken after the add has had its step, ties the
             // inner check to the destruction.
             const uint64_t before = t.world.watchedTreeVersion();
             Destroy(m);
             t.world.Step(1.0f / 60);
             EXPECT_NE(t.world.watchedTreeVersion(), before);
         },
         true},
        {"object destroyed inside",
         [](Trees& t) {
             Destroy(t.uiChild);
             t.world.Step(1.0f / 60);
         },
         true},
        {"moved in from outside",
         [](Trees& t) { t.sceneChild->transform().SetParent(&t.ui->transform()); }, true},
        {"moved out to the scene",
         [](Trees& t) { t.uiChild->transform().SetParent(&t.scene->transform()); }, true},
        {"moved out to the root", [](Trees& t) { t.uiChild->transform().SetParent(nullptr); },
         true},
        {"order changed inside",
         [](Trees& t) {
             t.world.CreateObject("Second", &t.ui->transform());
             t.world.Step(1.0f / 60);
             // Button needs a sibling behind it, or making it last would change nothing. Creating
             // that sibling counts too, so the version is read again before the reorder.
             const uint64_t before = t.world.watchedTreeVersion();
             t.uiChild->transform().SetAsLastSibling();
             EXPECT_NE(t.world.watchedTreeVersion(), before);
         },
         true},
        {"child made in the scene",
         [](Trees& t) { t.world.CreateObject("New", &t.sceneChild->transform()); }, false},
        {"new root", [](Trees& t) { t.world.CreateObject("Effect"); }, false},
        {"copy made in the scene",
         [](Trees& t) { t.world.Instantiate(t.sceneChild, &t.scene->transform()); }, false},
        {"component added in the scene", [](Trees& t) { t.sceneChild->AddComponent<Marker>(); },
         false},
        {"destroyed in the scene",
         [](Trees& t) {
             Destroy(t.sceneChild);
             t.world.Step(1.0f / 60);
         },
         false},
        {"moved within the scene", [](Trees& t) { t.sceneChild->transform().SetParent(nullptr); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Trees t;
        const uint64_t watched = t.world.watchedTreeVersion();
        const uint64_t all = t.world.hierarchyVersion();
        c.change(t);
        EXPECT_EQ(t.world.watchedTreeVersion() != watched, c.counts);
        // Shows that the cases expected not to count did change the hierarchy, so an unmoved
        // watched version can't come from a change that did nothing.
        EXPECT_NE(t.world.hierarchyVersion(), all);
    }
}
