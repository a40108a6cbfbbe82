// The scene effects where the scenes put them: the flight's speed lines held
// at the screen's yaw, and the mystery box's burst that clears itself.
#include <gtest/gtest.h>

#include <cmath>

#include "content/pickups/SpeedLines.h"
#include "content/ui/MysteryBoxModels.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/ui/Input.h"
#include "game/state/Modules.h"

namespace qv {
namespace {

// The position is an offset from the camera along the world's axes, not turned into the camera's
// own view, so x is sideways and z is along the track.
struct Stream {
    Vector3 at, heading;  // world, from the camera
};

// MultiplyPoint takes in the translation and gives the place of the node's origin; MultiplyVector
// leaves it out and turns the local forward axis. Normalizing removes any scale, so the x of the
// heading can be compared with a sine.
Stream StreamOf(const Transform* lines, const Vector3& camera) {
    const Matrix4x4 m = lines->localToWorldMatrix();
    return {m.MultiplyPoint({0, 0, 0}) - camera, m.MultiplyVector({0, 0, 1}).Normalized()};
}

TEST(SpeedLinesTest, StreamsRunBackPastBothEdgesAndSplayOnWiderScreens) {
    Modules::InitDefaults();
    struct Case {
        int width, height;
        // At 480 by 800 the streams run straight back. At 1280 by 720 they splay by 25 degrees,
        // and sin 25 is about 0.42.
        float sideways;  // outward share of each stream's heading
    } cases[] = {{480, 800, 0}, {1280, 720, std::sin(25 * Mathf::Deg2Rad)}};
    for (const Case& c : cases) {
        World world;
        // The size is set before the lines are built and stepped, because their aim depends on it.
        world.AddSystem<Input>().SetScreenSize(c.width, c.height);
        GameObject* camera = world.CreateObject("MainCamera");
        camera->transform().SetPosition({0, 6.2f, -10.5f});
        camera->transform().SetEulerAngles({16, 0, 0});
        ParticleSystem* root = BuildSpeedLines(world, &camera->transform());
        // One step lets the aiming components turn their nodes before the headings are measured.
        world.Step(1.0f / 60);

        const Vector3 eye = camera->transform().position();
        const Stream left = StreamOf(root->transform().Find("AimLeft/Lines"), eye);
        const Stream right = StreamOf(root->transform().Find("Mirror/AimRight/Lines"), eye);
        // Outward is negative x for the left stream and positive x for the right one, hence the
        // opposite signs.
        EXPECT_NEAR(left.heading.x, -c.sideways, 1e-3f) << c.width;
        EXPECT_NEAR(right.heading.x, c.sideways, 1e-3f) << c.width;
        // Even splayed by 25 degrees a stream keeps a backward share of cos 25, about 0.906, so
        // -0.9 holds for both screens.
        EXPECT_LT(left.heading.z, -0.9f);
        EXPECT_NEAR(left.at.x, -right.at.x, 1e-3f);
        EXPECT_LT(left.at.x, -4);
        EXPECT_GT(left.at.z, 20);

        // Playing them, no streak ever crosses the middle of the view.
        std::vector<ParticleSystem*> systems;
        root->gameObject()->GetComponentsInChildren(systems, true);
        for (ParticleSystem* s : systems) s->Play();
        int seen = 0;
        for (int i = 0; i < 40; ++i) {
            world.Step(1.0f / 60);
            for (ParticleSystem* s : systems)
                for (const SimParticle& p : s->particles()) {
                    ++seen;
                    // Measured from the camera's x, so a streak that crossed over from either side
                    // would come within 3 of it and fail.
                    EXPECT_GT(std::fabs(p.position.x - eye.x), 3) << c.width;
                }
        }
        // Guards the check inside the loop, which would pass without testing anything if no
        // particles came out.
        EXPECT_GT(seen, 100);
        EXPECT_TRUE(root->isPlaying());
    }
}

TEST(MysteryBoxBurstTest, SparklesAndGoesOnceItsLongestStarHasFallen) {
    Modules::InitDefaults();
    World world;
    GameObject* burst = boxmodels::BuildBurst(world);
    // The burst is a template, so a copy is what plays and clears itself away. The last check
    // makes sure that only the copy went.
    GameObject* copy = world.Instantiate(burst, Vector3::zero(), Quaternion::identity());
    copy->SetActive(true);
    Ref<GameObject> shown(copy);
    world.Step(0.02f);
    ASSERT_TRUE(copy->GetComponent<ParticleSystem>());
    EXPECT_GT(copy->GetComponent<ParticleSystem>()->particleCount(), 0);
    for (int i = 0; i < 90; ++i) world.Step(0.02f);  // 1.82 s
    EXPECT_TRUE(shown);
    // 15 more steps bring the total to 106, or 2.12 s, so the copy has to go between 1.82 s and
    // then.
    for (int i = 0; i < 15; ++i) world.Step(0.02f);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(Ref<GameObject>(burst)) << "the template stays for the next box";
}

}  // namespace
}  // namespace qv
