// The small decorative components: light cycles, the debug read-out's line
// limit, the speed lines' aim, and the blob shadow.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/effects/ChangeLightFence.h"
#include "game/effects/DebugController.h"
#include "game/effects/DestroyParticle.h"
#include "game/effects/RotateParticleSpeed.h"
#include "game/effects/ShadowFixed.h"
#include "game/state/Modules.h"

namespace qv {
namespace {

// Joins the numbers 1 to n with newlines, the separator going in front of each number but the
// first, so the text has no newline at its end: Lines(3) is "1\n2\n3". The limit test depends on
// that, as a final newline would count as one more line.
std::string Lines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += (i > 1 ? "\n" : "") + std::to_string(i);
    return s;
}

TEST(DebugControllerTest, KeepsTheLastThirtyLines) {
    EXPECT_EQ(DebugController::LastLines(Lines(30)), Lines(30));
    EXPECT_EQ(DebugController::LastLines(""), "");
    const std::string kept = DebugController::LastLines(Lines(31));
    // One line over the limit costs exactly the oldest one: the text now starts at 2 and still
    // ends with 31.
    EXPECT_EQ(kept.substr(0, 2), "2\n");
    EXPECT_EQ(kept.substr(kept.size() - 3), "\n31");
    // A newline at the end opens an empty 31st line, so "1" is dropped although only thirty
    // numbers are there. substr(4) cuts "1\n2\n" and the literal puts "2\n" back, leaving 2 to 30
    // and the final newline.
    EXPECT_EQ(DebugController::LastLines(Lines(30) + "\n"), "2\n" + Lines(30).substr(4) + "\n");
}

TEST(DestroyParticleTest, GoesWhenItsParticlesHaveRunOutOrStaysWithANegativeTime) {
    Modules::InitDefaults();
    World world;
    // The particles last 0.5 s; the effect goes that long plus timeMore after it is made.
    struct Case {
        // Added to the 0.5 s of the particles: 0.3 makes 0.8 s, gone by the 1 s check, and 0.7
        // makes 1.2 s, still there. With -1 the effect is not removed at all.
        float timeMore;
        bool goneAt1s;
    } cases[] = {{0.3f, true}, {0.7f, false}, {-1, false}};
    for (const Case& c : cases) {
        GameObject* fx = world.CreateObject("Effect");
        // Kept inactive until duration and timeMore are set, so the effect starts up with this
        // case's numbers and not with the defaults.
        fx->SetActive(false);
        fx->AddComponent<ParticleSystem>()->duration = 0.5f;
        fx->AddComponent<DestroyParticle>()->timeMore = c.timeMore;
        fx->SetActive(true);
        // The Ref turns false once the object is destroyed; the raw pointer fx could not tell and
        // must not be used after the steps.
        Ref<GameObject> ref(fx);
        for (int i = 0; i < 50; ++i) world.Step(0.02f);
        EXPECT_EQ(!ref, c.goneAt1s) << c.timeMore;
        // An effect that outlived the check is removed by hand, since all the cases share one
        // world.
        if (ref) world.Destroy(ref.get());
        world.Step(0.02f);
    }
}

// What counts is how many whole screen heights fit across the width. 480 by 800 holds none and
// gives -135; 800 by 800 holds one and already reaches the limit of -110, which the wider screens
// do not pass.
TEST(RotateParticleSpeedTest, AimsByWholeScreensAcrossAndClamps) {
    RotateParticleSpeed aim;
    struct Case {
        int w, h;
        float angle;
    } cases[] = {{480, 800, -135}, {800, 800, -110}, {1280, 720, -110}, {2000, 800, -110}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(aim.AngleFor(c.w, c.h), c.angle) << c.w;
    // A smaller numChange shows the slope that the limit hides above: 900 by 800 holds one whole
    // height and gives about -116.67, between the -125 of the narrow screen and -110.
    aim.numChange = 5;
    EXPECT_FLOAT_EQ(aim.AngleFor(480, 800), -125);
    EXPECT_NEAR(aim.AngleFor(900, 800), -125 + 5 * 5.0f / 3.0f, 1e-4f);
}

class LightFenceTest : public ::testing::Test {
protected:
    LightFenceTest() {
        Modules::InitDefaults();
        lamp = world.CreateObject("Lamp");
        lamp->AddComponent<MeshRenderer>();
        lamp->SetActive(false);  // set up before it wakes and schedules its first change
        fence = lamp->AddComponent<ChangeLightFence>();
        fence->lightRed = red;
        fence->lightGreen = green;
    }
    // Materials are told apart by address, because the three are built alike and have no content
    // to compare.
    const Material* Shown() const {
        return lamp->GetComponent<MeshRenderer>()->sharedMaterial().get();
    }

    World world;
    GameObject* lamp = nullptr;
    ChangeLightFence* fence = nullptr;
    // Default member initializers run before the constructor's body, so red and green already
    // exist when the body hands them to the fence. Yellow is left for a test to assign.
    std::shared_ptr<Material> red = std::make_shared<Material>(),
                              green = std::make_shared<Material>(),
                              yellow = std::make_shared<Material>();
};

TEST_F(LightFenceTest, WithoutYellowRedAndGreenAlternate) {
    lamp->SetActive(true);
    world.Step(0.02f);
    for (int i = 0; i < 3; ++i) {
        // Changes the light by hand instead of waiting for the timer. The first change goes to
        // green, and three rounds show that the pair keeps repeating.
        fence->UpdateNewLight();
        EXPECT_EQ(Shown(), green.get());
        fence->UpdateNewLight();
        EXPECT_EQ(Shown(), red.get());
    }
}

TEST_F(LightFenceTest, WithYellowGreenYellowRedOnTheirOwnTimer) {
    fence->lightYellow = yellow;
    fence->timeChange = {1, 1};
    lamp->SetActive(true);
    world.Step(0.02f);
    const Material* seen[3];
    for (const Material*& s : seen) {
        // 52 steps are 1.04 s, a little over the one second between changes, so each pass sees one
        // change. The samples fall at about 1.06, 2.10 and 3.14 s, well clear of the next change
        // each time.
        for (int i = 0; i < 52; ++i) world.Step(0.02f);
        s = Shown();
    }
    EXPECT_EQ(seen[0], green.get());
    EXPECT_EQ(seen[1], yellow.get());
    EXPECT_EQ(seen[2], red.get());
}

TEST(ShadowFixedTest, FollowsTheGroundHidesOverNothingAndHoldsDuringTheBonusSwitch) {
    Modules::InitDefaults();
    World world;
    world.AddSystem<PhysicsWorld>();
    GameObject* page = world.CreateObject("ContainMainGame");
    Modules::containMainGame = page;
    GameObject* floor = world.CreateObject("Floor");
    // The box is 1 high and centred at -0.5, which puts its top at y = 0; it reaches 5 to each
    // side, so x = 20 is off it.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {10, 1, 10};
    GameObject* disc = world.CreateTemplate("Disc");
    GameObject* hero = world.CreateObject("Hero");
    hero->transform().SetPosition({0, 3, 0});
    auto* shadow = hero->AddComponent<ShadowFixed>();
    shadow->fakeShadow = disc;
    shadow->pointRaycast = hero;
    // Sets every layer bit, so the floor is found whatever layer it is on.
    shadow->colliderAllow = ~0;

    world.Step(0.02f);
    ASSERT_TRUE(shadow->shadowShow);
    // The disc lies 0.1 above the floor's top, not at the hero's height of 3.
    EXPECT_NEAR(shadow->shadowShow->transform().position().y, 0.1f, 1e-4f);
    EXPECT_EQ(shadow->shadowShow->transform().parent(), &page->transform());

    hero->transform().SetPosition({20, 3, 0});  // over nothing
    world.Step(0.02f);
    EXPECT_FALSE(shadow->shadowShow->activeSelf());

    // The hero is back over the floor, where the shadow would normally show again. During
    // bonusEffect it is left as it was, which here means hidden.
    Modules::statusGame = StatusGame::bonusEffect;
    hero->transform().SetPosition({0, 3, 0});
    world.Step(0.02f);
    EXPECT_FALSE(shadow->shadowShow->activeSelf());

    shadow->RemoveShadow();
    world.Step(0.02f);
    EXPECT_FALSE(shadow->shadowShow);
    // Modules is global, so the bonusEffect status set above would otherwise carry over into the
    // next test.
    Modules::InitDefaults();
}

}  // namespace
}  // namespace qv
