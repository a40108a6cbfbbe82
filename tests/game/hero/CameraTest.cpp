// The following camera, its menu hand-over, and the world bend.
#include <algorithm>

#include "content/scenes/CameraMenuAnimation.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "game/hero/CameraController.h"
#include "game/hero/CurvedController.h"
#include "tests/game/hero/HeroFixture.h"

namespace qv::test {
namespace {

class CameraFollow : public HeroTest {
protected:
    // The origin pose is filled in before CallStart, as it is the offset the camera later follows
    // with. The two frames after it let the menu animation and the controller get going.
    CameraFollow() {
        GameObject* go = world.CreateObject("Main Camera");
        go->SetTag("MainCamera");
        go->AddComponent<Camera>();
        animator = go->AddComponent<Animator>();
        animator->controller = BuildCameraMenuController();
        cam = go->AddComponent<CameraController>();
        cam->originPoint = kCameraRunPose.point;
        cam->originAngle = kCameraRunPose.angle;
        cam->CallStart();
        Frames(2);
    }
    // Plays the menu swing through to the hand-over.
    void StartFollowing() {
        animator->SetTrigger("TriPlay");
        ASSERT_GT(Until([&] { return cam->mesStartFollow; }, 300), 0);
    }
    Vector3 CamPosition() const { return cam->transform().position(); }

