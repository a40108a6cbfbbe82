/*
 * Builds the state graph an Animator later reads: states and transitions sit in flat vectors and
 * refer to one another by index, and the fluent builders fill them in. Naming a state, even only
 * as the target of a transition, creates it through one shared lookup, so states can be declared
 * in any order, except that the first one created is the default unless DefaultState picks
 * another. A builder holds an index and a reference to the controller rather than to an element,
 * so it survives vector growth but must not outlive the controller. Share ends the build by
 * copying the graph.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

namespace qv {

// A zero length rules out looping even after Loop(true), since there is no cycle to repeat. After
// that an explicit Loop choice wins over the clip, and a state without a clip loops only through
// that choice.
bool AnimatorStateDef::looping() const {
    if (length() <= 0) return false;
    if (loop) return *loop;
    return clip && (clip->wrapMode() == WrapMode::Loop || clip->wrapMode() == WrapMode::PingPong);
}

// The state's choice overrides the clip's: Loop(true) on a play-once clip gives Loop, and
// Loop(false) on a PingPong clip gives Once.
WrapMode AnimatorStateDef::wrap() const {
    if (!looping()) return WrapMode::Once;
    return clip && clip->wrapMode() == WrapMode::PingPong ? WrapMode::PingPong : WrapMode::Loop;
}

// ------------------------------------------------------------ controller

int AnimatorController::StateIndex(const std::string& name) {
    auto it = index_.find(name);
    if (it != index_.end()) return it->second;
    int i = static_cast<int>(states_.size());
    // states_, fromState_ and index_ must grow together, because TransitionsFrom indexes
    // fromState_ with a state's number and no check. The push can also move the existing states,
    // which invalidates references to them.
    states_.push_back({});
    states_.back().name = name;
    fromState_.emplace_back();
    index_.emplace(name, i);
    return i;
}

int AnimatorController::FindState(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? -1 : it->second;
}

AnimatorController::StateBuilder AnimatorController::State(const std::string& name) {
    return StateBuilder(*this, StateIndex(name));
}

AnimatorController::TransitionBuilder AnimatorController::Transition(const std::string& from,
                                                                     const std::string& to) {
    AnimatorTransition t;
    // The source is looked up before the target, so on an empty controller Transition("A", "B")
    // makes A state 0, and thus the default, and B state 1.
    t.from = from == kAnyState ? -1 : StateIndex(from);
    t.to = StateIndex(to);
    size_t i = transitions_.size();
    transitions_.push_back(std::move(t));
    if (transitions_[i].from < 0)
        fromAny_.push_back(static_cast<int>(i));
    else
        fromState_[transitions_[i].from].push_back(static_cast<int>(i));
    return TransitionBuilder(*this, i);
}

AnimatorController& AnimatorController::DefaultState(const std::string& name) {
    defaultState_ = StateIndex(name);
    return *this;
}

// The argument's type picks the kind: true makes a bool, 1 an int and 1.0f a float. A plain 1.0 is
// ambiguous between the overloads and does not compile.
AnimatorController& AnimatorController::Parameter(const std::string& name, bool value) {
    parameters_.push_back({name, 0, value ? 1.0f : 0.0f});
    return *this;
}

AnimatorController& AnimatorController::Parameter(const std::string& name, int value) {
    // The default is stored as a float, which holds whole numbers exactly up to 16777216.
    parameters_.push_back({name, 1, static_cast<float>(value)});
    return *this;
}

AnimatorController& AnimatorController::Parameter(const std::string& name, float value) {
    parameters_.push_back({name, 2, value});
    return *this;
}

// The result is a snapshot: builder calls made afterwards change this controller but not the
// shared copy. Clips are not duplicated, as states hold them by shared pointer.
AnimatorControllerRef AnimatorController::Share() const {
    return std::make_shared<const AnimatorController>(*this);
}

// ------------------------------------------------------------ builders

using SB = AnimatorController::StateBuilder;
using TB = AnimatorController::TransitionBuilder;

SB& SB::Clip(AnimationClipRef clip) {
    s().clip = std::move(clip);
    return *this;
}

// Matters only while the state has no clip, because length() prefers the clip's own.
SB& SB::Duration(float seconds) {
    s().duration = std::max(0.0f, seconds);
    return *this;
}

SB& SB::Speed(float v) {
    s().speed = std::max(0.0f, v);
    return *this;
}

SB& SB::Loop(bool loop) {
    s().loop = loop;
    return *this;
}

SB& SB::OnEnter(std::string function, MethodArg arg) {
    s().onEnter.push_back({std::move(function), std::move(arg)});
    return *this;
}

SB& SB::OnEnd(std::string function, MethodArg arg) {
    s().onEnd.push_back({std::move(function), std::move(arg)});
    return *this;
}

// Returns the builder of this state, not of `next`, so later calls in the chain still configure
// the source.
SB& SB::Then(const std::string& next, float exitTime, float fade) {
    std::string self = s().name;  // the reference may move when `next` is created
    c_.Transition(self, next).ExitTime(exitTime).Fade(fade);
    return *this;
}

SB& SB::On(const std::string& trigger, const std::string& to, float fade) {
    std::string self = s().name;
    c_.Transition(self, to).Trigger(trigger).Fade(fade);
    return *this;
}

// A new transition has no conditions, so exitTimed() starts out true; the first condition added
// makes it false unless ExitTime is called as well.
TB& TB::Add(AnimatorCondition::Kind k, const std::string& name, float v) {
    t().conditions.push_back({k, name, v});
    return *this;
}

TB& TB::Trigger(const std::string& name) {
    return Add(AnimatorCondition::Trigger, name, 0);
}
TB& TB::If(const std::string& name) {
    return Add(AnimatorCondition::If, name, 0);
}
TB& TB::IfNot(const std::string& name) {
    return Add(AnimatorCondition::IfNot, name, 0);
}
TB& TB::Greater(const std::string& name, float v) {
    return Add(AnimatorCondition::Greater, name, v);
}
TB& TB::Less(const std::string& name, float v) {
    return Add(AnimatorCondition::Less, name, v);
}
TB& TB::Equals(const std::string& name, int v) {
    return Add(AnimatorCondition::Equals, name, static_cast<float>(v));
}
TB& TB::NotEqual(const std::string& name, int v) {
    return Add(AnimatorCondition::NotEqual, name, static_cast<float>(v));
}

// Only negative values are clamped; a value above 1 is kept as given.
TB& TB::ExitTime(float normalized) {
    t().hasExitTime = true;
    t().exitTime = std::max(0.0f, normalized);
    return *this;
}

TB& TB::Fade(float seconds) {
    t().duration = std::max(0.0f, seconds);
    return *this;
}

TB& TB::CanTransitionToSelf(bool b) {
    t().canTransitionToSelf = b;
    return *this;
}

}  // namespace qv
