#include "PhysicsFixture.h"

using namespace qv;
using namespace qv::test;

namespace {
// The hero wakes its body every frame; resting must survive that.
class Waker : public Component {
    QV_COMPONENT(Waker)
public:
    void Update() override {
        if (auto* rb = GetComponent<Rigidbody>(); rb && rb->IsSleeping()) rb->WakeUp();
    }
};
}  // namespace

TEST_F(PhysicsTest, FallingBodyComesToRestWithoutJitter) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 200}, 8);
    Hero({0, 5, 0});
    Steps(150);
    EXPECT_NEAR(hero->transform().position().y, 0.0f, 1e-4f);
    EXPECT_TRUE(body->IsSleeping());

    hero->AddComponent<Waker>();
    float lo = INFINITY, hi = -INFINITY;
    for (int i = 0; i < 200; ++i) {
        world.Step(0.02f);
        float y = hero->transform().position().y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
        EXPECT_LT(body->velocity.Magnitude(), 1e-3f);
    }
    EXPECT_LT(hi - lo, 1e-5f);
    EXPECT_EQ(heroLog->Count("enter", "Ground"), 1);
    EXPECT_EQ(heroLog->Count("exit", "Ground"), 0);
}

TEST_F(PhysicsTest, KinematicBodyIgnoresGravityAndForcesAndMakesNoSolidContacts) {
    Box("Block", {0, 0, 0}, {4, 4, 4}, 9);
    Box("Coin", {0, 8, 0}, {1, 1, 1}, 12, true);
    Hero({0, 5, 0});
    body->isKinematic = true;
    body->velocity = {0, -3, 0};
    body->AddForce({0, -50, 0}, ForceMode::VelocityChange);
    Steps(50);
    ExpectNear(hero->transform().position(), {0, 5, 0}, 1e-6f);
    ExpectNear(body->velocity, {0, -3, 0}, 1e-6f);

    // MovePosition arrives at the next step; into the block it is not pushed
    // back and no contact is made, but the trigger above does fire.
    body->MovePosition({0, 1, 0});
    Steps(1);
    ExpectNear(hero->transform().position(), {0, 1, 0}, 1e-6f);
    Steps(5);
    ExpectNear(hero->transform().position(), {0, 1, 0}, 1e-6f);
    EXPECT_EQ(heroLog->Count("enter", "Block"), 0);
    body->MovePosition({0, 7.5f, 0});
    Steps(2);
    EXPECT_EQ(heroLog->Count("trigger", "Coin"), 1);

    // Made dynamic again, it falls onto the block.
    body->isKinematic = false;
    body->velocity = {};
    ASSERT_TRUE(StepUntil([&] { return heroLog->Count("enter", "Block") > 0; }));
    Steps(30);
    EXPECT_NEAR(hero->transform().position().y, 2.0f, 1e-3f);
}

TEST_F(PhysicsTest, ForceModesScaleByMassOrNot) {
    Hero({0, 5, 0});
    body->mass = 5;
    body->useGravity = false;
    body->AddForce({0, -7, 0}, ForceMode::VelocityChange);  // the hero's press-down
    ExpectNear(body->velocity, {0, -7, 0}, 1e-6f);
    body->AddForce({0, 10, 0}, ForceMode::Impulse);
    ExpectNear(body->velocity, {0, -5, 0}, 1e-6f);
    body->velocity = {};
    body->AddForce({0, 50, 0}, ForceMode::Force);        // 10 m/s² for one step
    body->AddForce({0, 1, 0}, ForceMode::Acceleration);  // 1 m/s² for one step
    Steps(1);
    ExpectNear(body->velocity, {0, 11 * 0.02f, 0}, 1e-5f);
    Steps(5);
    ExpectNear(body->velocity, {0, 11 * 0.02f, 0}, 1e-5f);  // forces last one step only
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    ExpectNear(body->velocity, {}, 0);
    float y = hero->transform().position().y;
    Steps(5);
    EXPECT_EQ(hero->transform().position().y, y);
}

