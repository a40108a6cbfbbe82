#include "PhysicsFixture.h"

using namespace qv;
using namespace qv::test;

namespace {
struct SideCase {
    const char* name;
    Vector3 heroFeet;
    Vector3 heroPerStep;  // scripted move of the hero every step (a lane change)
    Vector3 boxCenter, boxSize;
    Vector3 boxPerStep;  // motion of the obstacle every step (the track)
    Vector3 localPoint;  // where the hero feels it, in myCollider's space
    Vector3 normal;      // as the hero sees it
};
}  // namespace

// What the hero's side classification reads: the contact point in the local
// space of its hit volume, for each way of meeting an obstacle.
TEST_F(PhysicsTest, ContactPointLiesOnTheTouchedFaceOfTheHero) {
    // clang-format off
    const SideCase cases[] = {
        // name                                   hero feet    hero move    box centre     box size     box move        local point      normal
        {"top: landing on a roof",                {0, 5, 0},   {},          {0, 1, 0},     {3, 2, 10},  {},             {0, -0.5f, 0},   {0, 1, 0}},
        {"top: a fast drop onto the very edge",   {0, 2.1f, 0},{0, -0.4f, 0},{1.95f, 1, 0},{3, 2, 10},  {},             {0.475f,-0.5f,0},{0, 1, 0}},
        {"front: a train comes at the hero",      {0, 0, 0},   {},          {0, 2, 10},    {3, 4, 10},  {0, 0, -0.3f},  {0, 0, 0.5f},    {0, 0, -1}},
        {"front: a fast train, deeper in than the hero is beside it",
                                                  {1.2f, 0, 0},{},          {0, 2, 10.4f}, {3, 4, 10},  {0, 0, -1.2f},  {-0.1f, 0, 0.5f},{0, 0, -1}},
        {"side: a lane change into a wall",       {0, 0, 0},   {0.1f, 0, 0},{2, 2, 0},     {2, 4, 10},  {},             {0.5f, 0, 0},    {-1, 0, 0}},
        {"behind: something reaches its back",    {0, 0, 0},   {},          {0, 2, -10},   {3, 4, 10},  {0, 0, 0.3f},   {0, 0, -0.5f},   {0, 0, 1}},
    };
    // clang-format on
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.AddSystem<PhysicsWorld>();
        GameObject* ground = w.CreateObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->size = {20, 1, 200};
        GameObject* obstacle = w.CreateObject("Obstacle");
        obstacle->transform().SetPosition(c.boxCenter);
        obstacle->AddComponent<BoxCollider>()->size = c.boxSize;
        obstacle->AddComponent<Slider>()->perStep = c.boxPerStep;
        auto* obstacleLog = obstacle->AddComponent<Recorder>();
        GameObject* h = w.CreateObject("Hero");
        h->transform().SetPosition(c.heroFeet);
        h->AddComponent<Rigidbody>();
        h->AddComponent<Slider>()->perStep = c.heroPerStep;
        auto* log = h->AddComponent<Recorder>();
        GameObject* volume = w.CreateObject("myCollider", &h->transform());
        volume->transform().SetLocalPosition({0, 0.5f, 0});
        volume->AddComponent<BoxCollider>();

        for (int i = 0; i < 400 && !log->First("enter", "Obstacle"); ++i) w.Step(0.02f);
        const Heard* hit = log->First("enter", "Obstacle");
        ASSERT_NE(hit, nullptr);
        ExpectNear(hit->local, c.localPoint, 2e-3f);
        ExpectNear(hit->normal, c.normal);
        // The obstacle hears the same point with the normal turned round.
        const Heard* mirror = obstacleLog->First("enter", "myCollider");
        ASSERT_NE(mirror, nullptr);
        ExpectNear(mirror->point, hit->point);
        ExpectNear(mirror->normal, -c.normal);
    }
}

TEST_F(PhysicsTest, WalkingOffARoofEndsTheContactAndTheHeroFalls) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 200}, 8);
    GameObject* roof = Box("Roof", {0, 1, 0}, {3, 2, 6}, 9);
    roof->AddComponent<Slider>()->perStep = {0, 0, -0.25f};
    Hero({0, 2, 0});

    ASSERT_TRUE(StepUntil([&] { return heroLog->Count("exit", "Roof") > 0; }));
    EXPECT_EQ(heroLog->Count("enter", "Roof"), 1);
    EXPECT_EQ(heroLog->Count("exit", "Roof"), 1);
    // It ended as the roof's back passed the hero's front, not before.
    EXPECT_LT(roof->GetComponent<BoxCollider>()->bounds().max().z, -0.5f);
    EXPECT_GT(roof->GetComponent<BoxCollider>()->bounds().max().z, -0.5f - 0.25f - 0.02f);
    EXPECT_GT(hero->transform().position().y, 1.9f);

    ASSERT_TRUE(StepUntil([&] { return heroLog->Count("enter", "Ground") > 0; }));
    Steps(20);
    EXPECT_NEAR(hero->transform().position().y, 0.0f, 1e-3f);
    EXPECT_EQ(heroLog->Count("exit", "Roof"), 1);
    EXPECT_EQ(heroLog->Count("exit", "Ground"), 0);
}

