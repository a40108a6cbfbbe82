#pragma once
// The frame grabber's worker thread: waits for the GPU's copy of a frame (a fence)
// and reads the copy's texture into memory in its own shared GL context, so the
// pixel copy, which a software GL does on the CPU, stays off the frame loop.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace qv {

class GLWorkerContext;

class FrameReader {
public:
    struct Job {
        int slot = 0;
        unsigned texture = 0;   // RGBA8, shared with the main context
        void* fence = nullptr;  // GLsync after the copy into `texture`; the reader deletes it
        int width = 0, height = 0;
        uint64_t generation = 0;
        bool ok = false;              // set by the reader: `pixels` hold the frame
        std::vector<uint8_t> pixels;  // RGBA rows, bottom-up
    };

    // Starts the thread and waits until the context is current there; ok() tells.
    explicit FrameReader(std::unique_ptr<GLWorkerContext> context);
    ~FrameReader();  // stops the thread; fences of jobs never read are deleted here
    FrameReader(const FrameReader&) = delete;
    FrameReader& operator=(const FrameReader&) = delete;

    bool ok() const { return ok_; }
    void Post(Job job);
    // The oldest finished job, if any.
    bool TakeDone(Job& job);

private:
    void Run();
    void Read(Job& job);

    std::unique_ptr<GLWorkerContext> context_;
    std::thread thread_;
    bool ok_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool started_ = false;      // guarded
    bool stop_ = false;         // guarded
    std::deque<Job> pending_;   // guarded
    std::deque<Job> done_;      // guarded
    unsigned framebuffer_ = 0;  // the reader context's own
};

}  // namespace qv
