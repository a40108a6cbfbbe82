#pragma once
// The clip player: a set of named clips, one playing at a time (two while a
// cross-fade runs). Clips advance in Update on scaled game time, so a pause
// (time scale 0) freezes them; UpdateMode::UnscaledTime keeps UI moving.
//   Animation* a = go->AddComponent<Animation>();
//   a->AddClip(runClip);                 // addressed by the clip's name
//   a->state("Run")->speed = 1.75f;
//   a->Play("Run");
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipBinding.h"
#include "engine/anim/PoseMixer.h"
#include "engine/core/Component.h"

namespace qv {

enum class AnimUpdateMode { Normal, UnscaledTime };

// The playback of one clip in one player.
struct AnimationState {
    std::string name;
    AnimationClipRef clip;
    float speed = 1;
    double time =
        0;  // seconds; keeps counting across loops (normalizedTime 2.5 = middle of the 3rd)
    float weight = 1;
    WrapMode wrapMode = WrapMode::Default;  // Default: the clip's own

    float length() const { return clip ? clip->length() : 0.0f; }
    WrapMode wrap() const;
    float normalizedTime() const;
    void SetNormalizedTime(float n) { time = static_cast<double>(n) * length(); }
    bool playing() const { return playing_; }

private:
    friend class Animation;
    bool playing_ = false;
    bool fromStart_ = false;  // the next step also passes events at the start time
    float fadeTarget_ = 1;
    float fadeRate_ = 0;  // weight per second while a cross-fade runs
    ClipBinding binding_;
};

class Animation : public Component {
    QV_COMPONENT(Animation)
public:
    AnimationClipRef clip;  // default clip: Play() and playAutomatically use it
    bool playAutomatically = true;
    AnimUpdateMode updateMode = AnimUpdateMode::Normal;

    Animation() = default;
    // A copy has the same clips and speeds but starts stopped, like any new player.
    Animation(const Animation& o);

    // A clip under its own name, or under `name`; replaces a clip of that name.
    void AddClip(AnimationClipRef c, const std::string& name = {});
    void RemoveClip(const std::string& name);
    int clipCount() const { return static_cast<int>(states_.size()); }
    AnimationState* state(const std::string& name);
    const AnimationState* state(const std::string& name) const;

    // Stops every other clip and starts this one from time 0. False for an unknown clip.
    bool Play();
    bool Play(const std::string& name);
    // Plays a clip from its start at the given speed and wrap, adding it first if it is new.
    bool PlayClip(const AnimationClipRef& clip, float speed, bool loop);
    // Fades this clip in and the others out over fadeLength seconds.
    bool CrossFade(const std::string& name, float fadeLength = 0.3f);
    void Stop();
    void Stop(const std::string& name);
    void Rewind(const std::string& name);
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;
    // The playing clip with the most weight (the one a cross-fade goes to), or null.
    const AnimationState* strongestPlaying() const;
    // Applies the pose of the playing clips at their current times.
    void Sample();
    // Moves the playing clips on by dt seconds: what Update does with the frame time.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    template <class V>
    void Reflect(V& v) {
        v("playAutomatically", playAutomatically)("updateMode", updateMode);
    }

private:
    void EnsureDefault();
    int IndexOf(const std::string& name) const;
    void SampleStates();
    void StopState(AnimationState& s, bool rewind);

    std::vector<AnimationState> states_;
    uint32_t serial_ = 0;  // bumped by every change of playback; ends an event pass
    bool autoPlayPending_ = false;
    PoseMixer mixer_;
};

}  // namespace qv
