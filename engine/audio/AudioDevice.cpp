#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace qv {

namespace {
// ALSA prints a screenful of its own errors when there is no sound card; the
// caller reports the failure in one line instead.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};
}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(int sampleRate, RenderFn render,
                                               std::string& error) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0) {
        error = std::string("audio driver '") + (driver ? driver : "none") + "' has no output";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }

    std::unique_ptr<AudioDevice> dev(new AudioDevice());
    dev->render_ = std::move(render);
    dev->driver_ = driver;

    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // ~12 ms: short enough that a tap sounds at once
    want.callback = &AudioDevice::Callback;
    want.userdata = dev.get();
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants.
    dev->deviceId_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev->deviceId_ == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(dev->deviceId_, 0);
    return dev;
}

AudioDevice::~AudioDevice() {
    if (deviceId_ == 0) return;
    // Closing waits for a running callback, so render_ outlives its last use.
    SDL_CloseAudioDevice(deviceId_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
    auto* dev = static_cast<AudioDevice*>(self);
    int frames = bytes / static_cast<int>(2 * sizeof(float));
    dev->render_(reinterpret_cast<float*>(stream), frames);
}

}  // namespace qv
