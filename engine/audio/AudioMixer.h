#pragma once
// Sound sources and their mix. The main thread owns the logical state: what
// plays, at which position, and when it ends, moved on only by Advance(dt).
// That makes "is this source busy" exact and identical in headless runs and
// with a real device. The device thread only renders from a locked copy.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace qv {

class AudioDevice;

enum class AudioOutput {
    Virtual,  // headless and tests: timing only, nothing is heard
    Device,   // the SDL2 output device, falling back to Virtual when there is none
};

struct AudioSourceId {
    uint32_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return slot != 0; }
    bool operator==(const AudioSourceId&) const = default;
};

class AudioMixer {
public:
    static constexpr int kSampleRate = 44100;

    explicit AudioMixer(AudioOutput output = AudioOutput::Virtual);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    bool hasDevice() const { return device_ != nullptr; }

    // Handles of destroyed sources stay harmless: every call on them is ignored.
    AudioSourceId CreateSource();
    void DestroySource(AudioSourceId id);
    bool Exists(AudioSourceId id) const { return Find(id) != nullptr; }
    size_t sourceCount() const { return liveSources_; }

    // Changing the clip stops the source.
    void SetClip(AudioSourceId id, AudioClipPtr clip);
    AudioClipPtr clip(AudioSourceId id) const;
    void SetPitch(AudioSourceId id, float pitch);  // playback rate, >= 0
    float pitch(AudioSourceId id) const;
    void SetVolume(AudioSourceId id, float volume);  // 0..1; silent sources still play
    float volume(AudioSourceId id) const;
    void SetLoop(AudioSourceId id, bool loop);
    bool loop(AudioSourceId id) const;

    void Play(AudioSourceId id);  // from the start
    void Stop(AudioSourceId id);
    bool IsPlaying(AudioSourceId id) const;
    float time(AudioSourceId id) const;  // position in the clip, seconds
    void SetTime(AudioSourceId id, float seconds);

    void SetMasterVolume(float volume);
    float masterVolume() const { return master_; }

    // Moves every playing source on by dt × pitch seconds of its clip.
    void Advance(double dt);

    // Mixes `frames` stereo frames (interleaved float) of what is playing.
    // Called by the device thread; offline tools and tests may call it too.
    void Render(float* out, int frames);

private:
    struct Source {
        uint32_t generation = 1;
        bool alive = false;
        AudioClipPtr clip;
        float pitch = 1, volume = 1;
        bool loop = false, playing = false;
        double position = 0;  // seconds
        uint32_t serial = 0;  // bumped whenever playback restarts, stops or seeks
    };
    // What the renderer may see of a source.
    struct Shared {
        AudioClipPtr clip;
        float pitch = 1, volume = 1;
        bool loop = false, playing = false;
        double startPosition = 0;
        uint32_t serial = 0;
    };
    // Renderer-only playhead; a cut sound fades out briefly instead of clicking.
    struct Voice {
        uint32_t serial = 0;
        bool active = false;
        AudioClipPtr clip;
        double frame = 0, step = 0;
        float gain = 0;
        int fadeIn = 0;  // frames of the start-up fade already played
        AudioClipPtr tailClip;
        double tailFrame = 0, tailStep = 0;
        float tailGain = 0;
        int tailLeft = 0;
    };

    Source* Find(AudioSourceId id);
    const Source* Find(AudioSourceId id) const;
    void Publish(uint32_t slot);
    void Restart(Source& s, uint32_t slot, double position, bool playing);
    void RenderVoice(Voice& v, const Shared& s, float master, float* out, int frames);

    std::vector<Source> sources_;  // slot 0 is never used
    std::vector<uint32_t> freeSlots_;
    size_t liveSources_ = 0;
    float master_ = 1;

    std::mutex sharedMutex_;
    std::vector<Shared> shared_;
    float sharedMaster_ = 1;

    // Whoever renders (the device thread) holds this.
    std::mutex renderMutex_;
    std::vector<Shared> snapshot_;
    std::vector<Voice> voices_;

    std::unique_ptr<AudioDevice> device_;
};

}  // namespace qv
