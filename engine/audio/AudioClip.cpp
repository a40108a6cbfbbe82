/*
 * Builds in-memory clips, holding channels to 1 or 2 and the rate to at least 1 so that dividing
 * by either works.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace qv {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(std::clamp(channels, 1, 2)),
      sampleRate_(std::max(1, sampleRate)) {
    // A trailing partial frame would make Sample() read past the end.
    samples_.resize(samples_.size() - samples_.size() % channels_);
    // Five stereo samples are cut to four, giving 2 frames; less than one full frame gives 0.
    frames_ = samples_.size() / channels_;
}

AudioClipPtr MakeAudioClip(std::string name, std::vector<float> samples, int channels,
                           int sampleRate) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), channels,
                                             sampleRate);
}

}  // namespace qv
