#pragma once
// Runs an AnimatorController on its object: the current state's clip poses
// the hierarchy, triggers and parameters move between states, and states call
// methods by name on the object when entered and at their end (a dialog's
// close state ends in DeactiveBox).
//
// Enabling (or reactivating the object) restarts in the default state, unless
// keepStateOnDisable. Disabling drops pending triggers; a trigger set while
// the animator is off is kept, so "SetTrigger then SetActive(true)" works as
// well as the usual "SetActive(true) then SetTrigger". Other parameters keep
// their values. IsInState names the destination as soon as a transition starts.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipBinding.h"
#include "engine/anim/PoseMixer.h"
#include "engine/core/Component.h"

namespace qv {

class Animator : public Component {
    QV_COMPONENT(Animator)
public:
    AnimatorControllerRef controller;
    float speed = 1;
    AnimUpdateMode updateMode = AnimUpdateMode::Normal;
    bool keepStateOnDisable = false;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool v);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int v);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;

    // Jumps straight to a state; false for an unknown state.
    bool Play(const std::string& state, float normalizedTime = 0);
    bool IsInState(const std::string& name) const;
    const std::string& GetCurrentStateName() const;
    float GetCurrentStateTime() const { return static_cast<float>(time_); }
    float GetCurrentStateNormalizedTime() const;
    float GetCurrentStateLength() const;
    bool IsInTransition() const { return fading_ >= 0; }
    // Runs the state machine dt seconds on: what Update does with the frame time.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    template <class V>
    void Reflect(V& v) {
        v("speed", speed)("updateMode", updateMode)("keepStateOnDisable", keepStateOnDisable);
    }

private:
    struct Param {
        enum Kind { Bool, Int, Float, Trigger } kind = Bool;
        bool b = false;
        int i = 0;
        float f = 0;
    };
    struct Point {
        double time;
        bool cycleEnd;
        int transition;  // -1: none
    };
    bool Sync();
    void Enter(int state, double time);
    bool Conditions(const AnimatorTransition& t) const;
    void Consume(const AnimatorTransition& t);
    int ReadyTransition() const;
    Point NextPoint() const;
    void Take(int transition);
    bool Fire(const std::vector<StateCall>& calls, uint32_t serial);
    void FireClipEvents(double from, double to, bool includeFrom, uint32_t serial, bool& aborted);
    void Sample();
    const Param* Find(const std::string& name) const;

    AnimatorControllerRef active_;  // the controller the runtime state below belongs to
    std::unordered_map<std::string, Param> params_;
    std::vector<ClipBinding> bindings_;  // per state
    int current_ = -1;
    double time_ = 0;  // seconds in the current state; counts on across loops
    bool fromStart_ = false;
    bool endFired_ = false;
    bool enterPending_ = false;
    int fading_ = -1;  // state fading out during a cross-fade
    double fadingTime_ = 0;
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
    uint32_t serial_ = 0;  // bumped when playback changes from outside; ends a pass
    PoseMixer mixer_;
};

}  // namespace qv
