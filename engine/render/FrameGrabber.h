#pragma once
// Reads the rendered screen back without stalling the frame: each grab starts
// an asynchronous copy into one of three pixel buffer objects and collects the
// copy started two grabs earlier, which the GPU has long finished. Needs the
// window's GL context current; destroy it before the window.
#include <cstdint>
#include <vector>

namespace qv {

class FrameGrabber {
public:
    FrameGrabber() = default;
    ~FrameGrabber();
    FrameGrabber(const FrameGrabber&) = delete;
    FrameGrabber& operator=(const FrameGrabber&) = delete;

    // Starts reading the back buffer (width × height from the bottom left). When an
    // earlier read is complete, its BGRA rows (bottom-up) go to `out` and its size to
    // *outWidth/*outHeight, and the answer is true.
    bool Grab(int width, int height, std::vector<uint8_t>& out, int* outWidth, int* outHeight);
    // Forgets reads in flight (a pause or a stop): the next grab starts afresh.
    void Reset();

    static constexpr int kRing = 3;

private:
    struct Slot {
        unsigned buffer = 0;
        int width = 0, height = 0;
        bool pending = false;
    };
    Slot slots_[kRing];
    int next_ = 0;
};

}  // namespace qv