TEST_F(PhysicsTest, BodyInsideAColliderIsPushedOutTheShortWay) {
    struct Case {
        const char* name;
        Vector3 start, movedTo, velocity;
        Vector3 blockCenter, blockSize;
        Vector3 expected;
    };
    // clang-format off
    const Case cases[] = {
        // name                                         start           moved to             velocity    block centre  block size     expected
        {"teleported into the top of a block",          {-20, 10, 0},   {0.3f, 1.8f, 0.2f},  {},         {0, 0, 0},    {4, 4, 4},     {0.3f, 2.5f, 0.2f}},
        {"stepped sideways into a low wall, not lifted",{-1, 0.5f, 0},  {-0.2f, 0.5f, 0},    {2, 0, 0},  {1, 0.6f, 0}, {2, 1.2f, 10}, {-0.5f, 0.5f, 0}},
        {"pressed up into a ceiling",                   {0, 0.5f, 0},   {0, 1.7f, 0},        {0, 3, 0},  {0, 3, 0},    {6, 2, 6},     {0, 1.5f, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.AddSystem<PhysicsWorld>().gravity = {};
        GameObject* block = w.CreateObject("Block");
        block->transform().SetPosition(c.blockCenter);
        block->AddComponent<BoxCollider>()->size = c.blockSize;
        GameObject* b = w.CreateObject("Body");
        b->transform().SetPosition(c.start);
        auto* rb = b->AddComponent<Rigidbody>();
        b->AddComponent<BoxCollider>();
        w.Step(0.02f);
        b->transform().SetPosition(c.movedTo);  // the script's move, between steps
        rb->velocity = c.velocity;
        w.Step(0.02f);
        ExpectNear(b->transform().position(), c.expected, 1e-4f);
        EXPECT_FALSE(Overlapping(WorldBox(b->transform(), {}, {1, 1, 1}),
                                 WorldBox(block->transform(), {}, c.blockSize), 1e-4f));
        // Any velocity into the block is gone.
        EXPECT_LT(rb->velocity.SqrMagnitude(), 1e-9f);
    }
}

TEST_F(PhysicsTest, InterpolatedBodyIsDrawnBetweenItsLastTwoSteps) {
    Hero({0, 5, 0});
    body->interpolation = RigidbodyInterpolation::Interpolate;
    Steps(10);
    float previous = INFINITY;
    for (int i = 0; i < 12; ++i) {
        world.Step(0.005f);  // four frames per physics step
        float drawn = body->renderPosition().y;
        float now = hero->transform().position().y;
        EXPECT_GE(drawn, now - 1e-6f);
        EXPECT_LE(drawn, previous + 1e-6f);  // falls smoothly, never jumps back
        previous = drawn;
    }
    body->interpolation = RigidbodyInterpolation::None;
    EXPECT_EQ(body->renderPosition(), hero->transform().position());
}

TEST_F(PhysicsTest, StepOffsetLiftsTheBodyUpStairsButNotUpWalls) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 200}, 8);
    GameObject* ramp = world.CreateObject("Ramp");
    ramp->AddComponent<Slider>()->perStep = {0, 0, -0.3f};
    auto part = [&](const char* name, float z, float height, float length) {
        GameObject* go = world.CreateObject(name, &ramp->transform());
        go->transform().SetLocalPosition({0, height * 0.5f, z + length * 0.5f});
        go->AddComponent<BoxCollider>()->size = {3.9f, height, length};
    };
    part("Step0", 5, 0.7f, 1.75f);
    part("Step1", 6.75f, 1.4f, 1.75f);
    part("Step2", 8.5f, 2.1f, 1.75f);
    part("Wall", 10.25f, 3.2f, 2);  // 1.1 above the top step: too high to step onto
    Hero({0, 0, 0});
    body->stepOffset = 0.75f;

    ASSERT_TRUE(StepUntil([&] { return heroLog->Count("enter", "Wall") > 0; }));
    EXPECT_NEAR(hero->transform().position().y, 2.1f, 0.01f);
    EXPECT_GT(hero->transform().position().z, -0.31f);  // at most one step of push so far
    // Each step was met as a landing, on the hero's bottom face.
    for (const char* step : {"Step0", "Step1", "Step2"}) {
        SCOPED_TRACE(step);
        const Heard* h = heroLog->First("enter", step);
        ASSERT_NE(h, nullptr);
        EXPECT_NEAR(h->local.y, -0.5f, 1e-3f);
        ExpectNear(h->normal, {0, 1, 0});
    }
    Steps(10);
    EXPECT_LT(hero->transform().position().z, -2.5f);  // shoved back by the wall
    EXPECT_NEAR(hero->transform().position().y, 2.1f, 0.01f);
}
