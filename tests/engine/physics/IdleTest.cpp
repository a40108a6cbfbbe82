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

}  // namespace
}  // namespace qv::test
