// The balloon flight from the pickup to the landing in another scene, and the
// height fog that goes with it.
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "game/effects/ChangeHeightFog.h"
#include "game/hero/CameraController.h"
#include "game/pickups/PickupFixture.h"
#include "game/track/TerrainController.h"

namespace qv::test {
namespace {

class Balloon : public PickupTest {
protected:
    Balloon() {
        GameObject* cam = world.CreateObject("MainCamera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 7.5f, -10});
        cam->AddComponent<Camera>();
        camera = cam->AddComponent<CameraController>();
        track = cam->AddComponent<TerrainController>();
        // With two scenes listed, the flight has another one to land in; the first test expects
        // index 1 once the hero is aloft.
        track->listIndexScenesNormal = {0, 1};
        fog = cam->AddComponent<ChangeHeightFog>();
        // Off from the start, so finding it enabled after take-off shows that the flight switched
        // it on.
        fog->SetEnabled(false);
        fog->matBGFakeCity = std::make_shared<Material>(ShaderKind::Unlit, Color::white());
        // These are the clear-weather distances from which every fog figure below is worked out.
        RenderSettings::fog().start = 70;
        RenderSettings::fog().end = 130;
        // The fog fades by height / 50, so 40 gives the factor 0.8 behind the figures in the first
        // test.
        hero->balloonHeight = 40;
        hero->timeFlying = 0.5f;
    }
    CameraController* camera = nullptr;
    TerrainController* track = nullptr;
    ChangeHeightFog* fog = nullptr;
};

TEST_F(Balloon, ABalloonTakenDuringAJetpackRideLandsTheRunInAnotherScene) {
    hero->RunFunctionItem(TypeItems::jetpack, 0, false);
    Frames(30);
    // Read during the jetpack ride, because the lift raises whatever offset the camera has at the
    // touch, which need not be originDeltaPoint.
    const Vector3 deltaBefore = camera->deltaPoint;
    ItemInformation* item = Item(TypeItems::balloon, Position() + Vector3{0.4f, 0, 1});
    Touch(item);
    EXPECT_EQ(Modules::statusGame, StatusGame::flyScene);
    EXPECT_FALSE(Modules::useRocket);
    EXPECT_FALSE(item->gameObject()->activeSelf());
    EXPECT_EQ(Position().x, 0);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonUp);
    EXPECT_EQ(camera->deltaPoint, (deltaBefore + Vector3{0, 3, 0}));
    // A plain pointer, kept because the checks go on after the hero has let the balloon go. It
    // must not be used after the last wait, when myHotAirBalloon reads null.
    GameObject* balloon = hero->myHotAirBalloon.get();
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->transform().parent(), &hero->transform());
    EXPECT_FALSE(balloon->GetComponent<Collider>()->enabled());
    Frames(30);
    // useRocket drops with the touch itself; the worn model and its panel are only looked for 30
    // frames later.
    EXPECT_EQ(Worn("Rocket"), 0);
    EXPECT_TRUE(Panels(TypeItems::jetpack).empty());

    // Take-off when the lift clip ends; the fog closes in as the hero rises.
    ASSERT_GT(Until([&] { return hero->mesFlyBalloon; }), 0);
    EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonDriver);
    EXPECT_TRUE(fog->enabled());
    EXPECT_TRUE(body->isKinematic);
    ASSERT_GT(Until([&] { return hero->isFlying; }), 0);
    EXPECT_FLOAT_EQ(Position().y, 40);
    EXPECT_EQ(track->indexScenesNow, 1);
    Frames(2);
    EXPECT_FLOAT_EQ(RenderSettings::fog().start, 14);  // 70 - 0.8 x 70
    // 130 - 0.8 x 130 would be 26, which is under the floor of 30.
    EXPECT_FLOAT_EQ(RenderSettings::fog().end, 30);    // held at its least
    EXPECT_NEAR(fog->matBGFakeCity->color().a, 0.2f, 1e-5f);

