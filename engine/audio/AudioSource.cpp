/*
 * Keeps the sound settings in the component's own fields and mirrors them to a mixer source that
 * exists only once it is needed. Setters store the value first and forward it only if Bound()
 * finds a live source; Play() and SetTime() go through Bind(), which may create one. Release()
 * hands the source back.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace qv {

// mixer_ and id_ are left out, so the copy starts unbound. With a shared id_, destroying one copy
// would destroy the other's source.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip_(o.clip_),
      pitch_(o.pitch_),
      volume_(o.volume_),
      loop_(o.loop_),
      playOnAwake_(o.playOnAwake_) {}

AudioSource::~AudioSource() {
    Release();
}

AudioMixer* AudioSource::Bound() const {
    std::shared_ptr<AudioMixer> m = mixer_.lock();
    // The returned pointer does not keep the mixer alive, so use it at once and don't store it.
    return m && m->Exists(id_) ? m.get() : nullptr;
}

AudioMixer* AudioSource::Bind() {
    if (AudioMixer* m = Bound()) return m;
    if (!gameObject()) return nullptr;
    AudioSystem* system = gameObject()->world().GetSystem<AudioSystem>();
    if (!system) return nullptr;
    mixer_ = system->sharedMixer();
    AudioMixer& m = system->mixer();
    id_ = m.CreateSource();
    m.SetClip(id_, clip_);
    m.SetPitch(id_, pitch_);
    m.SetVolume(id_, volume_);
    m.SetLoop(id_, loop_);
    return &m;
}

void AudioSource::Release() {
    // The weak pointer lets a component outlive its mixer. Resetting both members makes a second
    // call harmless, as when OnDestroy() is followed by the destructor.
    if (std::shared_ptr<AudioMixer> m = mixer_.lock()) m->DestroySource(id_);
    mixer_.reset();
    id_ = {};
}

void AudioSource::SetClip(AudioClipPtr clip) {
    clip_ = std::move(clip);
    if (AudioMixer* m = Bound()) m->SetClip(id_, clip_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
    if (AudioMixer* m = Bound()) m->SetPitch(id_, pitch_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = volume;
    if (AudioMixer* m = Bound()) m->SetVolume(id_, volume_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (AudioMixer* m = Bound()) m->SetLoop(id_, loop_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    AudioMixer* m = Bind();
    if (!m) return;
    // Fields may have been set by scene data behind the setters' backs.
    if (m->clip(id_) != clip_) m->SetClip(id_, clip_);
    m->SetPitch(id_, pitch_);
    m->SetVolume(id_, volume_);
    m->SetLoop(id_, loop_);
    m->Play(id_);
}

void AudioSource::Stop() {
    if (AudioMixer* m = Bound()) m->Stop(id_);
}

bool AudioSource::isPlaying() const {
    AudioMixer* m = Bound();
    return m && m->IsPlaying(id_);
}

float AudioSource::time() const {
    AudioMixer* m = Bound();
    return m ? m->time(id_) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (AudioMixer* m = Bind()) m->SetTime(id_, seconds);
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Release();
}

}  // namespace qv
