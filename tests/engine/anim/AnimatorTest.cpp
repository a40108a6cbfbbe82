/*
 * Checks the Animator, a state machine that plays clips and calls component methods by name. Most
 * tests use a dialog controller that goes from Hidden through Open to Shown, and through Close to
 * switching its own object off; the others build small controllers of their own. A test sets
 * triggers or parameters, lets time pass with world steps or Advance, and then compares the
 * current state, the panel's pose and the call counters. Setting a trigger only records it: the
 * state changes in the next step.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

using namespace qv;

namespace {

// Counts the calls the controller makes. DeactiveBox switches off the object that holds the
// animator, so the animator has to cope with being deactivated in the middle of its own update.
class BoxCloser : public Component {
    QV_COMPONENT(BoxCloser)
public:
    int closes = 0, shows = 0, ticks = 0, halves = 0;
    void DeactiveBox() {
        ++closes;
        gameObject()->SetActive(false);
    }
    void PlayAudioShow() { ++shows; }
    void Tick() { ++ticks; }
    void Half() { ++halves; }
    static void RegisterMethods(MethodRegistry<BoxCloser>& r) {
        r.Add("DeactiveBox", &BoxCloser::DeactiveBox)
            .Add("PlayAudioShow", &BoxCloser::PlayAudioShow)
            .Add("Tick", &BoxCloser::Tick)
            .Add("Half", &BoxCloser::Half);
    }
};

AnimationClipRef ScaleClip(const std::string& name, float from, float to) {
    AnimationClip c(name);
    c.Track("Panel").Scale({{0, {from, from, from}}, {0.3f, {to, to, to}}});
    // Only a growing clip gets the event, at the middle of its 0.3 s, so `halves` counts openings
    // and closing leaves it alone.
    if (from < to) c.Event(0.15f, "Half");
    return c.Share();
}

// Hidden is declared first and is the state the animator starts in. Open moves on to Shown by
// itself when its clip ends, while the two triggers work from whichever state is current. Close
// has no follow-up state: its end switches the box off.
AnimatorControllerRef DialogController() {
    AnimatorController c;
    c.State("Hidden");
    c.State("Open").Clip(ScaleClip("BoxOpen", 0, 1)).OnEnter("PlayAudioShow").Then("Shown");
    c.State("Shown");
    c.State("Close").Clip(ScaleClip("BoxClose", 1, 0)).OnEnd("DeactiveBox");
    c.AnyTransition("Open").Trigger("TriOpen");
    c.AnyTransition("Close").Trigger("TriClose");
    return c.Share();
}

}  // namespace

class AnimatorTest : public ::testing::Test {
protected:
    World world;
    GameObject* box = world.CreateObject("Box");
    GameObject* panel = world.CreateObject("Panel", &box->transform());
    Animator* animator = box->AddComponent<Animator>();
    BoxCloser* closer = box->AddComponent<BoxCloser>();
    void SetUp() override { animator->controller = DialogController(); }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    float PanelScale() const { return panel->transform().localScale().x; }
};

TEST_F(AnimatorTest, DialogOpensAndClosesByTriggersWhileTheGameIsPaused) {
    animator->updateMode = AnimUpdateMode::UnscaledTime;
    world.time().timeScale = 0;
    box->SetActive(false);
    box->SetActive(true);
    animator->SetTrigger("TriOpen");
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_EQ(closer->shows, 1);
    // The trigger is taken and the new state advanced in the same frame: 0.1 s of the 0.3 s clip
    // gives a scale of 1/3.
    EXPECT_NEAR(PanelScale(), 1.0f / 3, 1e-4f);
    Frames(3);
    EXPECT_EQ(animator->GetCurrentStateName(), "Shown");
    EXPECT_NEAR(PanelScale(), 1, 1e-5f);
    EXPECT_EQ(closer->halves, 1);

    animator->SetTrigger("TriClose");
    // After two frames Close stands at 0.2 s of 0.3 s, so the box is still on; the next two carry
    // it past the end.
    Frames(2);
    EXPECT_TRUE(animator->IsInState("Close"));
    EXPECT_TRUE(box->activeSelf());
    Frames(2);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(closer->closes, 1);
    // The last pose was written before the box went off, so the panel is left at 0 and not at the
    // value of an earlier frame.
    EXPECT_NEAR(PanelScale(), 0, 1e-5f);

    box->SetActive(true);  // reopening starts over in the default state
    EXPECT_TRUE(animator->IsInState("Hidden"));
}

TEST_F(AnimatorTest, NormalModeStandsStillAtTimeScaleZero) {
    world.time().timeScale = 0;
    animator->SetTrigger("TriOpen");
    Frames(10);
    EXPECT_TRUE(animator->IsInState("Open"));  // triggers still switch state
    // Scale 0 is the first pose of Open, so entering a state applies its clip even when no time
    // passes.
    EXPECT_NEAR(PanelScale(), 0, 1e-5f);
    world.time().timeScale = 1;
    Frames(4);
    EXPECT_TRUE(animator->IsInState("Shown"));
}

TEST_F(AnimatorTest, LongFrameRunsThroughChainedStatesAndEnds) {
    animator->SetTrigger("TriOpen");
    // One call takes the trigger, plays the 0.3 s of Open with its event at 0.15 s and moves on to
    // Shown.
    animator->Advance(5.0f);
    EXPECT_TRUE(animator->IsInState("Shown"));
    EXPECT_NEAR(PanelScale(), 1, 1e-5f);  // the open pose is left behind by a state without a clip
    EXPECT_EQ(closer->halves, 1);
    animator->SetTrigger("TriClose");
    animator->speed = 0.5f;
    animator->Advance(0.5f);  // 0.25 s of state time: not yet at the end
    EXPECT_TRUE(box->activeSelf());
    // This adds 2.5 s of state time, far beyond the 0.05 s that remain, and the end still calls
    // DeactiveBox only once.
    animator->Advance(5.0f);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(closer->closes, 1);
}

TEST_F(AnimatorTest, TriggersSetWhileOffAreKeptButStaleOnesAreDropped) {
    box->SetActive(false);
    // Deactivation drops the triggers that are pending at that moment. One set while the box is
    // off survives the activation.
    animator->SetTrigger("TriOpen");  // before activation, as some callers do
    box->SetActive(true);
    Frames(4);
    EXPECT_TRUE(animator->IsInState("Shown"));

    animator->SetTrigger("TriClose");
    box->SetActive(false);  // a button hides the dialog at once
    box->SetActive(true);
    animator->SetTrigger("TriOpen");
    // Six frames are enough for a leftover TriClose to play its 0.3 s and switch the box off, so
    // it would be noticed.
    Frames(6);
    EXPECT_TRUE(animator->IsInState("Shown"));
    EXPECT_TRUE(box->activeSelf());
}

TEST_F(AnimatorTest, LoopingLogicStateCallsItsEndOncePerCycle) {
    AnimatorController c;
    // The state has no clip, so Duration gives it its length. Its end is called at 1, 2 and 3 s
    // within the first 3.1 s, and at 4 and 5 s within the 2 s that Advance adds.
    c.State("Count").Duration(1).Loop(true).OnEnd("Tick");
    animator->controller = c.Share();
    animator->updateMode = AnimUpdateMode::UnscaledTime;
    world.time().timeScale = 0;
    Frames(31);
    EXPECT_EQ(closer->ticks, 3);
    animator->Advance(2.0f);
    EXPECT_EQ(closer->ticks, 5);
}

TEST_F(AnimatorTest, ParametersDriveTransitions) {
    struct Case {
        const char* name;
        std::function<void(AnimatorController::TransitionBuilder&)> condition;
        std::function<void(Animator&)> set;
        bool moves;
    };
    // Each row adds conditions to one transition, sets parameters and says whether the state must
    // change. In the last row "run" holds but "Go" was never set, so the transition needs all of
    // its conditions.
    const Case cases[] = {
        {"bool true", [](auto& t) { t.If("run"); }, [](Animator& a) { a.SetBool("run", true); },
         true},
        {"bool unset", [](auto& t) { t.If("run"); }, [](Animator&) {}, false},
        {"bool not", [](auto& t) { t.IfNot("run"); }, [](Animator&) {}, true},
        {"float above", [](auto& t) { t.Greater("speed", 0.5f); },
         [](Animator& a) { a.SetFloat("speed", 0.6f); }, true},
        {"float below", [](auto& t) { t.Less("speed", 0.5f); },
         [](Animator& a) { a.SetFloat("speed", 0.6f); }, false},
        {"int equal", [](auto& t) { t.Equals("lane", 2); },
         [](Animator& a) { a.SetInteger("lane", 2); }, true},
        {"int differs", [](auto& t) { t.NotEqual("lane", 2); },
         [](Animator& a) { a.SetInteger("lane", 2); }, false},
        {"two conditions", [](auto& t) { t.If("run").Trigger("Go"); },
         [](Animator& a) { a.SetBool("run", true); }, false},
    };
    for (const Case& k : cases) {
        AnimatorController c;
        c.State("A");
        // "B" is named only as the target here, and the animator can still enter it.
        auto t = c.Transition("A", "B");
        k.condition(t);
        animator->controller = c.Share();
        // The animator is shared by all rows and keeps its parameters. Without the reset, "run"
        // from the first row would make the "bool unset" row move.
        animator->SetBool("run", false);
        animator->SetFloat("speed", 0);
        animator->SetInteger("lane", 0);
        k.set(*animator);
        animator->Advance(0.01f);
        EXPECT_EQ(animator->IsInState("B"), k.moves) << k.name;
    }
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndTheTriggerIsConsumedOnce) {
    EXPECT_FALSE(animator->Play("Nowhere"));
    // The second argument is a fraction of the clip: 0.5 means 0.15 s of 0.3 s, where the scale
    // has gone from 1 to 0.5. The pose shows without a step.
    ASSERT_TRUE(animator->Play("Close", 0.5f));
    EXPECT_NEAR(animator->GetCurrentStateNormalizedTime(), 0.5f, 1e-5f);
    EXPECT_NEAR(PanelScale(), 0.5f, 1e-4f);

    AnimatorController c;
    c.State("A").On("Go", "B");
    c.State("B").On("Go", "A");
    animator->controller = c.Share();
    // Both states leave on the same trigger, so one that was not cleared when used would lead back
    // to A.
    animator->SetTrigger("Go");
    animator->Advance(0.01f);
    EXPECT_TRUE(animator->IsInState("B"));  // not bounced back by the same trigger
    animator->SetTrigger("Go");
    animator->ResetTrigger("Go");
    animator->Advance(0.01f);
    EXPECT_TRUE(animator->IsInState("B"));
}

TEST_F(AnimatorTest, FadedTransitionBlendsBothClips) {
    AnimationClip a("A", WrapMode::Loop), b("B", WrapMode::Loop);
    a.Track("Panel").Position({{0, {-4, 0, 0}}, {1, {-4, 0, 0}}});
    b.Track("Panel").Position({{0, {4, 0, 0}}, {1, {4, 0, 0}}});
    AnimatorController c;
    c.State("A").Clip(a.Share());
    c.State("B").Clip(b.Share());
    c.Transition("A", "B").Trigger("Go").Fade(0.4f);
    animator->controller = c.Share();
    Frames(1);
    animator->SetTrigger("Go");
    Frames(3);  // the trigger is taken in the first of these frames
    EXPECT_TRUE(animator->IsInTransition());
    // x = 0 means equal weights, 0.2 s into the 0.4 s fade. Of the three frames, the one that
    // takes the trigger therefore does not count towards the fade.
    EXPECT_NEAR(panel->transform().localPosition().x, 0, 1e-3f);
    Frames(3);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(panel->transform().localPosition().x, 4, 1e-4f);
}
