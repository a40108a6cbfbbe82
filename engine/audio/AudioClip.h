#pragma once
// A sound held in memory: interleaved float PCM, mono or stereo. Clips are
// immutable once built and shared between sources through AudioClipPtr.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace qv {

class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;

    AudioClip(std::string name, std::vector<float> samples, int channels = 1,
              int sampleRate = kDefaultSampleRate);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    size_t frames() const { return frames_; }
    float length() const { return static_cast<float>(lengthSeconds()); }
    double lengthSeconds() const { return double(frames_) / sampleRate_; }
    // Interleaved: frame f, channel c is samples()[f * channels() + c].
    const std::vector<float>& samples() const { return samples_; }
    float Sample(size_t frame, int channel) const {
        return samples_[frame * channels_ + (channel < channels_ ? channel : 0)];
    }

private:
    std::string name_;
    std::vector<float> samples_;
    int channels_;
    int sampleRate_;
    size_t frames_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

AudioClipPtr MakeAudioClip(std::string name, std::vector<float> samples, int channels = 1,
                           int sampleRate = AudioClip::kDefaultSampleRate);

}  // namespace qv
