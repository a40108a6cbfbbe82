/*
 * Checks keyframe curves, clip building and the Animation component that plays clips on a
 * hierarchy. The first two are tested on plain values; the player tests share a fixture with a
 * Hero/Body/Arm hierarchy, step its world in 0.1 s frames or call Advance directly, and then read
 * the arm's position. Most of them use the Slide clip, whose x is ten times the clip time, so a
 * position tells where in the clip the player stands. Events are observed through a component that
 * logs the calls it receives.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/World.h"

using namespace qv;

namespace {

// Receives clip events and keeps them in the order they arrive. The call is logged before onCall
// runs, so a test can change the scene from inside an event and still find that event in the log.
class EventLog : public Component {
    QV_COMPONENT(EventLog)
public:
    std::vector<std::string> calls;
    std::function<void(const std::string&)> onCall;
    void Mark(const std::string& s) {
        calls.push_back(s);
        if (onCall) onCall(s);
    }
    void Tick() { Mark("Tick"); }
    // Clips name their target function as text, so these strings must match the ones passed to
    // Event.
    static void RegisterMethods(MethodRegistry<EventLog>& r) {
        r.Add("Mark", &EventLog::Mark).Add("Tick", &EventLog::Tick);
    }
    int Count(const std::string& s) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), s));
    }
};

class Tinted : public Component {
    QV_COMPONENT(Tinted)
public:
    Color color = Color::white();
    float alpha = 1;
    // Property tracks reach a field through the name given here: "color" and "alpha" are the names
    // the Fade clip uses.
    template <class V>
    void Reflect(V& v) {
        v("color", color)("alpha", alpha);
    }
};

// A 1-second clip moving "Body/Arm" from x 0 to x 10.
AnimationClipRef Slide(const std::string& name, WrapMode wrap) {
    // The path is relative to the object that holds the player, so "Body/Arm" starts below Hero.
    // With linear keys, 0.4 s gives x = 4.
    AnimationClip c(name, wrap);
    c.Track("Body/Arm").Position({{0, {0, 0, 0}}, {1, {10, 0, 0}}});
    return c.Share();
}

}  // namespace

// The world has to stay the first member, because the initialisers after it create their objects
// in it and run in declaration order.
class AnimationTest : public ::testing::Test {
protected:
    World world;
    GameObject* root = world.CreateObject("Hero");
    GameObject* body = world.CreateObject("Body", &root->transform());
    GameObject* arm = world.CreateObject("Arm", &body->transform());
    Animation* anim = root->AddComponent<Animation>();
    EventLog* log = root->AddComponent<EventLog>();
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    float ArmX() const { return arm->transform().localPosition().x; }
};

TEST(AnimationCurve, InterpolationModes) {
    struct Case {
        Interp interp;
        float t;
        float expected;
    };
    // Keys 0 -> 10 -> 0 at t = 0, 1, 2.
    const Case cases[] = {
        {Interp::Linear, -1, 0}, {Interp::Linear, 0.5f, 5}, {Interp::Linear, 1.5f, 5},
        {Interp::Linear, 3, 0},  {Interp::Step, 0.99f, 0},  {Interp::Step, 1.0f, 10},
        {Interp::Smooth, 1, 10}, {Interp::Smooth, 0.5f, 5},
    };
    // Times outside the keys hold the end values: carrying the slopes on would give -10 at both t
    // = -1 and t = 3, not 0. Step keeps the old value up to 0.99 and takes the new one exactly on
    // the key at 1.
    for (const Case& c : cases) {
        Curve<float> curve{{{0, 0}, {1, 10}, {2, 0}}, c.interp};
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-4f) << int(c.interp) << " at " << c.t;
    }
    Curve<Quaternion> q{{{0, Quaternion::identity()}, {1, Quaternion::Euler(0, 90, 0)}}};
    EXPECT_NEAR(q.Evaluate(0.5f).EulerAngles().y, 45, 1e-3f);
}

TEST(AnimationClipBuild, LengthKeysAndEvents) {
    AnimationClip c("Jump");
    c.Track("").Scale({{0.5f, {1, 1, 1}}, {0.2f, {2, 2, 2}}});  // out of order on purpose
    c.Event(0.8f, "Land").Event(0.1f, "TakeOff");
    // The length comes from the latest key or event: the keys end at 0.5 and "Land" is at 0.8, so
    // it is 0.8. Keys and events are also sorted by time, whatever order they were added in.
    EXPECT_FLOAT_EQ(c.length(), 0.8f);
    EXPECT_FLOAT_EQ(c.tracks()[0].scale.keys.front().time, 0.2f);
    EXPECT_EQ(c.events().front().function, "TakeOff");
    c.SetLength(2);
    EXPECT_FLOAT_EQ(c.length(), 2);
    EXPECT_EQ(c.wrapMode(), WrapMode::Once);
}

TEST_F(AnimationTest, OnceEndsOnLastPoseAndStops) {
    anim->AddClip(Slide("Slide", WrapMode::Once));
    EXPECT_FALSE(anim->Play("Missing"));
    ASSERT_TRUE(anim->Play("Slide"));
    Frames(5);
    EXPECT_NEAR(ArmX(), 5, 1e-4f);
    EXPECT_TRUE(anim->IsPlaying("Slide"));
    // Eleven frames make 1.1 s, past the end of the clip. The time is held at the end, so
    // normalizedTime is 1 and not 1.1.
    Frames(6);
    EXPECT_NEAR(ArmX(), 10, 1e-4f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(anim->state("Slide")->normalizedTime(), 1);
}

TEST_F(AnimationTest, LoopWrapsAndSpeedScalesTime) {
    anim->AddClip(Slide("Slide", WrapMode::Loop));
    anim->Play("Slide");
    anim->state("Slide")->speed = 2;
    Frames(7);  // 1.4 s of clip time
    EXPECT_TRUE(anim->isPlaying());
    // The state's time runs on past the clip's length and only the pose wraps: 7 frames x 0.1 s x
    // speed 2 = 1.4 s, which shows the pose of 0.4 s, x = 4.
    EXPECT_NEAR(anim->state("Slide")->time, 1.4, 1e-5);
    EXPECT_NEAR(ArmX(), 4, 1e-3f);
    EXPECT_NEAR(anim->state("Slide")->normalizedTime(), 1.4f, 1e-5f);
}

TEST_F(AnimationTest, PingPongAndClampForever) {
    anim->AddClip(Slide("Pong", WrapMode::PingPong));
    anim->AddClip(Slide("Hold", WrapMode::ClampForever));
    anim->Play("Pong");
    Frames(13);  // 1.3 s: on the way back
    // After the turn at 1 s the clip is read backwards: 1.3 s shows the pose of 2 - 1.3 = 0.7 s.
    EXPECT_NEAR(ArmX(), 7, 1e-3f);
    anim->Play("Hold");
    // At 2 s the clip is long over. ClampForever shows the last pose as Once does, but the state
    // still counts as playing.
    Frames(20);
    EXPECT_NEAR(ArmX(), 10, 1e-4f);
    EXPECT_TRUE(anim->IsPlaying("Hold"));
}

TEST_F(AnimationTest, PlayStopsTheOthersAndRestartsFromZero) {
    anim->AddClip(Slide("A", WrapMode::Loop));
    anim->AddClip(Slide("B", WrapMode::Loop));
    anim->Play("A");
    Frames(3);
    anim->Play("B");
    EXPECT_FALSE(anim->IsPlaying("A"));
    EXPECT_TRUE(anim->IsPlaying("B"));
    Frames(2);
    // B already stands at 0.2 s, x = 2. Playing it again rewinds it and writes the first pose
    // within the call, with no frame in between.
    anim->Play("B");
    EXPECT_DOUBLE_EQ(anim->state("B")->time, 0);
    EXPECT_NEAR(ArmX(), 0, 1e-5f);  // the first pose shows at once
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, EventsFireOncePerPassIncludingWrapsAndLongFrames) {
    AnimationClip c("Steps", WrapMode::Loop);
    // The events at 0 and 1 both sit on the loop's seam. At each wrap "end" has to come before the
    // "start" of the next pass.
    c.SetLength(1).Event(0, "Mark", std::string("start")).Event(0.5f, "Mark", std::string("mid"));
    c.Event(1, "Mark", std::string("end"));
    anim->AddClip(c.Share());
    anim->Play("Steps");
    Frames(4);  // 0.4 s
    EXPECT_EQ(log->calls, (std::vector<std::string>{"start"}));
    Frames(7);  // 1.1 s: mid, the end of the first loop, the start of the second
    EXPECT_EQ(log->calls, (std::vector<std::string>{"start", "mid", "end", "start"}));
    log->calls.clear();
    // The events crossed lie at 1.5, 2, 2, 2.5, 3 and 3 s, so one call has to walk through two
    // wraps without losing or merging any.
    anim->Advance(2.0f);  // one long frame from 1.1 to 3.1 s
    EXPECT_EQ(log->calls, (std::vector<std::string>{"mid", "end", "start", "mid", "end", "start"}));
}

TEST_F(AnimationTest, OnceClipFiresItsEndEventEvenWhenAFrameOvershoots) {
    AnimationClip c("Die");
    c.Track("Body").Position({{0, {0, 0, 0}}, {0.3f, {0, 1, 0}}});
    c.Event(0.3f, "Tick");
    anim->AddClip(c.Share());
    anim->Play("Die");
    anim->Advance(5.0f);
    EXPECT_EQ(log->Count("Tick"), 1);
    EXPECT_FALSE(anim->isPlaying());
    // The player has stopped, so more time must not fire the end event again.
    anim->Advance(1.0f);
    EXPECT_EQ(log->Count("Tick"), 1);
    EXPECT_NEAR(body->transform().localPosition().y, 1, 1e-5f);
}

TEST_F(AnimationTest, HandlerThatSwitchesTheObjectOffEndsThePass) {
    AnimationClip c("Close", WrapMode::Loop);
    c.SetLength(1).Event(0.2f, "Mark", std::string("off")).Event(0.4f, "Mark", std::string("late"));
    anim->AddClip(c.Share());
    anim->Play("Close");
    log->onCall = [&](const std::string& s) {
        if (s == "off") root->SetActive(false);
    };
    // Both events fall within this single 0.5 s pass. The first handler switches the player's own
    // object off, and the event at 0.4 s must then be skipped.
    anim->Advance(0.5f);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"off"}));
}

TEST_F(AnimationTest, PauseFreezesAndUnscaledModeKeepsRunning) {
    anim->AddClip(Slide("Slide", WrapMode::Loop));
    anim->Play("Slide");
    world.time().timeScale = 0;
    Frames(3);
    EXPECT_NEAR(ArmX(), 0, 1e-5f);
    // The paused frames are not caught up: three more frames give 0.3 s and x = 3, where counting
    // all six would give 6.
    anim->updateMode = AnimUpdateMode::UnscaledTime;
    Frames(3);
    EXPECT_NEAR(ArmX(), 3, 1e-4f);
}

TEST_F(AnimationTest, PlayAutomaticallyStartsTheDefaultClipOnEachActivation) {
    // The default clip is playable by its name without a call to AddClip.
    anim->clip = Slide("Idle", WrapMode::Loop);
    Frames(1);
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    Frames(4);
    // The clip stands at 0.5 s here. One frame after the restart it reads 0.1 s, where resuming
    // would give 0.6.
    root->SetActive(false);
    root->SetActive(true);
    Frames(1);
    EXPECT_NEAR(anim->state("Idle")->time, 0.1, 1e-5);
}

TEST_F(AnimationTest, CrossFadeBlendsThenSettles) {
    // Both clips hold a constant pose, so the arm can move only through the blend weights and not
    // through clip time.
    AnimationClip left("Left", WrapMode::Loop);
    left.Track("Body/Arm").Position({{0, {-4, 0, 0}}, {1, {-4, 0, 0}}});
    AnimationClip right("Right", WrapMode::Loop);
    right.Track("Body/Arm").Position({{0, {4, 2, 0}}, {1, {4, 2, 0}}});
    anim->AddClip(left.Share());
    anim->AddClip(right.Share());
    anim->Play("Left");
    Frames(1);
    anim->CrossFade("Right", 0.4f);
    Frames(2);  // half way
    // At 0.2 s of the 0.4 s fade each clip weighs one half: x = (-4 + 4) / 2 = 0 and y = (0 + 2) /
    // 2 = 1. The old clip counts as playing until the fade is over.
    EXPECT_NEAR(ArmX(), 0, 1e-3f);
    EXPECT_NEAR(arm->transform().localPosition().y, 1, 1e-3f);
    EXPECT_TRUE(anim->IsPlaying("Left"));
    Frames(3);
    EXPECT_FALSE(anim->IsPlaying("Left"));
    EXPECT_NEAR(ArmX(), 4, 1e-4f);
}

TEST_F(AnimationTest, RotationScaleAndPropertyTracks) {
    Tinted* tint = arm->AddComponent<Tinted>();
    AnimationClip c("Fade");
    // As quaternions, the keys 0 and 360 degrees are the same rotation and the body would not turn
    // at all, so they have to be interpolated as angles.
    c.Track("Body")
        .Rotation({{0, {0, 0, 0}}, {1, {0, 360, 0}}})
        .Scale({{0, {1, 1, 1}}, {1, {3, 3, 3}}});
    c.Track("Body/Arm")
        .ColorProperty("Tinted", "color", {{0, Color::white()}, {1, Color::clear()}})
        .FloatProperty("", "alpha", {{0, 1}, {1, 0}});
    anim->AddClip(c.Share());
    anim->Play("Fade");
    Frames(5);
    Vector3 facing = body->transform().localRotation() * Vector3::forward();
    EXPECT_NEAR(facing.z, -1, 1e-4f);  // Euler keys spin the full turn: half way faces back
    EXPECT_NEAR(body->transform().localScale().x, 2, 1e-4f);
    EXPECT_NEAR(tint->color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(tint->alpha, 0.5f, 1e-4f);
}

TEST_F(AnimationTest, ClonedPlayerDrivesItsOwnCopy) {
    anim->AddClip(Slide("Slide", WrapMode::Loop));
    anim->Play("Slide");
    Frames(2);
    GameObject* copy = world.Instantiate(root);
    Transform* copyArm = copy->transform().Find("Body/Arm");
    ASSERT_NE(copyArm, nullptr);
    EXPECT_FALSE(copy->GetComponent<Animation>()->isPlaying());  // a new player starts stopped
    float originalBefore = ArmX();
    // The copy took the clip along but not the running state. The path is resolved below the copy,
    // so its arm moves to x = 5 while the original's stays put.
    copy->GetComponent<Animation>()->Play("Slide");
    copy->GetComponent<Animation>()->Advance(0.5f);
    EXPECT_NEAR(copyArm->localPosition().x, 5, 1e-4f);
    EXPECT_FLOAT_EQ(ArmX(), originalBefore);
}

TEST_F(AnimationTest, TargetsAreFoundAgainAfterTheHierarchyChanges) {
    anim->AddClip(Slide("Slide", WrapMode::Loop));
    anim->Play("Slide");
    Frames(2);
    arm->transform().SetParent(nullptr);  // moved out of the hierarchy: no longer driven
    // Read after the move, so that the comparison covers only what the next frame does.
    float detached = ArmX();
    Frames(1);
    EXPECT_FLOAT_EQ(ArmX(), detached);
    GameObject* newArm = world.CreateObject("Arm", &body->transform());
    // The clock kept running while no arm was there: 2 + 1 + 2 frames make 0.5 s, and the new arm
    // goes straight to x = 5.
    Frames(2);
    EXPECT_NEAR(newArm->transform().localPosition().x, 5, 1e-4f);
}
