#pragma once
// A sound player on a scene object: a clip with pitch, volume and loop, and
// play / stop / is-playing. It plays through the world's AudioSystem; in a
// world without one it stays silent and never reports playing. A source on
// an inactive object does not play, and deactivating it stops the sound.
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace qv {

class AudioSource : public Component {
    QV_COMPONENT(AudioSource)
public:
    AudioSource() = default;
    // A copy takes the settings, not the sound that is playing.
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    void SetClip(AudioClipPtr clip);  // stops the source
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    void Play();  // from the start
    void Stop();
    bool isPlaying() const;
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class V>
    void Reflect(V& v) {
        v("pitch", pitch_)("volume", volume_)("loop", loop_)("playOnAwake", playOnAwake_);
    }

private:
    // The mixer voice, made on first use so that templates never hold one.
    AudioMixer* Bind();
    AudioMixer* Bound() const;
    void Release();

    AudioClipPtr clip_;
    float pitch_ = 1;
    float volume_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = false;
    std::weak_ptr<AudioMixer> mixer_;
    AudioSourceId id_;
};

}  // namespace qv
