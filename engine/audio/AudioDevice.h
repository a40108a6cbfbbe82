#pragma once
// The SDL2 output device. It pulls float32 stereo frames from a render
// function on SDL's audio thread; nothing game-visible is decided there.
#include <functional>
#include <memory>
#include <string>

namespace qv {

class AudioDevice {
public:
    using RenderFn = std::function<void(float* stereoOut, int frames)>;

    // Opens the default output device and starts it. Returns null with the
    // reason in `error` when there is no usable device (SDL's dummy driver
    // counts as none; its disk driver, which records to a file, is allowed).
    static std::unique_ptr<AudioDevice> Open(int sampleRate, RenderFn render, std::string& error);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    const std::string& driverName() const { return driver_; }

private:
    AudioDevice() = default;
    static void Callback(void* self, unsigned char* stream, int bytes);

    RenderFn render_;
    unsigned deviceId_ = 0;
    std::string driver_;
};

}  // namespace qv
