/*
 * Checks particle emission, expiry, playback state, motion and shapes by stepping small worlds by
 * hand and comparing counts and values with ones worked out from the settings. Time passes only
 * through the steps a test makes, so frame counts stand for seconds. Tests that need a fresh seed,
 * frame rate or emitter build their own World and leave the fixture's alone.
 */
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"

using namespace qv;

// One emitter whose own rate is off and whose particles live a second, so a test sees just the
// bursts, rate or Emit calls it asks for.
class ParticleTest : public ::testing::Test {
protected:
    // Must stay first: members are initialised in order, and `go` and `ps` are made from it.
    World world;
    GameObject* go = world.CreateObject("Sparks");
    ParticleSystem* ps = go->AddComponent<ParticleSystem>();
    void SetUp() override {
        ps->rateOverTime = 0;
        ps->startLifetime = 1;
    }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
};

TEST_F(ParticleTest, BurstEmitsItsCountOnceAndParticlesExpire) {
    ps->looping = false;
    ps->duration = 0.5f;
    ps->bursts = {{0, 30}, {0.2f, 5, -1, 2, 0.1f}};
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 30);
    Frames(30);  // 0.5 s: the second burst has fired twice
    // 30 from the first burst and 2 x 5 from the second. The cycle of 0.5 s is over by now, so
    // emission has ended while the particles live on.
    EXPECT_EQ(ps->particleCount(), 40);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // until the last particle dies
    Frames(31);                    // past the first burst's lifetime
    // 62 frames are about 1.03 s: the 30 born at the start are gone, the ten born from 0.2 s on
    // are not.
    EXPECT_EQ(ps->particleCount(), 10);
    Frames(30);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

// The rate comes to 0.4, 0.8 or 6 particles a frame, so fractions have to carry over from frame to
// frame to reach 24. The lifetime of 10 s keeps any from expiring during the count.
TEST_F(ParticleTest, RateEmitsItsCountPerSecondAtAnyFrameRate) {
    for (float dt : {1.0f / 60, 1.0f / 30, 0.25f}) {
        World w;
        ParticleSystem* p = w.CreateObject("Trail")->AddComponent<ParticleSystem>();
        p->rateOverTime = 24;
        p->startLifetime = 10;
        // Rounded because the division may land just under a whole number, and the cast alone
        // would then lose a frame.
        int frames = static_cast<int>(std::round(1.0f / dt));
        for (int i = 0; i < frames; ++i) w.Step(dt);
        EXPECT_EQ(p->particleCount(), 24) << "dt " << dt;
    }
}

TEST_F(ParticleTest, MaxParticlesCapsEmission) {
    ps->maxParticles = 8;
    ps->Emit(20);
    // No frame runs in between: Emit acts at once, and the 12 past the cap are not added.
    EXPECT_EQ(ps->particleCount(), 8);
}

TEST_F(ParticleTest, SeededWorldsReplayTheSameParticles) {
    auto run = [](uint64_t seed) {
        World w;
        w.looksRng().Seed(seed);  // particles draw from the generator for looks
        ParticleSystem* p = w.CreateObject("Fx")->AddComponent<ParticleSystem>();
        p->shape.type = ParticleShapeType::Sphere;
        // Ranges instead of fixed values, so that speed, size and colour depend on the generator
        // as well.
        p->startSpeed = {1, 5};
        p->startSize = {0.1f, 0.4f};
        p->startColor = {Color::red(), Color::yellow()};
        p->bursts = {{0, 5}};
        p->rateOverTime = 20;
        p->gravityModifier = 1;
        for (int i = 0; i < 20; ++i) w.Step(1.0f / 60);
        std::vector<float> out;
        for (const SimParticle& q : p->particles())
            out.insert(out.end(), {q.position.x, q.position.y, q.position.z, q.size, q.color.g});
        return out;
    };
    std::vector<float> a = run(42), b = run(42), c = run(43);
    // Two empty runs would also compare equal and prove nothing.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleTest, StopEndsEmissionAndKeepsOrClearsTheLiveOnes) {
    ps->rateOverTime = 60;
    Frames(30);
    int alive = ps->particleCount();
    EXPECT_GT(alive, 20);
    ps->Stop();
    // Stop ends playing at once, even with particles alive, unlike a cycle that runs out by
    // itself.
    EXPECT_FALSE(ps->isPlaying());
    Frames(40);  // the oldest have lived out their second
    // About 1.17 s in, those born in the first 0.17 s have expired and the later ones remain.
    EXPECT_LT(ps->particleCount(), alive);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Play();
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, PlayOnAwakeRestartsOnReactivation) {
    ps->looping = false;
    ps->duration = 0.1f;
    ps->bursts = {{0, 3}};
    Frames(30);
    // The cycle ended after 0.1 s, but its three particles are only half a second old.
    EXPECT_EQ(ps->particleCount(), 3);
    go->SetActive(false);
    // Deactivation clears the live particles, so the three counted after the next frame come from
    // a new burst.
    EXPECT_EQ(ps->particleCount(), 0);
    go->SetActive(true);
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 3);
    ps->playOnAwake = false;
    go->SetActive(false);
    go->SetActive(true);
    Frames(1);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, CopyOfARunningSystemStartsFresh) {
    ps->bursts = {{0, 4}};
    Frames(10);
    GameObject* copy = world.Instantiate(go);
    ParticleSystem* cp = copy->GetComponent<ParticleSystem>();
    // The copy takes over the settings but none of the live particles.
    EXPECT_EQ(cp->particleCount(), 0);
    Frames(1);
    EXPECT_EQ(cp->particleCount(), 4);  // its own burst, from the start of its own cycle
    EXPECT_EQ(ps->particleCount(), 4);
}

