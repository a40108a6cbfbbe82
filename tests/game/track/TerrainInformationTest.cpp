// Collecting a segment's objects and putting them back, at once or spread over frames.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/hero/BarrierController.h"
#include "game/hero/ItemInformation.h"
#include "game/state/Modules.h"
#include "game/track/TerrainInformation.h"

namespace qv {
namespace {

// Checks how a segment remembers its objects and restores them. GetStart() goes through the
// containers and fills two lists, displays and alternates, each with a parallel list of local
// start positions. Restart() works from those lists, either in one call or ten steps a frame while
// startReset is set. The reset tests fill the containers, disturb everything and count with
// ResetDone() what is back in place.
class Segment : public ::testing::Test {
protected:
    void SetUp() override {
        Modules::InitDefaults();
        Modules::gameGuide = "NO";
        Modules::statusGame = StatusGame::play;
        root = world.CreateObject("Segment");
        info = root->AddComponent<TerrainInformation>();
        info->containDisplays = Child(root, "Displays");
        info->containInsteads = Child(root, "Insteads");
        info->coinDisplays = Child(root, "Coins");
        info->coinInsteads = Child(root, "CoinsInstead");
    }
    GameObject* Child(GameObject* parent, const std::string& name, Vector3 at = {}) {
        GameObject* o = world.CreateObject(name, &parent->transform());
        o->transform().SetLocalPosition(at);
        return o;
    }
    GameObject* Barrier(GameObject* parent, Vector3 at) {
        GameObject* o = Child(parent, "Barrier", at);
        o->AddComponent<BarrierController>();
        return o;
    }
    GameObject* Coin(GameObject* line, Vector3 at) {
        GameObject* o = Child(line, "Coin", at);
        o->AddComponent<ItemInformation>();
        Child(o, "CoinMesh");
        return o;
    }
    // n alternates and m display obstacles far ahead.
    void Fill(int n, int m) {
        for (int i = 0; i < n; ++i) Child(info->containInsteads, "Instead", {0, 0, 100.0f + i});
        for (int i = 0; i < m; ++i) Barrier(info->containDisplays, {0, 0, 100.0f + i});
        // Must come after the children are made, since GetStart() records the objects and
        // positions it finds at that moment.
        info->GetStart();
    }
    // Moves and switches everything away from its start state.
    void Scramble() {
        // Each condition that ResetDone() tests is broken here, so the count starts at 0 and rises
        // only through the reset.
        for (auto& r : info->listInsteads) {
            r->SetActive(true);
            r->transform().Translate({3, 0, 0});
        }
        for (auto& r : info->listDisplays) {
            r->SetActive(false);
            r->transform().Translate({3, 0, 0});
            r->GetComponent<BarrierController>()->startNow = false;
        }
    }
    // An alternate is back when it is off and at its origin, a display when it is on, at its
    // origin and started again. Displays need a BarrierController here, so this suits segments
    // made by Fill() and not ones with coins.
    int ResetDone() const {
        int done = 0;
        for (size_t i = 0; i < info->listInsteads.size(); ++i) {
            const GameObject* o = info->listInsteads[i];
            done += !o->activeSelf() &&
                    o->transform().localPosition() == info->listOriginPointInsteads[i];
        }
        for (size_t i = 0; i < info->listDisplays.size(); ++i) {
            const GameObject* o = info->listDisplays[i];
            done += o->activeSelf() && o->GetComponent<BarrierController>()->startNow &&
                    o->transform().localPosition() == info->listOriginPointDisplays[i];
        }
        return done;
    }
    World world;
    GameObject* root = nullptr;
    TerrainInformation* info = nullptr;
};

TEST_F(Segment, CollectsDisplaysAlternatesCoinsAndExtraObjectsInOrder) {
    GameObject* b1 = Barrier(info->containDisplays, {1, 0, 0});
    GameObject* alt = Child(info->containInsteads, "Instead", {2, 0, 0});
    GameObject* line = Child(info->coinDisplays, "Line");
    GameObject* c1 = Coin(line, {0, 1, 5});
    GameObject* c2 = Coin(line, {0, 1, 8});
    GameObject* altLine = Child(info->coinInsteads, "Line");
    GameObject* c3 = Coin(altLine, {0, 1, 9});
    GameObject* loose = Barrier(root, {4, 0, 0});
    GameObject* group = Child(root, "Group");  // no component: its children count
    GameObject* g1 = Child(group, "Plain", {5, 0, 0});
    info->listObjectChilds = {loose, group};
    info->GetStart();

    std::vector<GameObject*> displays, insteads;
    for (auto& r : info->listDisplays) displays.push_back(r);
    for (auto& r : info->listInsteads) insteads.push_back(r);
    // The obstacles of the container come first, then the coins inside each line, then
    // listObjectChilds, where loose enters itself because it has a component and group gives its
    // child. A coin's own mesh is not listed.
    EXPECT_EQ(displays, (std::vector<GameObject*>{b1, c1, c2, loose, g1}));
    EXPECT_EQ(insteads, (std::vector<GameObject*>{alt, c3}));
    // Index 2 is c2: an origin has the same index as its object, and a reset relies on that
    // pairing.
    EXPECT_EQ(info->listOriginPointDisplays[2], Vector3(0, 1, 8));
    EXPECT_EQ(info->listOriginPointInsteads[0], Vector3(2, 0, 0));
}

TEST_F(Segment, ImmediateRestartPutsEverythingBack) {
    Fill(3, 4);
    Scramble();
    info->Restart(false);
    EXPECT_EQ(ResetDone(), 7);
    EXPECT_FALSE(info->startReset);
}

TEST_F(Segment, SpreadResetOf25AlternatesAnd40DisplaysTakesSevenFrames) {
    Fill(25, 40);
    Scramble();
    info->Restart(true);
    // Restart(true) only sets the reset going; the work begins with the next step.
    EXPECT_EQ(ResetDone(), 0);
    // 25 steps, one phase change, 40 steps and a closing step, ten a frame.
    const int expected[] = {10, 20, 29, 39, 49, 59, 65};
    // Frame 3 spends 5 steps on alternates, 1 on the phase change and 4 on displays, hence 29 and
    // not 30. Frame 7 does the last 6 displays and the closing step, which clears startReset.
    for (int frame = 0; frame < 7; ++frame) {
        world.Step(1.0f / 60);
        EXPECT_EQ(ResetDone(), expected[frame]) << "frame " << frame + 1;
        EXPECT_EQ(info->startReset, frame < 6) << "frame " << frame + 1;
    }
}

TEST_F(Segment, TwoSidedDecorationFollowsTheGraphicsSetting) {
    GameObject* twoSide = Child(root, "TwoSide");
    info->objectTwoSide = twoSide;
    info->GetStart();
    // Level 2 hides it; the 1 that follows shows that a later restart brings it back.
    for (int level : {0, 1, 2, 1}) {
        Modules::reducedEffect = level;
        info->Restart(false);
        EXPECT_EQ(twoSide->activeSelf(), level != 2) << level;
    }
}

}  // namespace
}  // namespace qv
