// Colliders that stand still are not re-read each step; whatever moves them
// again, or changes what the step reads of them, must still be seen.
#include <functional>

#include "tests/engine/physics/PhysicsFixture.h"

namespace qv::test {
namespace {

// Track > Segment > Box (a 2-unit cube 10 along Z), at X = x.
struct Scene {
    GameObject* track = nullptr;
    GameObject* segment = nullptr;
    GameObject* box = nullptr;
    BoxCollider* collider = nullptr;
    float x = 0;
    bool HitAt(float z, int mask = Physics::AllLayers) const {
        RaycastHit hit;
        return Physics::Raycast({x, 10, z}, {0, -1, 0}, hit, INFINITY, mask) &&
               hit.collider == collider;
    }
};

class Idle : public PhysicsTest {
protected:
    Idle() {
        for (int i = 0; i < 16; ++i) Box("House", {-20, 0, float(i * 4)}, {2, 2, 2});
        main = Make(0);
    }
    Scene Make(float x) {
        Scene s;
        s.x = x;
        s.track = world.CreateObject("Track");
        s.track->transform().SetPosition({x, 0, 0});
        s.segment = world.CreateObject("Segment", &s.track->transform());
        s.box = world.CreateObject("Box", &s.segment->transform());
        s.box->transform().SetLocalPosition({0, 0, 10});
        s.collider = s.box->AddComponent<BoxCollider>();
        s.collider->size = {2, 2, 2};
        return s;
    }
    bool HitAt(float z) const { return main.HitAt(z); }
    Scene main;
};

TEST_F(Idle, AChangeAfterIdlingIsSeenByTheNextStep) {
    struct Case {
        const char* what;
        std::function<void(World&, Scene&)> change;
        float nowAt;
        int mask = Physics::AllLayers;
        bool leaves = true;  // no longer at Z = 10
    };
    const Case cases[] = {
        {"parent slides",
         [](World&, Scene& s) {
             s.segment->transform().Translate({0, 0, 20});
         },
         30},
        {"grandparent turns",
         [](World&, Scene& s) {
             s.track->transform().SetLocalEulerAngles({0, 180, 0});
         },
         -10},
        {"own position",
         [](World&, Scene& s) {
             s.box->transform().SetLocalPosition({0, 0, 40});
         },
         40},
        {"new parent",
         [](World& w, Scene& s) {
             GameObject* far = w.CreateObject("Far");
             far->transform().SetPosition({s.x, 0, 100});
             s.box->transform().SetParent(&far->transform(), false);
         },
         110},
        {"layer", [](World&, Scene& s) { s.box->SetLayer(5); }, 10, 1 << 5, false},
        {"center, marked",
         [](World&, Scene& s) {
             s.collider->center = {0, 0, 5};
             s.box->transform().MarkChanged();
         },
         15},
        {"size, synced",
         [](World&, Scene& s) {
             s.collider->size = {2, 2, 12};
             Physics::SyncTransforms();
         },
         15.5f, Physics::AllLayers, false},
    };
    float x = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s = Make(x += 10);
        Steps(10);
        ASSERT_TRUE(s.HitAt(10));
        ASSERT_FALSE(s.HitAt(c.nowAt, c.mask));
        c.change(world, s);
        Steps(1);
        EXPECT_TRUE(s.HitAt(c.nowAt, c.mask));
        if (c.leaves) {
            EXPECT_FALSE(s.HitAt(10));
        }
    }
}

TEST_F(Idle, AnIdleBoxThatRisesUnderABodyPushesItUp) {
    Hero({0, 2, 10});
    StepUntil([&] { return body->IsSleeping(); });
    EXPECT_NEAR(hero->transform().position().y, 1, 1e-3f);
    main.segment->transform().Translate({0, 0.5f, 0});
    Steps(2);
    EXPECT_NEAR(hero->transform().position().y, 1.5f, 1e-3f);
}

TEST_F(Idle, MovedThenDestroyedOrReplacedColliders) {
    Steps(5);
    // On the moved list when it goes: the step must not read it.
    main.box->transform().Translate({0, 0, 1});
    world.Destroy(main.box);
    Steps(2);
    EXPECT_FALSE(HitAt(11));
    // A new collider in a freed slot is read, not taken for the old one.
    GameObject* next = Box("Next", {0, 0, 50}, {2, 2, 2});
    Steps(3);
    next->GetComponent<BoxCollider>()->center = {0, 0, 4};
    next->transform().MarkChanged();
    Steps(1);
    EXPECT_TRUE(Physics::Raycast({0, 10, 54}, {0, -1, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 10, 50}, {0, -1, 0}));
}

TEST_F(Idle, OneBoxMovingAfterTheWholeWorldMoved) {
    // Every box moving reads them all; once still again only what moves is read.
    for (int i = 0; i < 5; ++i) {
        for (auto& o : world.objects())
            if (!o->transform().parent()) o->transform().Translate({0, 0, 1});
        Steps(1);
    }
    Steps(5);
    ASSERT_TRUE(HitAt(15));
    main.segment->transform().Translate({0, 0, -10});
    Steps(1);
    EXPECT_TRUE(HitAt(5));
    EXPECT_FALSE(HitAt(15));
}

// Still boxes leave the broadphase's sorted work; the hero must meet them as
// before, whether it runs into them or they start moving towards it, and once
// idle again while touching, the contact lasts until one of them moves away.
TEST_F(Idle, ABoxThatWentIdleMeetsTheHeroAndWakesAgain) {
    struct Case {
        const char* what;
        bool boxesMove;  // else the hero runs into them
    };
    const Case cases[] = {{"the boxes come at the hero", true}, {"the hero runs at them", false}};
    float x = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        x += 40;
        Box("Ground", {x, -0.5f, 10}, {6, 1, 30});  // short enough to go idle
        GameObject* coin = Box("Coin", {x, 1, 6}, {1, 1, 1}, 0, true);
        GameObject* wall = Box("Wall", {x, 2, 12}, {4, 4, 1});
        Hero({x, 0, 0});
        Steps(2 * static_cast<int>(ZSweep::kIdleSteps + ZSweep::kRetireEvery));
        // All but the hero's own volume, the ground under it included.
        ASSERT_EQ(physics.idleColliderCount(), physics.colliderCount() - 1);
        heroLog->heard.clear();  // landing on the ground

        const Vector3 run{0, 0, 0.25f};
        std::vector<Slider*> sliders;
        if (c.boxesMove) {
            for (GameObject* go : {coin, wall}) sliders.push_back(go->AddComponent<Slider>());
            for (Slider* s : sliders) s->perStep = -run;
        } else {
            sliders.push_back(hero->AddComponent<Slider>());
            sliders.back()->perStep = run;
        }
        ASSERT_TRUE(StepUntil([&] { return heroLog->Count("enter", "Wall") > 0; }, 200));
        EXPECT_EQ(heroLog->Count("trigger", "Coin"), 1);
        EXPECT_EQ(heroLog->Count("untrigger", "Coin"), 1);
        EXPECT_NEAR(hero->transform().position().y, 0, 1e-3f) << "fell through the idle ground";
        if (c.boxesMove) {
            EXPECT_LT(physics.idleColliderCount(), physics.colliderCount() - 1);
        }

        for (Slider* s : sliders) world.Destroy(s);
        Steps(2 * static_cast<int>(ZSweep::kIdleSteps + ZSweep::kRetireEvery));
        EXPECT_EQ(physics.idleColliderCount(), physics.colliderCount() - 1);
        EXPECT_EQ(heroLog->Count("exit", "Wall"), 0) << "a contact lost as the wall went idle";

        wall->transform().Translate({10, 0, 0});
        Steps(1);
        EXPECT_EQ(heroLog->Count("exit", "Wall"), 1);
        RaycastHit hit;
        ASSERT_TRUE(
            Physics::Raycast({x + 10, 10, wall->transform().position().z}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.collider->gameObject(), wall);

        for (GameObject* go : {coin, wall, hero}) world.Destroy(go);
        Steps(1);
    }
}

}  // namespace
}  // namespace qv::test
