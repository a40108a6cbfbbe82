/*
 * Runs a state machine whose states may play clips. Advance spends the frame's time in pieces: it
 * moves the current state to its next point of interest, sends the events and calls due there,
 * takes a transition if one is open, and goes on with the time left before posing the object. Sync
 * has to run before a new controller is used, as it sizes the bindings and enters the default
 * state. Handlers may call back in, so a changed serial_ ends the update.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/ClipTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace qv {

namespace {
// Bounds the work of one update when zero-length states point at each other.
constexpr int kMaxStepsPerUpdate = 1000;
}  // namespace

// ------------------------------------------------------------ parameters

const Animator::Param* Animator::Find(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? nullptr : &it->second;
}

void Animator::SetTrigger(const std::string& name) {
    Param& p = params_[name];
    p.kind = Param::Trigger;
    p.b = true;
}

void Animator::ResetTrigger(const std::string& name) {
    auto it = params_.find(name);
    if (it != params_.end()) it->second.b = false;
}

void Animator::SetBool(const std::string& name, bool v) {
    Param& p = params_[name];
    p.kind = Param::Bool;
    p.b = v;
}

bool Animator::GetBool(const std::string& name) const {
    const Param* p = Find(name);
    return p && p->b;
}

void Animator::SetInteger(const std::string& name, int v) {
    Param& p = params_[name];
    p.kind = Param::Int;
    p.i = v;
}

int Animator::GetInteger(const std::string& name) const {
    const Param* p = Find(name);
    if (!p) return 0;
    return p->kind == Param::Float ? static_cast<int>(p->f) : p->i;
}

void Animator::SetFloat(const std::string& name, float v) {
    Param& p = params_[name];
    p.kind = Param::Float;
    p.f = v;
}

float Animator::GetFloat(const std::string& name) const {
    const Param* p = Find(name);
    if (!p) return 0;
    return p->kind == Param::Int ? static_cast<float>(p->i) : p->f;
}

bool Animator::Conditions(const AnimatorTransition& t) const {
    // All conditions must hold, and an empty list passes. An unknown parameter reads as false and
    // 0, so IfNot succeeds on it. Nothing is used up here, which lets NextPoint and Advance test
    // the same transition repeatedly; Take clears the triggers.
    for (const AnimatorCondition& c : t.conditions) {
        const Param* p = Find(c.parameter);
        float v = p ? (p->kind == Param::Int ? static_cast<float>(p->i) : p->f) : 0.0f;
        int iv = p ? (p->kind == Param::Float ? static_cast<int>(p->f) : p->i) : 0;
        bool ok = false;
        switch (c.kind) {
            case AnimatorCondition::Trigger:
                ok = p && p->kind == Param::Trigger && p->b;
                break;
            case AnimatorCondition::If:
                ok = p && p->b;
                break;
            case AnimatorCondition::IfNot:
                ok = !(p && p->b);
                break;
            case AnimatorCondition::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorCondition::Less:
                ok = v < c.threshold;
                break;
            case AnimatorCondition::Equals:
                // Compares whole numbers: a float value of 2.7 equals a threshold of 2.
                ok = iv == static_cast<int>(c.threshold);
                break;
            case AnimatorCondition::NotEqual:
                ok = iv != static_cast<int>(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Consume(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (c.kind == AnimatorCondition::Trigger) ResetTrigger(c.parameter);
}

// ------------------------------------------------------------ states

bool Animator::Sync() {
    // True reports that the controller changed, which OnEnable uses to avoid entering the default
    // state twice.
    if (controller == active_) return false;
    ++serial_;
    active_ = controller;
    fading_ = -1;
    current_ = -1;
    bindings_.assign(active_ ? active_->states().size() : 0, ClipBinding{});
    if (!active_) return true;
    for (const auto& d : active_->parameters()) {
        // A value set before the controller arrived wins over the declared default.
        if (params_.count(d.name)) continue;
        Param& p = params_[d.name];
        p.kind = d.kind == 0 ? Param::Bool : (d.kind == 1 ? Param::Int : Param::Float);
        p.b = d.value != 0;
        p.i = static_cast<int>(d.value);
        p.f = d.value;
    }
    if (active_->defaultState() >= 0) Enter(active_->defaultState(), 0);
    return true;
}

void Animator::Enter(int state, double time) {
    // Only records the change. The enter calls wait for Advance's loop, so entering from Play or
    // OnEnable runs no handlers by itself.
    current_ = state;
    time_ = time;
    fromStart_ = time <= 0;
    endFired_ = false;
    enterPending_ = true;
}

bool Animator::Play(const std::string& state, float normalizedTime) {
    Sync();
    if (!active_) return false;
    int i = active_->FindState(state);
    if (i < 0) return false;
    ++serial_;
    fading_ = -1;
    // On a 2 second state, 0.5 starts at 1 second; negative values start at 0.
    Enter(i, std::max(0.0f, normalizedTime) * active_->states()[i].length());
    Sample();
    return true;
}

bool Animator::IsInState(const std::string& name) const {
    return current_ >= 0 && active_ && active_->states()[current_].name == name;
}

const std::string& Animator::GetCurrentStateName() const {
    static const std::string none;
    return current_ >= 0 && active_ ? active_->states()[current_].name : none;
}

float Animator::GetCurrentStateLength() const {
    return current_ >= 0 && active_ ? active_->states()[current_].length() : 0.0f;
}

float Animator::GetCurrentStateNormalizedTime() const {
    float len = GetCurrentStateLength();
    // A state without length has no fraction to report, so it jumps from 0 to 1 when its end has
    // been handled.
    if (len > 0) return static_cast<float>(time_ / len);
    return endFired_ ? 1.0f : 0.0f;
}

int Animator::ReadyTransition() const {
    auto ready = [&](int ti) {
        const AnimatorTransition& t = active_->transitions()[ti];
        // Exit-timed transitions are left to NextPoint. Among the rest, any-state transitions come
        // first, and list order decides between several that are open.
        if (t.exitTimed()) return false;
        // Without this, an any-state transition on a bool that stays true would re-enter its
        // target on each step.
        if (t.from < 0 && !t.canTransitionToSelf && t.to == current_) return false;
        return Conditions(t);
    };
    for (int ti : active_->anyStateTransitions())
        if (ready(ti)) return ti;
    for (int ti : active_->TransitionsFrom(current_))
        if (ready(ti)) return ti;
    return -1;
}

// The next moment in the current state where something happens: the end of a
// cycle (end calls) or the exit point of a transition.
Animator::Point Animator::NextPoint() const {
    const AnimatorStateDef& def = active_->states()[current_];
    const double len = def.length();
    const bool loop = def.looping();
    Point best{std::numeric_limits<double>::infinity(), false, -1};
    // A one-shot state has a single end. A loop has one per cycle, of interest only when there are
    // end calls: with length 2 and time 4.5 the next is at (2 + 1) * 2 = 6.
    if (!loop) {
        if (!endFired_) best = {len, true, -1};
    } else if (!def.onEnd.empty()) {
        best = {(std::floor(time_ / len) + 1) * len, true, -1};
    }
    auto consider = [&](int ti) {
        const AnimatorTransition& t = active_->transitions()[ti];
        if (!t.exitTimed()) return;
        if (t.from < 0 && !t.canTransitionToSelf && t.to == current_) return;
        double p;
        if (!loop) {
            double e = t.exitTime * len;
            // Past its exit point a transition stays open while its conditions hold.
            if (e > time_)
                p = e;
            else if (Conditions(t))
                p = time_;
            else
                return;
        } else {
            // Only the fraction of the exit time matters in a loop. With exit time 1.25, length 2
            // and time 4.2, the point is 4 + 0.5 = 4.5; once time has reached 4.5 it becomes 6.5,
            // so the same point is not hit twice.
            double f = t.exitTime - std::floor(t.exitTime);
            double base = std::floor(time_ / len) * len + f * len;
            p = base > time_ ? base : base + len;
        }
        // The earliest point wins. On a tie with the cycle end the transition joins that point, so
        // the end calls run before it is taken; between tied transitions the first one considered
        // stays.
        if (p < best.time) {
            best = {p, false, ti};
        } else if (p == best.time && best.transition < 0) {
            best.transition = ti;
        }
    };
    for (int ti : active_->anyStateTransitions()) consider(ti);
    for (int ti : active_->TransitionsFrom(current_)) consider(ti);
    return best;
}

void Animator::Take(int transition) {
    const AnimatorTransition& t = active_->transitions()[transition];
    Consume(t);
    const AnimatorStateDef& from = active_->states()[current_];
    // A fade needs an old clip to blend from. Starting one while another runs replaces it, so
    // Sample never mixes more than two clips.
    if (t.duration > 0 && from.clip) {
        fading_ = current_;
        fadingTime_ = time_;
        fadeElapsed_ = 0;
        fadeDuration_ = t.duration;
    } else {
        // Leave the old state's last pose behind for whatever the new one does not drive.
        fading_ = -1;
        if (from.clip) {
            mixer_.Begin(false);
            bindings_[current_].Apply(*gameObject(), from.clip,
                                      ClipTimeAt(from.wrap(), time_, from.length()), 1, mixer_);
            mixer_.End();
        }
    }
    Enter(t.to, 0);
}

bool Animator::Fire(const std::vector<StateCall>& calls, uint32_t serial) {
    for (const StateCall& c : calls) {
        SendAnimationEvent(*gameObject(), c.function, c.arg);
        if (serial_ != serial) return false;
    }
    return true;
}

void Animator::FireClipEvents(double from, double to, bool includeFrom, uint32_t serial,
                              bool& aborted) {
    const AnimatorStateDef& def = active_->states()[current_];
    if (!def.clip || def.clip->events().empty()) return;
    // The passes point into the clip's events, so this reference keeps them alive while handlers
    // run.
    AnimationClipRef clip = def.clip;
    std::vector<EventPass> passes;
    CollectEvents(*clip, def.wrap(), from, to, includeFrom, passes);
    for (const EventPass& p : passes) {
        SendAnimationEvent(*gameObject(), p.event->function, p.event->arg);
        if (serial_ != serial) {
            aborted = true;
            return;
        }
    }
}

void Animator::Sample() {
    if (current_ < 0 || !active_ || !gameObject()) return;
    const auto& states = active_->states();
    const AnimatorStateDef& cur = states[current_];
    bool blend = fading_ >= 0 && states[fading_].clip;
    // The weights add up to 1: 0.1 seconds into a 0.25 second fade, the new clip gets 0.4 and the
    // old one 0.6.
    float w = blend ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
    mixer_.Begin(blend);
    if (blend) {
        const AnimatorStateDef& old = states[fading_];
        bindings_[fading_].Apply(*gameObject(), old.clip,
                                 ClipTimeAt(old.wrap(), fadingTime_, old.length()), 1 - w, mixer_);
    }
    if (cur.clip)
        bindings_[current_].Apply(*gameObject(), cur.clip,
                                  ClipTimeAt(cur.wrap(), time_, cur.length()), w, mixer_);
    mixer_.End();
}

void Animator::Advance(float dt) {
    Sync();
    if (current_ < 0 || !active_) return;
    const AnimatorControllerRef ctrl = active_;  // alive while handlers run
    const uint32_t serial = serial_;
    double budget = std::max(0.0, static_cast<double>(dt) * speed);
    // A running fade takes the whole frame's time up front; one started in the loop below begins
    // moving on the next update.
    if (fading_ >= 0) {
        fadeElapsed_ += static_cast<float>(budget);
        fadingTime_ += budget * ctrl->states()[fading_].speed;
        if (fadeElapsed_ >= fadeDuration_) fading_ = -1;
    }
    bool posed = false;
    for (int step = 0; step < kMaxStepsPerUpdate; ++step) {
        if (enterPending_) {
            // Cleared before the calls, so a handler that plays another state can set it again for
            // the next update.
            enterPending_ = false;
            if (!Fire(ctrl->states()[current_].onEnter, serial)) return;
        }
        // Checked before time moves, so a set trigger leaves the state without playing it further.
        if (int ti = ReadyTransition(); ti >= 0) {
            Take(ti);
            posed = false;
            continue;
        }
        const AnimatorStateDef& def = ctrl->states()[current_];
        const double rate = def.speed;
        const double len = def.length();
        Point p = NextPoint();
        bool immediate = p.time <= time_;
        // A point already reached is handled even with no time left, for example in a zero-length
        // state.
        if (!immediate && (budget <= 0 || rate <= 0)) break;
        double target = time_ + budget * rate;
        bool hit = p.time <= target;
        double reach = hit ? std::max(p.time, time_) : target;
        // A one-shot state stops at its end; the inner max keeps time from running backwards when
        // it is already past it.
        if (!def.looping()) reach = std::min(reach, std::max(len, time_));
        double from = time_;
        if (reach > time_) {
            // Converts state time back to frame time. With 0.5 seconds left, rate 2 and time 1, a
            // point at 1.4 costs 0.4 / 2 = 0.2 and leaves 0.3. Time only moves at a positive rate,
            // so the division holds.
            budget = std::max(0.0, budget - (reach - time_) / rate);
            time_ = reach;
            posed = false;
        }
        bool aborted = false;
        FireClipEvents(from, time_, fromStart_, serial, aborted);
        fromStart_ = false;
        if (aborted) return;
        if (!hit) break;
        if (p.cycleEnd) {
            // The end pose is in place before the end calls run (they may switch the object off).
            Sample();
            posed = true;
            if (!def.looping()) endFired_ = true;
            if (!Fire(def.onEnd, serial)) return;
        }
        // Tested on arrival, not in advance, because the end calls may have just changed the
        // parameters.
        if (p.transition >= 0 && Conditions(ctrl->transitions()[p.transition])) {
            Take(p.transition);
            posed = false;
        }
    }
    if (!posed) Sample();
}

// ------------------------------------------------------------ hooks

void Animator::OnEnable() {
    ++serial_;
    bool fresh = Sync();
    // A plain re-enable restarts from the default state unless the machine is told to keep its
    // place; a fresh Sync has entered that state already.
    if (active_ && !fresh && (!keepStateOnDisable || current_ < 0)) {
        fading_ = -1;
        if (active_->defaultState() >= 0) Enter(active_->defaultState(), 0);
    }
    Sample();
}

void Animator::OnDisable() {
    ++serial_;
    // With the state kept, pending triggers and a running fade survive too. Otherwise triggers are
    // dropped, while bools and numbers keep their values.
    if (keepStateOnDisable) return;
    for (auto& [name, p] : params_)
        if (p.kind == Param::Trigger) p.b = false;
    fading_ = -1;
}

void Animator::Update() {
    const TimeState& t = world().time();
    Advance(updateMode == AnimUpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

}  // namespace qv
