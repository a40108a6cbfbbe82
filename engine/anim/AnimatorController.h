#pragma once
// The state machine an Animator runs: named states (a clip, or only a
// duration for logic-only states), transitions on triggers and parameters or
// at a state's exit time, and calls by name when a state is entered or ends.
// Built once and shared read-only, like a clip:
//   AnimatorController c;
//   c.State("Hidden");                                   // the first state is the default
//   c.State("Open").Clip(openClip).OnEnter("PlayAudioShow").Then("Shown");
//   c.State("Shown").Clip(shownClip);
//   c.State("Close").Clip(closeClip).OnEnd("DeactiveBox");
//   c.AnyTransition("Open").Trigger("TriOpen");
//   c.AnyTransition("Close").Trigger("TriClose");
//   AnimatorControllerRef dialog = c.Share();
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace qv {

struct AnimatorCondition {
    enum Kind { Trigger, If, IfNot, Greater, Less, Equals, NotEqual };
    Kind kind = Trigger;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;         // also implied when there are no conditions
    float exitTime = 1;               // normalized time of the source state
    float duration = 0;               // cross-fade seconds
    bool canTransitionToSelf = true;  // any-state transitions only
    bool exitTimed() const { return hasExitTime || conditions.empty(); }
};

struct StateCall {
    std::string function;
    MethodArg arg;
};

struct AnimatorStateDef {
    std::string name;
    AnimationClipRef clip;
    float duration = 0;  // length of a state without a clip
    float speed = 1;
    std::optional<bool> loop;  // unset: loops when its clip does
    std::vector<StateCall> onEnter;
    std::vector<StateCall> onEnd;  // at the end of every cycle

    float length() const { return clip ? clip->length() : duration; }
    bool looping() const;
    WrapMode wrap() const;  // how the clip is sampled in this state
};

class AnimatorController;
using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

class AnimatorController {
public:
    static constexpr const char* kAnyState = "*";

    class TransitionBuilder {
    public:
        TransitionBuilder& Trigger(const std::string& name);
        TransitionBuilder& If(const std::string& name);
        TransitionBuilder& IfNot(const std::string& name);
        TransitionBuilder& Greater(const std::string& name, float v);
        TransitionBuilder& Less(const std::string& name, float v);
        TransitionBuilder& Equals(const std::string& name, int v);
        TransitionBuilder& NotEqual(const std::string& name, int v);
        TransitionBuilder& ExitTime(float normalized);
        TransitionBuilder& Fade(float seconds);
        TransitionBuilder& CanTransitionToSelf(bool b);

    private:
        friend class AnimatorController;
        TransitionBuilder(AnimatorController& c, size_t i) : c_(c), i_(i) {}
        AnimatorTransition& t() const { return c_.transitions_[i_]; }
        TransitionBuilder& Add(AnimatorCondition::Kind k, const std::string& name, float v);
        AnimatorController& c_;
        size_t i_;
    };

    class StateBuilder {
    public:
        StateBuilder& Clip(AnimationClipRef clip);
        StateBuilder& Duration(float seconds);
        StateBuilder& Speed(float s);
        StateBuilder& Loop(bool loop);
        StateBuilder& OnEnter(std::string function, MethodArg arg = {});
        StateBuilder& OnEnd(std::string function, MethodArg arg = {});
        // Moves on to `next` when this state reaches its end (or exitTime).
        StateBuilder& Then(const std::string& next, float exitTime = 1, float fade = 0);
        // Moves to `to` as soon as the trigger is set while in this state.
        StateBuilder& On(const std::string& trigger, const std::string& to, float fade = 0);

    private:
        friend class AnimatorController;
        StateBuilder(AnimatorController& c, int i) : c_(c), i_(i) {}
        AnimatorStateDef& s() const { return c_.states_[i_]; }
        AnimatorController& c_;
        int i_;
    };

    // Creates the state on first use; transitions create the states they name.
    StateBuilder State(const std::string& name);
    TransitionBuilder Transition(const std::string& from, const std::string& to);
    TransitionBuilder AnyTransition(const std::string& to) { return Transition(kAnyState, to); }
    AnimatorController& DefaultState(const std::string& name);
    AnimatorController& Parameter(const std::string& name, bool value);
    AnimatorController& Parameter(const std::string& name, int value);
    AnimatorController& Parameter(const std::string& name, float value);
    AnimatorControllerRef Share() const;

    struct ParameterDefault {
        std::string name;
        int kind;  // 0 bool, 1 int, 2 float
        float value;
    };

    int FindState(const std::string& name) const;
    int defaultState() const { return states_.empty() ? -1 : defaultState_; }
    const std::vector<AnimatorStateDef>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    const std::vector<int>& anyStateTransitions() const { return fromAny_; }
    const std::vector<int>& TransitionsFrom(int state) const { return fromState_[state]; }
    const std::vector<ParameterDefault>& parameters() const { return parameters_; }

private:
    int StateIndex(const std::string& name);
    std::vector<AnimatorStateDef> states_;
    std::unordered_map<std::string, int> index_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<int> fromAny_;
    std::vector<std::vector<int>> fromState_;
    std::vector<ParameterDefault> parameters_;
    int defaultState_ = 0;
};

}  // namespace qv