TEST_F(PhysicsTest, TriggerEntersOncePerPassAndReachesEverySide) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 200}, 8);
    GameObject* coin = Box("Coin", {0, 0.5f, 5}, {1, 1, 1}, 12, true);
    coin->AddComponent<Slider>()->perStep = {0, 0, -0.25f};
    auto* coinLog = coin->AddComponent<Recorder>();
    Hero({0, 0, 0});
    auto* volumeLog = hitVolume->AddComponent<Recorder>();

    for (int pass = 1; pass <= 2; ++pass) {
        coin->transform().SetPosition({0, 0.5f, 5});
        Steps(60);  // 15 units: through the hero and well past it
        EXPECT_EQ(heroLog->Count("trigger", "Coin"), pass);
        EXPECT_EQ(heroLog->Count("untrigger", "Coin"), pass);
        EXPECT_EQ(volumeLog->Count("trigger", "Coin"), pass);
        EXPECT_EQ(coinLog->Count("trigger", "myCollider"), pass);
        EXPECT_EQ(coinLog->Count("untrigger", "myCollider"), pass);
    }
    // A trigger neither pushes nor makes contacts; static against static is silent.
    EXPECT_NEAR(hero->transform().position().z, 0.0f, 1e-6f);
    EXPECT_EQ(heroLog->Count("enter", "Coin"), 0);
    EXPECT_EQ(coinLog->Count("trigger", "Ground"), 0);
}

TEST_F(PhysicsTest, DestroyingOrSwitchingOffInACallbackIsSafe) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 200}, 8);
    GameObject* coinA = Box("CoinA", {0, 0.5f, 3}, {1, 1, 1}, 12, true);
    GameObject* coinB = Box("CoinB", {0, 0.5f, 3}, {1, 1, 1}, 12, true);
    for (GameObject* c : {coinA, coinB}) c->AddComponent<Slider>()->perStep = {0, 0, -0.25f};
    // One coin is collected by the hero, the other removes itself.
    int coinBHeard = 0;
    coinB->AddComponent<Recorder>()->onTrigger = [&](Collider&) {
        ++coinBHeard;
        Destroy(coinB);
    };
    GameObject* wall = Box("Wall", {0, 2, 12}, {3, 4, 2}, 9);
    wall->AddComponent<Slider>()->perStep = {0, 0, -0.25f};
    auto* wallLog = wall->AddComponent<Recorder>();
    Hero({0, 0, 0});
    heroLog->onTrigger = [&](Collider& other) {
        if (other.gameObject()->name() == "CoinA") Destroy(other.gameObject());
    };
    // Crashing into the wall switches the wall off and destroys the hero itself.
    heroLog->onEnter = [&](const Collision& c) {
        if (c.gameObject->name() != "Wall") return;
        c.gameObject->SetActive(false);
        Destroy(hero);
    };
    Ref<GameObject> heroRef = hero, coinARef = coinA, coinBRef = coinB;
    size_t before = physics.colliderCount();

    Steps(30);
    EXPECT_FALSE(coinARef);
    EXPECT_FALSE(coinBRef);
    EXPECT_EQ(physics.colliderCount(), before - 2);
    ASSERT_TRUE(StepUntil([&] { return !heroRef; }));
    Steps(5);
    EXPECT_EQ(physics.bodyCount(), 0u);
    EXPECT_EQ(physics.touchingCount(), 0u);
    // The wall left the world inside the hero's callback: its own call was dropped.
    EXPECT_EQ(wallLog->Count("enter", "myCollider"), 0);
    EXPECT_EQ(coinBHeard, 1);
    wall->SetActive(true);
    Steps(5);
    EXPECT_EQ(physics.colliderCount(), 2u);  // ground and wall
}

TEST_F(PhysicsTest, SceneLoadedFromACallbackEndsTheRemainingCalls) {
    World::RegisterScene("PhysicsEmptyScene", [](World&) {});
    Box("Ground", {0, -0.5f, 0}, {20, 1, 200}, 8);
    GameObject* coin = Box("Coin", {0, 0.5f, 0}, {1, 1, 1}, 12, true);
    int coinHeard = 0;
    coin->AddComponent<Recorder>()->onTrigger = [&](Collider&) { ++coinHeard; };
    Hero({0, 0, 0});
    // The hero hears the coin first and unloads everything, the coin included.
    heroLog->onTrigger = [&](Collider&) { world.LoadScene("PhysicsEmptyScene"); };
    Steps(3);
    EXPECT_EQ(coinHeard, 0);
    EXPECT_EQ(physics.colliderCount(), 0u);
    EXPECT_EQ(physics.bodyCount(), 0u);
}
