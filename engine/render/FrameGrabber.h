#pragma once
// Reads the rendered screen back without stalling the frame. With a worker
// context, each grab only asks the GPU to copy the back buffer into one of three
// textures (which also resolves multisampling) and hands the copy to a reader
// thread; the pixels come back a grab or two later. Without one it falls back to
// pixel buffer objects mapped on the calling thread, collecting the read started
// two grabs earlier. Needs the window's GL context current; destroy it before the
// window.
#include <cstdint>
#include <memory>
#include <vector>

namespace qv {

class FrameReader;
class GLWorkerContext;

class FrameGrabber {
public:
    explicit FrameGrabber(std::unique_ptr<GLWorkerContext> worker = nullptr);
    ~FrameGrabber();
    FrameGrabber(const FrameGrabber&) = delete;
    FrameGrabber& operator=(const FrameGrabber&) = delete;

    // Starts reading the back buffer (width × height from the bottom left). When an
    // earlier read is complete, its RGBA rows (bottom-up) go to `out` and its size to
    // *outWidth/*outHeight, and the answer is true. Whatever `out` held is kept as
    // storage for a later read, so a caller that passes spent frames back allocates
    // nothing once recording runs.
    bool Grab(int width, int height, std::vector<uint8_t>& out, int* outWidth, int* outHeight);
    // Forgets reads in flight (a pause or a stop): the next grab starts afresh.
    void Reset();
    // The copy runs on the reader thread.
    bool threaded() const { return reader_ != nullptr; }

    static constexpr int kRing = 3;

private:
    struct Slot {
        unsigned buffer = 0;                    // pixel buffer (fallback)
        unsigned texture = 0, framebuffer = 0;  // copy target (threaded)
        int width = 0, height = 0;
        bool pending = false;
    };
    bool GrabThreaded(int width, int height, std::vector<uint8_t>& out, int* outWidth,
                      int* outHeight);
    bool GrabMapped(int width, int height, std::vector<uint8_t>& out, int* outWidth,
                    int* outHeight);
    void PrepareTexture(Slot& slot, int width, int height);
    void Keep(std::vector<uint8_t>&& storage);

    Slot slots_[kRing];
    int next_ = 0;
    uint64_t generation_ = 0;
    std::unique_ptr<FrameReader> reader_;
    std::vector<std::vector<uint8_t>> spare_;  // storage from reads nobody took
};

}  // namespace qv