    // After its time aloft the hero drops and lands; the balloon stays behind.
    ASSERT_GT(Until([&] { return hero->mesAniRunNow == TypeAniRun::balloonDown; }, 600), 0);
    EXPECT_EQ(camera->deltaPoint, camera->originDeltaPoint);
    // Hanging from the ground instead of the hero, the balloon is now moved by the track.
    EXPECT_EQ(balloon->transform().parent(), &ground->transform());
    EXPECT_FALSE(fog->enabled());
    EXPECT_FLOAT_EQ(RenderSettings::fog().start, 70);
    EXPECT_FLOAT_EQ(fog->matBGFakeCity->color().a, 1);
    ASSERT_GT(Until([] { return Modules::statusGame == StatusGame::play; }), 0);
    EXPECT_TRUE(hero->CheckAniRunBasic());
    // Carried back by the track, its envelope goes before the camera runs into it.
    GameObject* envelope = world.CreateObject("Envelope", &balloon->transform());
    envelope->transform().SetLocalPosition({0, 4.5f, 0});
    envelope->transform().SetLocalScale({3.1f, 3.5f, 3.1f});
    auto shape = std::make_shared<Mesh>(MeshShapes::Box());
    // The box needs its bounds worked out before the renderer's extent can mean anything.
    shape->RecalculateBounds();
    envelope->AddComponent<MeshRenderer>()->mesh = shape;
    Frames(1);
    EXPECT_TRUE(balloon->activeSelf());
    // Stands in for the track's motion: 8 units towards the camera are enough for the envelope to
    // reach it. The frame before shows that the balloon stays visible until then.
    balloon->transform().SetPosition(balloon->transform().position() + Vector3{0, 0, -8});
    Frames(1);
    EXPECT_FALSE(balloon->activeSelf());
    Frames(190);
    EXPECT_EQ(hero->myHotAirBalloon.get(), nullptr);
}

// A board or magnet whose time runs out during the lift used to put the run clip back in
// place of the balloon's: the flight never started and the run hung in flyScene for good.
TEST_F(Balloon, APowerUpEndingDuringTheLiftDoesNotStopTheFlight) {
    struct Case {
        const char* name;
        void (*start)(HeroController&);
        void (*end)(HeroController&);
        TypeAniRun landsIn;
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointers of Case.
    const Case cases[] = {
        {"board", [](HeroController&) { Modules::useSkis = true; },
         [](HeroController& h) { h.RemoveSkisItem(true); }, TypeAniRun::runNormal},
        {"magnet", [](HeroController& h) { h.RunFunctionItem(TypeItems::magnet, 0, false); },
         [](HeroController& h) { h.RemoveMagnetItem(true); }, TypeAniRun::runNormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modules::statusGame = StatusGame::play;
        // Both cases share one hero and one world, so the run is restarted before each.
        hero->ReStart();
        Frames(5);
        c.start(*hero);
        Frames(5);
        Touch(Item(TypeItems::balloon, Position() + Vector3{0, 0, 1}));
        ASSERT_EQ(Modules::statusGame, StatusGame::flyScene);
        // Two frames in, the lift clip is still playing, so the power-up ends in the middle of it.
        Frames(2);
        c.end(*hero);
        EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonUp);
        ASSERT_GT(Until([&] { return hero->isFlying; }), 0);
        ASSERT_GT(Until([] { return Modules::statusGame == StatusGame::play; }, 900), 0);
        EXPECT_EQ(hero->typeAniRun, c.landsIn);
    }
}

TEST_F(Balloon, HeightFogFollowsTheHeroOnlyDuringTheBalloonFlight) {
    GameObject* flyer = world.CreateObject("Flyer");
    Modules::mainCharacter = flyer;
    fog->SetEnabled(true);
    struct Case {
        float y, start, end, alpha;
    };
    Modules::statusGame = StatusGame::flyScene;
    // The factor is y / 50, held at 1. At 25 it is 0.5: start 70 - 35 = 35, end 130 - 65 = 65,
    // alpha 0.5. From 50 up the start and alpha reach 0 while the end stops at 30. The case of 100
    // comes last and leaves the start at 0 for the check below.
    for (Case c :
         {Case{0, 70, 130, 1}, Case{25, 35, 65, 0.5f}, Case{60, 0, 30, 0}, Case{100, 0, 30, 0}}) {
        flyer->transform().SetPosition({0, c.y, 0});
        Frames(2);
        EXPECT_FLOAT_EQ(RenderSettings::fog().start, c.start) << c.y;
        EXPECT_FLOAT_EQ(RenderSettings::fog().end, c.end) << c.y;
        EXPECT_FLOAT_EQ(fog->matBGFakeCity->color().a, c.alpha) << c.y;
    }
    Modules::statusGame = StatusGame::play;
    flyer->transform().SetPosition({0, 25, 0});
    Frames(2);
    // Height 25 would give 35 in flight; the 0 left from the last case shows that the fog no
    // longer follows. Leaving flyScene restores nothing by itself, which is why ResetValue is
    // called next.
    EXPECT_FLOAT_EQ(RenderSettings::fog().start, 0);
    fog->ResetValue();
    EXPECT_FLOAT_EQ(RenderSettings::fog().start, 70);
    EXPECT_FLOAT_EQ(RenderSettings::fog().end, 130);
    EXPECT_EQ(fog->matBGFakeCity->color(), Color::white());
}

}  // namespace
}  // namespace qv::test