TEST_F(ParticleTest, SimulationSpaceDecidesWhetherParticlesFollowTheEmitter) {
    for (SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
        World w;
        GameObject* e = w.CreateObject("Emitter");
        ParticleSystem* p = e->AddComponent<ParticleSystem>();
        p->rateOverTime = 0;
        p->startSpeed = 0;
        p->shape.type = ParticleShapeType::Point;
        p->simulationSpace = space;
        p->Emit(1);
        e->transform().SetPosition({10, 0, 0});
        w.Step(0.1f);
        // Positions read here are in world space for both settings: the local particle has moved
        // along to 10, the world one stays at 0 where it was emitted.
        float x = p->particles().at(0).position.x;
        EXPECT_NEAR(x, space == SimulationSpace::Local ? 10 : 0, 1e-4f);
    }
}

TEST_F(ParticleTest, GravityColourAndSizeOverLifetime) {
    ps->startSpeed = 0;
    ps->shape.type = ParticleShapeType::Point;
    ps->gravityModifier = 1;
    ps->startLifetime = 2;
    ps->startColor = Color::white();
    ps->colorOverLifetime = true;
    ps->colorOverLifetimeEnd = Color::clear();
    ps->sizeOverLifetime = true;
    ps->sizeOverLifetimeEnd = 0;
    ps->Emit(1);
    // Ten steps of 0.1 s make one second, half the lifetime, so alpha and size stand halfway
    // between start and end, at 0.5.
    for (int i = 0; i < 10; ++i) ps->Simulate(0.1f);
    const SimParticle& p = ps->particles().at(0);
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
    // Free fall gives 4.905 in a second; the loose bound leaves room for the error of coarse
    // steps.
    EXPECT_LT(p.position.y, -4.0f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(p.size, 0.5f, 1e-4f);
}

TEST(ParticleShapeTest, ShapesKeepParticlesInsideTheirVolume) {
    // A fixed seed, so a failing sample comes up again on the next run.
    Rng rng(7);
    ParticleShapeModule s;
    s.radius = 2;
    s.angle = 30;
    s.boxSize = {1, 2, 3};
    for (ParticleShapeType type :
         {ParticleShapeType::Point, ParticleShapeType::Sphere, ParticleShapeType::Hemisphere,
          ParticleShapeType::Cone, ParticleShapeType::Box}) {
        s.type = type;
        for (int i = 0; i < 200; ++i) {
            Vector3 pos, dir;
            s.Sample(rng, pos, dir);
            // Every shape must give a unit direction, even Point, whose position has none to
            // offer.
            ASSERT_NEAR(dir.Magnitude(), 1, 1e-4f);
            switch (type) {
                case ParticleShapeType::Point:
                    ASSERT_EQ(pos, Vector3::zero());
                    break;
                case ParticleShapeType::Sphere:
                    ASSERT_LE(pos.Magnitude(), 2.0001f);
                    break;
                case ParticleShapeType::Hemisphere:
                    ASSERT_GE(pos.z, 0);
                    break;
                case ParticleShapeType::Cone:
                    ASSERT_EQ(pos.z, 0);
                    ASSERT_LE(std::hypot(pos.x, pos.y), 2.0001f);
                    // The angle is measured from the z axis to the cone's side, so at 30 degrees
                    // dir.z stays at or above about 0.866.
                    ASSERT_GE(dir.z, std::cos(30 * Mathf::Deg2Rad) - 1e-4f);
                    break;
                case ParticleShapeType::Box:
                    // boxSize holds full edge lengths, centred on the origin: 2 and 3 allow 1 and
                    // 1.5 to either side.
                    ASSERT_LE(std::fabs(pos.y), 1.0001f);
                    ASSERT_LE(std::fabs(pos.z), 1.5001f);
                    break;
            }
        }
    }
}
