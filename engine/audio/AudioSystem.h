#pragma once
// The world's sound service. It owns the mixer and moves its clock on once a
// frame by real (unscaled) time: a paused game keeps its music, and in a
// headless run the frame step is the exact playback time.
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/core/System.h"

namespace qv {

class AudioSystem : public System {
public:
    explicit AudioSystem(AudioOutput output = AudioOutput::Virtual)
        : mixer_(std::make_shared<AudioMixer>(output)) {}

    AudioMixer& mixer() { return *mixer_; }
    const std::shared_ptr<AudioMixer>& sharedMixer() const { return mixer_; }

    void FrameStart(World& world) override;

private:
    std::shared_ptr<AudioMixer> mixer_;
};

}  // namespace qv
