/*
 * Checks which boxes a physics query reports and which pairs the step lets collide. Boxes are set
 * up at known heights, a step or a sync hands them to the queries, and the hits are compared with
 * positions worked out by hand. Layer masks, trigger settings and ray length narrow the queries,
 * while ignored layer pairs act on the falling hero. The last test compares collider bounds with
 * what rays find once the transforms have moved.
 */
#include "PhysicsFixture.h"

#include "engine/physics/LayerMask.h"

using namespace qv;
using namespace qv::test;

namespace {
// Boxes are placed by these numbers but the masks are looked up by name, so the Kesh- names must
// resolve to the same layers.
const int kTerrain = 8, kBarrier = 9, kHero = 10, kItem = 12;
}

TEST_F(PhysicsTest, QueriesFilterByLayerMaskAndTriggers) {
    // The top faces are centre plus half the height: Terrain at 0, Barrier at 3, Coin at 6. Beside
    // spans X 8 to 12, out of reach of the ray at X = 0.
    Box("Terrain", {0, -0.5f, 0}, {4, 1, 4}, kTerrain);
    Box("Barrier", {0, 2.5f, 0}, {4, 1, 4}, kBarrier);
    Box("Coin", {0, 5.5f, 0}, {1, 1, 1}, kItem, true);
    Box("Beside", {10, 2.5f, 0}, {4, 1, 4}, kBarrier);
    Steps(1);
    const Vector3 top{0, 10, 0}, down{0, -1, 0};
    struct Case {
        const char* name;
        Vector3 origin;
        // The limit is inclusive: from Y = 10 the barrier's top at 3 is exactly 7 away, so 7.0
        // hits, while 6.5 ends at 3.5 and finds nothing.
        float maxDistance;
        int mask;
        QueryTriggerInteraction triggers;
        const char* hit;  // nullptr: nothing
        float y;
    };
    const int all = Physics::AllLayers;
    using Q = QueryTriggerInteraction;
    const int terrain = LayerMask::GetMask("Kesh-Terrain");
    const int either = LayerMask::GetMask("Kesh-Terrain", "Kesh-Barrier");
    const int nobody = LayerMask::GetMask("Kesh-Hero");
    // clang-format off
    const Case cases[] = {
        {"all layers, triggers included",   top,          INFINITY, all,     Q::UseGlobal, "Coin",    6},
        {"triggers ignored",                top,          INFINITY, all,     Q::Ignore,    "Barrier", 3},
        {"terrain only",                    top,          INFINITY, terrain, Q::Collide,   "Terrain", 0},
        {"terrain or barrier",              top,          INFINITY, either,  Q::Collide,   "Barrier", 3},
        {"a layer nobody is on",            top,          INFINITY, nobody,  Q::Collide,   nullptr,   0},
        {"too short to reach",              top,          6.5f,     all,     Q::Ignore,    nullptr,   0},
        {"just long enough",                top,          7.0f,     all,     Q::Ignore,    "Barrier", 3},
        {"from inside a box it is not hit", {0, 2.5f, 0}, INFINITY, all,     Q::Ignore,    "Terrain", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool found = Physics::Raycast(c.origin, down, hit, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(found, c.hit != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject()->name(), c.hit);
        ExpectNear(hit.point, {0, c.y, 0});
        EXPECT_NEAR(hit.distance, c.origin.y - c.y, 1e-4f);
        ExpectNear(hit.normal, {0, 1, 0});
    }

    // The next ray names no trigger mode and so follows this setting: with it off, the coin is
    // passed over for the barrier.
    Physics::setQueriesHitTriggers(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(top, down, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Barrier");
    Physics::setQueriesHitTriggers(true);

    std::vector<std::string> names;
    // Compared unsorted, so the hits must come nearest first along the ray.
    for (const RaycastHit& h : Physics::RaycastAll(top, down))
        names.push_back(h.collider->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Coin", "Barrier", "Terrain"}));

    // Covers Y 2.5 to 5.5, which takes in the barrier's top at 3 and the coin's bottom at 5 but
    // not the terrain. Names are sorted so that the check doesn't depend on the order of the
    // results.
    auto sphere = [&](int mask, QueryTriggerInteraction q) {
        std::vector<std::string> found;
        for (Collider* c : Physics::OverlapSphere({0, 4, 0}, 1.5f, mask, q))
            found.push_back(c->gameObject()->name());
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(sphere(Physics::AllLayers, QueryTriggerInteraction::UseGlobal),
              (std::vector<std::string>{"Barrier", "Coin"}));
    EXPECT_EQ(sphere(LayerMask::GetMask("Kesh-Barrier"), QueryTriggerInteraction::UseGlobal),
              (std::vector<std::string>{"Barrier"}));
    EXPECT_EQ(sphere(Physics::AllLayers, QueryTriggerInteraction::Ignore),
              (std::vector<std::string>{"Barrier"}));
}

TEST_F(PhysicsTest, RaysAlongTheTrackFindTheNearestBoxEitherWay) {
    // Boxes strung out along Z, as obstacles on the track; the ray must not
    // stop at the first box in sorted order but at the nearest along the ray.
    for (int i = 0; i < 40; ++i)
        Box("B" + std::to_string(i), {0, 1, i * 5.0f}, {1, 1, float(1 + i % 3)});
    // Spans Z -100 to 200, so it starts before all the others in Z. At X = 3 it is clear of the
    // rays at X = 0.
    Box("Long", {3, 1, 50}, {1, 1, 300});
    Steps(1);
    RaycastHit hit;
    // B10 is 2 long and ends at Z = 51, right where this ray starts. Going forward it must be left
    // out in favour of B11, which begins at 53.5; going back it is the nearest.
    ASSERT_TRUE(Physics::Raycast({0, 1, 51}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "B11");
    ASSERT_TRUE(Physics::Raycast({0, 1, 51}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "B10");
    ASSERT_TRUE(Physics::Raycast({3, 1, -200}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Long");
    EXPECT_NEAR(hit.distance, 100, 1e-3f);
    // Slightly tilted, so Y changes on the way: after 104.5 units to B39's face at 195.5 the ray
    // has dropped about 0.1 and is still within the box's height.
    ASSERT_TRUE(Physics::Raycast({0, 1, 300}, {0, -0.001f, -1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "B39");
}

TEST_F(PhysicsTest, IgnoredLayerPairsNeitherTouchNorPush) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, kTerrain);
    Box("Barrier", {0, 2, 0}, {4, 1, 4}, kBarrier);
    Hero({0, 6, 0});
    Physics::IgnoreLayerCollision(kHero, kBarrier);
    // Asked with the layers swapped, since the pair must be ignored whichever comes first.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kBarrier, kHero));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kHero, kTerrain));
    ASSERT_TRUE(StepUntil([&] { return heroLog->Count("enter", "Ground") > 0; }));
    EXPECT_EQ(heroLog->Count("enter", "Barrier"), 0);

    // Colliding again: the hero, now inside the barrier, is pushed out the short way.
    Physics::IgnoreLayerCollision(kHero, kBarrier, false);
    // The barrier spans Y 1.5 to 2.5. Raising the feet from 1.6 to 2.5 takes 0.9, while a volume
    // one unit tall would need 1.1 to leave downwards, so up is the short way.
    hero->transform().SetPosition({0, 1.6f, 0});
    Steps(2);
    EXPECT_EQ(heroLog->Count("enter", "Barrier"), 1);
    EXPECT_NEAR(hero->transform().position().y, 2.5f, 1e-4f);
}

TEST_F(PhysicsTest, BoundsFollowTheTransformIncludingQuarterTurns) {
    GameObject* segment = world.CreateObject("Segment");
    segment->transform().SetPosition({0, 0, 100});
    segment->transform().SetLocalScale({2, 1, 1});
    GameObject* train = world.CreateObject("Train", &segment->transform());
    train->transform().SetLocalPosition({1, 0, 0});
    train->transform().SetLocalEulerAngles({0, 90, 0});
    auto* box = train->AddComponent<BoxCollider>();
    // The turn carries the centre's Z of 2 over to X, where the parent's scale makes it 4. The
    // train's own X of 1 is doubled to 2, giving 6, and with a length of 20 the box runs from X -4
    // to 16.
    box->center = {0, 1, 2};
    box->size = {2, 2, 10};
    // Turned a quarter about Y, the long side lies along X, then doubled by the parent.
    Bounds b = box->bounds();
    ExpectNear(b.center, {2 + 4, 1, 100}, 1e-4f);
    ExpectNear(b.size(), {20, 2, 2}, 1e-4f);
    EXPECT_TRUE(b.Contains({14, 1.5f, 100.5f}));
    EXPECT_FALSE(b.Contains({17, 1.5f, 100.5f}));
    // An unturned sibling: the step's own fast path must agree with bounds().
    GameObject* plain = world.CreateObject("Plain", &segment->transform());
    // The parent's scale doubles X alone: the centre lands at -4 and the width of 1 becomes 2,
    // hence -5 to -3, while Z stays 103 plus or minus 0.5.
    plain->transform().SetLocalPosition({-2, 0, 3});
    auto* plainBox = plain->AddComponent<BoxCollider>();
    plainBox->center = {0, 1, 0};
    plainBox->size = {1, 2, 1};
    ExpectNear(plainBox->bounds().min(), {-5, 0, 102.5f}, 1e-4f);
    ExpectNear(plainBox->bounds().max(), {-3, 2, 103.5f}, 1e-4f);

    // Queries see them where the last step (or a sync) found them.
    segment->transform().Translate({0, 0, -100});
    EXPECT_FALSE(Physics::Raycast({6, 10, 0}, {0, -1, 0}));
    // No step is run in this test, so the sync by itself must make the same ray hit.
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::Raycast({6, 10, 0}, {0, -1, 0}));
    RaycastHit hit;
    // After the move the plain box covers X -5 to -3 and Z 2.5 to 3.5. This ray falls 0.1 inside
    // two of its edges, and the two below fall 0.1 outside one edge each.
    ASSERT_TRUE(Physics::Raycast({-4.9f, 10, 3.4f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, plainBox);
    EXPECT_NEAR(hit.point.y, 2, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({-5.1f, 10, 3}, {0, -1, 0}));
    EXPECT_FALSE(Physics::Raycast({-4, 10, 3.6f}, {0, -1, 0}));
}