    Animator* animator = nullptr;
    CameraController* cam = nullptr;
};

TEST_F(CameraFollow, WaitsForTheMenuAnimationThenFollowsTheHero) {
    // Without the trigger the menu animation keeps idling, so even 60 frames bring no hand-over
    // and the check for it stays scheduled.
    Frames(60);
    EXPECT_FALSE(cam->mesStartFollow);  // the menu animation never got to "CameraMenuRun"
    EXPECT_TRUE(cam->IsInvoking("CheckDoneAnimation"));
    StartFollowing();
    // From the hand-over on only the controller may move the camera; an animator still running
    // would write its own pose over the followed one.
    EXPECT_FALSE(animator->enabled());
    EXPECT_TRUE(cam->objectFollow.SameAs(Ref<GameObject>(hero->gameObject())));
    EXPECT_EQ(cam->deltaPoint, kCameraRunPose.point);

    hero->MoveRight(false);
    // The camera eases after the hero instead of jumping, so it gets 90 frames to catch up with
    // the lane change. Only x and z are compared, as the height follows a rule of its own, tested
    // further down.
    Frames(90);
    const Vector3 want = Position() + cam->deltaPoint;
    EXPECT_NEAR(CamPosition().x, want.x, 0.05f);
    EXPECT_NEAR(CamPosition().z, want.z, 0.05f);
    EXPECT_NEAR(cam->transform().eulerAngles().x, kCameraRunPose.angle.x, 0.1f);
}

TEST_F(CameraFollow, HoldsItsPoseWhileParkedAndFollowsAgainAfterwards) {
    StartFollowing();
    const Vector3 parked{0, 19.5f, -5.5f};
    cam->SetPointAngle(parked, {25, 0, 0}, 0.5f, 1);
    // The hero changes lane while the camera is parked, so a camera that still followed would show
    // it in the exact comparison below.
    hero->MoveLeft(false);
    Frames(20);
    EXPECT_EQ(CamPosition(), parked);
    // The pause is over by the 50th frame in all, and following switches itself back on without
    // another call.
    Frames(30);
    EXPECT_TRUE(cam->allowFollow);
    Frames(5);
    // Parked at 19.5, the camera is above its running height, so sinking shows that it is
    // following again.
    EXPECT_LT(CamPosition().y, parked.y);
}

TEST_F(CameraFollow, LowersUnderARoofWhenTheHeadStartIsLocked) {
    StartFollowing();
    Frames(60);
    const float open = CamPosition().y;
    // A roof overhead locks the head start, and the camera comes down.
    Slab("Roof", {0, 12, 0}, {14, 1, 60}, "Kesh-Barrier");
    Frames(90);
    ASSERT_FALSE(Modules::allowUseHoverbike);
    // The offset above the hero shrinks as the hero rises: each unit above heightBasic takes 1 /
    // numConver off deltaPoint.y. At heightBasic itself nothing is taken off.
    const float expected = cam->deltaPoint.y - (Position().y - cam->heightBasic) / cam->numConver;
    EXPECT_NEAR(CamPosition().y - Position().y, expected, 0.05f);
    EXPECT_LT(CamPosition().y, open);
}

TEST_F(CameraFollow, TheHeroResetsTheFollowTimeAndSlowsItDuringAJump) {
    StartFollowing();
    hero->MoveUp(false);
    EXPECT_FLOAT_EQ(cam->timeFollow, hero->timeLerpJump);
    EXPECT_FLOAT_EQ(cam->timeFollow, 1);
    // Called directly in place of waiting for the landing; it puts back the follow time that the
    // jump replaced.
    hero->HandleOnTerrain();
    EXPECT_FLOAT_EQ(cam->timeFollow, cam->originTimeFollow);
}

class WorldBend : public ::testing::Test {
protected:
    // The curve is global to the renderer, so each test starts from a fresh one and not from the
    // bend the last test left.
    WorldBend() {
        Modules::InitDefaults();
        RenderSettings::curve() = CurvedWorld{};
    }
    ~WorldBend() override { Modules::InitDefaults(); }
    // A test sets Modules.curvedWorld before calling this, so that the controller starts up with
    // the setting. The bend limits are symmetric about 0, while the bias runs from 5 to 20.
    CurvedController* Make() {
        GameObject* go = world.CreateObject("CurvedWorld");
        auto* c = go->AddComponent<CurvedController>();
        c->maxXBend = 3;
        c->minXBend = -3;
        c->maxYBend = 2;
        c->minYBend = -2;
        c->maxXBias = 20;
        c->minXBias = 5;
        c->maxYBias = 20;
        c->minYBias = 5;
        return c;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);
    }
    World world;
};

TEST_F(WorldBend, DriftsOnlyWhileRunningAndStaysWithinItsLimits) {
    Make();
    Modules::statusGame = StatusGame::menu;
    Steps(50);
    EXPECT_EQ(RenderSettings::curve().bendX, 0);
    Modules::statusGame = StatusGame::play;
    float low = 0, high = 0;
    // 3000 steps are 60 s of running, checked after each step so that a brief overshoot is caught
    // too.
    for (int i = 0; i < 3000; ++i) {
        Steps(1);
        const CurvedWorld& c = RenderSettings::curve();
        low = std::min(low, c.bendX);
        high = std::max(high, c.bendX);
        ASSERT_LE(c.bendY, 2);
        ASSERT_GE(c.biasX, 0);
        ASSERT_LE(c.biasX, 20);
    }
    // Both extremes start at 0, so a spread over 0.1 proves that the bend really moved; the limits
    // alone would also hold for a bend stuck at 0.
    EXPECT_GT(high - low, 0.1f);
    EXPECT_GE(low, -3);
    EXPECT_LE(high, 3);
    EXPECT_TRUE(RenderSettings::curve().enabled);
}

TEST_F(WorldBend, WithTheSettingOffTheBendNeverChanges) {
    // Has to come before Make, since the controller acts on the setting by switching its own
    // object off.
    Modules::curvedWorld = 0;
    CurvedController* c = Make();
    Modules::statusGame = StatusGame::play;
    Steps(500);
    EXPECT_FALSE(c->gameObject()->activeSelf());
    EXPECT_FALSE(RenderSettings::curve().enabled);
    EXPECT_EQ(RenderSettings::curve().bendX, 0);
    EXPECT_EQ(RenderSettings::curve().bendY, 0);
}

}  // namespace
}  // namespace qv::test
