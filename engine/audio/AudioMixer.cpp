/*
 * Tracks sounds on two separate clocks: Advance moves the game-side position by dt, while Render
 * moves each voice's own cursor as samples are requested, on the audio thread when a device is
 * open. Setters change a Source and Publish copies it to shared_ under a lock; Render works from a
 * snapshot of that. A changed serial tells a voice to restart, while volume, pitch and loop take
 * effect without one. Both tables use the same slot numbers, and slot 0 is reserved as no source.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/audio/AudioDevice.h"

namespace qv {

namespace {
// Positions this close to the end count as the end, so that 0.5 s of frames
// finish a 0.5 s clip despite rounding.
constexpr double kEndEpsilon = 1e-9;
constexpr int kFadeFrames = 220;      // ~5 ms fade of a sound that is cut off
constexpr int kFadeInFrames = 48;     // ~1 ms: no click, yet a drum keeps its punch
constexpr float kGainSmooth = 0.02f;  // per-sample approach of a changed volume

// Up to 0.9 the signal is unchanged; beyond it tanh bends the excess towards 1 without a jump at
// the knee. An input of 1.2 gives 0.9 + 0.1 * tanh(3), about 0.9995.
float SoftClip(float x) {
    const float knee = 0.9f;
    float a = std::fabs(x);
    if (a <= knee) return x;
    float y = knee + (1 - knee) * std::tanh((a - knee) / (1 - knee));
    return x < 0 ? -y : y;
}

// Linear interpolation between neighbouring frames; past the end reads 0
// unless the clip loops.
inline float Read(const AudioClip& c, double frame, int channel, bool loop) {
    size_t n = c.frames();
    size_t i = static_cast<size_t>(frame);
    if (i >= n) return 0;
    float frac = static_cast<float>(frame - double(i));
    size_t j = i + 1;
    // In a loop the last frame blends into frame 0, which avoids a step at the seam. Frame 2.25
    // mixes three quarters of frame 2 with one quarter of frame 3.
    float b = j < n ? c.Sample(j, channel) : (loop ? c.Sample(0, channel) : 0.0f);
    float a = c.Sample(i, channel);
    return a + (b - a) * frac;
}
}  // namespace

AudioMixer::AudioMixer(AudioOutput output) : sources_(1), shared_(1) {
    if (output != AudioOutput::Device) return;
    std::string error;
    // The audio thread may call Render as soon as the device starts, so the tables are set up
    // before this point.
    device_ = AudioDevice::Open(
        kSampleRate, [this](float* out, int n) { Render(out, n); }, error);
    if (!device_)
        std::fprintf(stderr, "audio: no output device (%s), continuing without sound\n",
                     error.c_str());
}

AudioMixer::~AudioMixer() {
    // Closing the device waits for a running callback, so Render is finished before the members it
    // uses are destroyed.
    device_.reset();
}

AudioMixer::Source* AudioMixer::Find(AudioSourceId id) {
    if (id.slot == 0 || id.slot >= sources_.size()) return nullptr;
    Source& s = sources_[id.slot];
    // A reused slot has a newer generation, so an old id finds nothing instead of controlling
    // someone else's sound.
    return s.alive && s.generation == id.generation ? &s : nullptr;
}

const AudioMixer::Source* AudioMixer::Find(AudioSourceId id) const {
    return const_cast<AudioMixer*>(this)->Find(id);
}

AudioSourceId AudioMixer::CreateSource() {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(sources_.size());
        sources_.emplace_back();
        // Render copies shared_ from another thread, so growing it needs the lock; sources_ is not
        // read there.
        std::lock_guard lock(sharedMutex_);
        shared_.emplace_back();
    }
    Source& s = sources_[slot];
    uint32_t generation = s.generation;
    uint32_t serial = s.serial;
    // Resets the settings but carries generation and serial over. The raised serial makes the
    // slot's voice drop whatever its previous owner was playing.
    s = Source{};
    s.generation = generation;
    s.serial = serial + 1;
    s.alive = true;
    ++liveSources_;
    Publish(slot);
    return {slot, generation};
}

void AudioMixer::DestroySource(AudioSourceId id) {
    Source* s = Find(id);
    if (!s) return;
    s->clip.reset();
    s->playing = false;
    s->alive = false;
    // The new serial makes the voice fade out, using its own reference to the clip; the new
    // generation invalidates existing ids.
    s->serial++;
    s->generation++;
    --liveSources_;
    Publish(id.slot);
    freeSlots_.push_back(id.slot);
}

void AudioMixer::Publish(uint32_t slot) {
    const Source& s = sources_[slot];
    std::lock_guard lock(sharedMutex_);
    Shared& d = shared_[slot];
    d.clip = s.clip;
    d.pitch = s.pitch;
    d.volume = s.volume;
    d.loop = s.loop;
    d.playing = s.playing;
    // A voice reads this only when the serial changes, so publishing a new volume does not move
    // its cursor.
    d.startPosition = s.position;
    d.serial = s.serial;
}

// Position, playing flag and serial are published together, so Render cannot see a restart with
// the old position.
void AudioMixer::Restart(Source& s, uint32_t slot, double position, bool playing) {
    s.position = position;
    s.playing = playing;
    s.serial++;
    Publish(slot);
}

void AudioMixer::SetClip(AudioSourceId id, AudioClipPtr clip) {
    Source* s = Find(id);
    if (!s) return;
    s->clip = std::move(clip);
    Restart(*s, id.slot, 0, false);
}

AudioClipPtr AudioMixer::clip(AudioSourceId id) const {
    const Source* s = Find(id);
    return s ? s->clip : nullptr;
}

void AudioMixer::SetPitch(AudioSourceId id, float pitch) {
    Source* s = Find(id);
    if (!s) return;
    // Pitch 0 holds the sound in place, and negative values become 0 because playback does not run
    // backwards.
    s->pitch = std::isfinite(pitch) ? std::max(0.0f, pitch) : 1.0f;
    Publish(id.slot);
}

float AudioMixer::pitch(AudioSourceId id) const {
    const Source* s = Find(id);
    return s ? s->pitch : 1.0f;
}

void AudioMixer::SetVolume(AudioSourceId id, float volume) {
    Source* s = Find(id);
    if (!s) return;
    s->volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    Publish(id.slot);
}

float AudioMixer::volume(AudioSourceId id) const {
    const Source* s = Find(id);
    return s ? s->volume : 0.0f;
}

void AudioMixer::SetLoop(AudioSourceId id, bool loop) {
    Source* s = Find(id);
    if (!s) return;
    s->loop = loop;
    Publish(id.slot);
}

bool AudioMixer::loop(AudioSourceId id) const {
    const Source* s = Find(id);
    return s && s->loop;
}

void AudioMixer::Play(AudioSourceId id) {
    Source* s = Find(id);
    if (!s) return;
    // An empty clip never counts as playing.
    bool playable = s->clip && s->clip->frames() > 0;
    Restart(*s, id.slot, 0, playable);
}

void AudioMixer::Stop(AudioSourceId id) {
    Source* s = Find(id);
    if (!s) return;
    Restart(*s, id.slot, 0, false);
}

bool AudioMixer::IsPlaying(AudioSourceId id) const {
    const Source* s = Find(id);
    return s && s->playing;
}

float AudioMixer::time(AudioSourceId id) const {
    const Source* s = Find(id);
    return s ? static_cast<float>(s->position) : 0.0f;
}

void AudioMixer::SetTime(AudioSourceId id, float seconds) {
    Source* s = Find(id);
    if (!s || !s->clip || !std::isfinite(seconds)) return;
    double len = s->clip->lengthSeconds();
    // The latest position is the start of the last frame: 0.999 s for a one-second clip at 1000
    // Hz. Seeking a stopped source does not start it, and Play begins at 0 regardless.
    double t = std::clamp(double(seconds), 0.0, std::max(0.0, len - 1.0 / s->clip->sampleRate()));
    Restart(*s, id.slot, t, s->playing);
}

void AudioMixer::SetMasterVolume(float volume) {
    master_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    std::lock_guard lock(sharedMutex_);
    sharedMaster_ = master_;
}

void AudioMixer::Advance(double dt) {
    // Written this way round so that NaN is rejected too.
    if (!(dt > 0)) return;
    for (uint32_t slot = 1; slot < sources_.size(); ++slot) {
        Source& s = sources_[slot];
        if (!s.alive || !s.playing) continue;
        double len = s.clip ? s.clip->lengthSeconds() : 0;
        s.position += dt * s.pitch;
        if (s.position + kEndEpsilon < len) continue;
        if (s.loop && len > 0) {
            // Overshoot carries into the next round: with length 2, a position of 2.2 becomes 0.2.
            // A remainder within the tolerance of the end becomes 0.
            s.position = std::fmod(s.position, len);
            if (s.position + kEndEpsilon >= len) s.position = 0;
            continue;
        }
        // The renderer plays out its own copy to the end: only the flag changes.
        s.playing = false;
        s.position = 0;
        Publish(slot);
    }
}

void AudioMixer::Render(float* out, int frames) {
    // Guards voices_ and snapshot_, which persist between calls.
    std::lock_guard renderLock(renderMutex_);
    float master;
    {
        // Held only for the copy, so game calls do not wait for mixing. The copied clip pointers
        // keep the samples alive meanwhile.
        std::lock_guard lock(sharedMutex_);
        snapshot_ = shared_;
        master = sharedMaster_;
    }
    if (voices_.size() < snapshot_.size()) voices_.resize(snapshot_.size());
    std::memset(out, 0, sizeof(float) * 2 * size_t(std::max(0, frames)));
    for (size_t i = 1; i < snapshot_.size(); ++i)
        RenderVoice(voices_[i], snapshot_[i], master, out, frames);
    for (int i = 0; i < frames * 2; ++i) out[i] = SoftClip(out[i]);
}

// Mixes one slot into the buffer: the fading tail of a sound that was cut off, then the current
// one. On a new serial the old sound moves into the tail, and a tail still fading there is
// replaced.
void AudioMixer::RenderVoice(Voice& v, const Shared& s, float master, float* out, int frames) {
    float target = s.volume * master;
    if (s.serial != v.serial) {
        if (v.active && v.clip && v.gain > 0) {
            v.tailClip = v.clip;
            v.tailFrame = v.frame;
            v.tailStep = v.step;
            // A sound cut during its fade-in must fade from the level it had reached: after 24 of
            // 48 frames, the tail starts at half gain.
            v.tailGain = v.gain * std::min(1.0f, float(v.fadeIn) / kFadeInFrames);
            v.tailLeft = kFadeFrames;
        }
        v.serial = s.serial;
        v.clip = s.clip;
        v.active = s.playing && s.clip && s.clip->frames() > 0;
        // Seconds become frames at the clip's own rate, so 0.5 s at 22050 Hz is frame 11025.
        v.frame = v.clip ? s.startPosition * v.clip->sampleRate() : 0;
        // Loops and seeks may start mid-wave; a very short fade hides the step.
        v.gain = target;
        v.fadeIn = 0;
    }

    if (v.tailLeft > 0 && v.tailClip) {
        const AudioClip& c = *v.tailClip;
        int n = std::min(frames, v.tailLeft);
        for (int i = 0; i < n; ++i) {
            // tailLeft survives between calls, so the ramp continues smoothly when a fade spans
            // two buffers.
            float g = v.tailGain * float(v.tailLeft - i) / kFadeFrames;
            out[2 * i] += Read(c, v.tailFrame, 0, false) * g;
            out[2 * i + 1] += Read(c, v.tailFrame, 1, false) * g;
            v.tailFrame += v.tailStep;
        }
        v.tailLeft -= n;
        if (v.tailLeft <= 0) v.tailClip.reset();
    }

    // Comes after the tail, so a stopped source still fades out.
    if (!v.active || !v.clip) return;
    const AudioClip& c = *v.clip;
    const double total = double(c.frames());
    // A clip recorded at half of kSampleRate advances 0.5 frames per output sample at pitch 1, and
    // a whole frame at pitch 2.
    v.step = double(s.pitch) * c.sampleRate() / kSampleRate;
    float g = v.gain;
    for (int i = 0; i < frames; ++i) {
        if (v.frame >= total) {
            if (!s.loop) {
                v.active = false;
                break;
            }
            // The fraction past the end is kept: with 1000 frames, 1000.4 continues at 0.4, which
            // holds the loop's timing.
            v.frame = std::fmod(v.frame, total);
        }
        // Each sample closes 2% of the remaining gap, so a jump from 0 to 1 goes 0.02, 0.0396 and
        // so on instead of clicking.
        g += (target - g) * kGainSmooth;
        float k = g;
        if (v.fadeIn < kFadeInFrames) k *= float(v.fadeIn++) / kFadeInFrames;
        out[2 * i] += Read(c, v.frame, 0, s.loop) * k;
        out[2 * i + 1] += Read(c, v.frame, 1, s.loop) * k;
        v.frame += v.step;
    }
    v.gain = g;
}

}  // namespace qv
