/*
 * Plays named clips on the component's game object and blends them while a cross-fade runs.
 * CrossFade and Stop only set flags, weights and fade rates on the entries of states_, while Play
 * also poses the object at once. Advance, driven by Update, moves times and weights, writes the
 * pose through SampleStates, stops finished states and sends clip events last, because handlers
 * may call back into this object. They share serial_: Advance drops its remaining events as soon
 * as a handler has changed it.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/anim/ClipTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace qv {

WrapMode AnimationState::wrap() const {
    if (wrapMode != WrapMode::Default) return wrapMode;
    return clip ? clip->wrapMode() : WrapMode::Once;
}

float AnimationState::normalizedTime() const {
    float len = length();
    // A missing or zero-length clip gives 0 instead of a division by zero.
    return len > 0 ? static_cast<float>(time / len) : 0.0f;
}

Animation::Animation(const Animation& o)
    : Component(o),
      clip(o.clip),
      playAutomatically(o.playAutomatically),
      updateMode(o.updateMode),
      states_(o.states_) {
    // The copied states carry the source's playing flag, time and fade, so each is reset, while
    // speed and wrapMode stay. Bindings need no reset because copying one leaves it empty.
    for (AnimationState& s : states_) StopState(s, true);
}

// ------------------------------------------------------------ clip set

void Animation::EnsureDefault() {
    // The public clip field can be assigned at any time, so it joins the set lazily, when a method
    // needs it. A state that already has this name is left alone.
    if (clip && IndexOf(clip->name()) < 0) AddClip(clip);
}

int Animation::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animation::AddClip(AnimationClipRef c, const std::string& name) {
    if (!c) return;
    std::string n = name.empty() ? c->name() : name;
    ++serial_;
    int i = IndexOf(n);
    if (i >= 0) {
        states_[i].clip = std::move(c);
        // The state keeps its time, speed and playing flag, but the binding belongs to the old
        // clip's tracks and must be found again.
        states_[i].binding_.Reset();
        return;
    }
    AnimationState s;
    s.name = std::move(n);
    s.clip = std::move(c);
    // Growing the vector, like the erase in RemoveClip, can invalidate pointers handed out by
    // state(), so look states up again after changing the set.
    states_.push_back(std::move(s));
}

void Animation::RemoveClip(const std::string& name) {
    int i = IndexOf(name);
    if (i < 0) return;
    ++serial_;
    states_.erase(states_.begin() + i);
}

AnimationState* Animation::state(const std::string& name) {
    EnsureDefault();
    int i = IndexOf(name);
    return i < 0 ? nullptr : &states_[i];
}

const AnimationState* Animation::state(const std::string& name) const {
    // A const lookup cannot add the default clip, so that clip is null here until a non-const call
    // has added it.
    int i = IndexOf(name);
    return i < 0 ? nullptr : &states_[i];
}

// ------------------------------------------------------------ playback

void Animation::StopState(AnimationState& s, bool rewind) {
    s.playing_ = false;
    s.fromStart_ = false;
    s.fadeRate_ = 0;
    s.fadeTarget_ = 1;
    // Full weight lets a state that was faded to 0 show when it is next played; CrossFade sets its
    // own 0 after this call.
    s.weight = 1;
    if (rewind) s.time = 0;
}

bool Animation::Play() {
    return clip && Play(clip->name());
}

bool Animation::PlayClip(const AnimationClipRef& clip, float speed, bool loop) {
    if (!clip) return false;
    AnimationState* st = state(clip->name());
    if (!st) {
        AddClip(clip);
        st = state(clip->name());
        if (!st) return false;
    }
    // Speed and wrap mode are set before Play because Play samples immediately. Both stay on the
    // state for later plays.
    st->speed = speed;
    st->time = 0;
    st->wrapMode = loop ? WrapMode::Loop : WrapMode::Once;
    return Play(clip->name());
}

bool Animation::Play(const std::string& name) {
    EnsureDefault();
    int i = IndexOf(name);
    if (i < 0) return false;
    // An explicit start cancels the pending automatic one, which would otherwise replace it in the
    // next Update.
    autoPlayPending_ = false;
    for (size_t j = 0; j < states_.size(); ++j)
        if (static_cast<int>(j) != i && states_[j].playing_) StopState(states_[j], true);
    AnimationState& s = states_[i];
    StopState(s, true);
    s.playing_ = true;
    s.fromStart_ = true;
    ++serial_;
    // The first pose shows this frame even if this player has already updated.
    SampleStates();
    return true;
}

bool Animation::CrossFade(const std::string& name, float fadeLength) {
    if (fadeLength <= 0) return Play(name);
    EnsureDefault();
    int i = IndexOf(name);
    if (i < 0) return false;
    autoPlayPending_ = false;
    // Weight per second: a fade of 0.25 s gives 4, so a step of 0.05 s moves each weight by 0.2.
    float rate = 1.0f / fadeLength;
    for (size_t j = 0; j < states_.size(); ++j) {
        AnimationState& s = states_[j];
        if (static_cast<int>(j) == i) {
            // A clip that is already playing, even one fading out, keeps its time and climbs from
            // its current weight.
            if (!s.playing_) {
                StopState(s, true);
                s.playing_ = true;
                s.fromStart_ = true;
                s.weight = 0;
            }
            s.fadeTarget_ = 1;
            s.fadeRate_ = rate;
        } else if (s.playing_) {
            s.fadeTarget_ = 0;
            s.fadeRate_ = rate;
        }
    }
    ++serial_;
    return true;
}

void Animation::Stop() {
    autoPlayPending_ = false;
    for (AnimationState& s : states_) StopState(s, true);
    ++serial_;
}

void Animation::Stop(const std::string& name) {
    int i = IndexOf(name);
    if (i < 0) return;
    StopState(states_[i], true);
    ++serial_;
}

void Animation::Rewind(const std::string& name) {
    int i = IndexOf(name);
    if (i < 0) return;
    states_[i].time = 0;
    // Events at time 0 count again on the next step. The pose changes only when something samples.
    states_[i].fromStart_ = true;
}

bool Animation::IsPlaying(const std::string& name) const {
    int i = IndexOf(name);
    return i >= 0 && states_[i].playing_;
}

bool Animation::isPlaying() const {
    for (const AnimationState& s : states_)
        if (s.playing_) return true;
    return false;
}

const AnimationState* Animation::strongestPlaying() const {
    const AnimationState* best = nullptr;
    for (const AnimationState& s : states_)
        if (s.playing_ && (!best || s.weight > best->weight)) best = &s;
    return best;
}

void Animation::Sample() {
    SampleStates();
}

void Animation::SampleStates() {
    if (!gameObject()) return;
    int playing = 0;
    for (const AnimationState& s : states_) playing += s.playing_ ? 1 : 0;
    if (playing == 0) return;
    mixer_.Begin(playing > 1);
    for (AnimationState& s : states_) {
        if (!s.playing_ || !s.clip) continue;
        float t = ClipTimeAt(s.wrap(), s.time, s.length());
        s.binding_.Apply(*gameObject(), s.clip, t, s.weight, mixer_);
    }
    mixer_.End();
}

void Animation::Advance(float dt) {
    EnsureDefault();
    struct Step {
        size_t index;
        double from, to;
        bool includeFrom, finished, fires;
    };
    std::vector<Step> steps;
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = states_[i];
        if (!s.playing_) continue;
        // The start time is recorded before the move so that events between from and to can be
        // found. A state fading out still poses but sends no events.
        Step st{i, s.time, s.time, s.fromStart_, false, s.fadeTarget_ > 0};
        float len = s.length();
        WrapMode w = s.wrap();
        s.time += static_cast<double>(dt) * s.speed;
        if (w == WrapMode::Once || w == WrapMode::ClampForever) {
            // With length 1, time 0.95 and a move of 0.1, the time is held at 1. Once then
            // finishes, while ClampForever keeps playing and holds the end.
            if (s.speed > 0 && s.time >= len) {
                s.time = len;
                st.finished = w == WrapMode::Once;
            } else if (s.speed < 0 && s.time <= 0) {
                s.time = 0;
                st.finished = w == WrapMode::Once;
            }
        }
        if (s.fadeRate_ > 0) {
            float step = s.fadeRate_ * dt;
            if (std::fabs(s.fadeTarget_ - s.weight) <= step) {
                s.weight = s.fadeTarget_;
                s.fadeRate_ = 0;
                if (s.fadeTarget_ <= 0) st.finished = true;
            } else {
                s.weight += s.fadeTarget_ > s.weight ? step : -step;
            }
        }
        st.to = s.time;
        s.fromStart_ = false;
        steps.push_back(st);
    }
    if (steps.empty()) return;
    SampleStates();  // finishing clips still show their last pose
    for (const Step& st : steps) {
        AnimationState& s = states_[st.index];
        // Only a state faded down to 0 is rewound; a Once clip that ran out keeps its end time.
        if (st.finished) StopState(s, s.weight <= 0);
    }
    // Events may change playback or switch the object off; either ends the pass.
    const uint32_t serial = serial_;
    std::vector<EventPass> passes;
    for (const Step& st : steps) {
        // Steps hold indices, not pointers, because a handler may resize states_.
        if (!st.fires || st.index >= states_.size()) continue;
        AnimationClipRef c = states_[st.index].clip;  // kept alive while handlers run
        if (!c || c->events().empty()) continue;
        CollectEvents(*c, states_[st.index].wrap(), st.from, st.to, st.includeFrom, passes);
        for (const EventPass& p : passes) {
            SendAnimationEvent(*gameObject(), p.event->function, p.event->arg);
            if (serial_ != serial) return;
        }
    }
}

// ------------------------------------------------------------ hooks

void Animation::OnEnable() {
    // Starting waits for Update, so a Play, CrossFade or Stop made before then takes precedence.
    autoPlayPending_ = playAutomatically;
}

void Animation::OnDisable() {
    // Ends an event pass whose handler disabled this component. States keep their times and
    // playing flags.
    ++serial_;
}

void Animation::Update() {
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        if (playAutomatically) Play();
    }
    const TimeState& t = world().time();
    Advance(updateMode == AnimUpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

}  // namespace qv
