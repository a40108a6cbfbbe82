#pragma once
// H.264 in MP4 with FFmpeg's libraries, on a worker thread. Frames come in as
// RGBA rows bottom-up (as GL reads them); each carries how many 1/fps ticks it
// fills, so a game that renders slower than the video's rate keeps real time.
// The file is written as fragmented MP4 under a temporary name and renamed when
// finished, so a crash never leaves a file that looks complete.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qv {

struct VideoFrame {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // 4 bytes a pixel, R G B A, bottom-up rows
    int ticks = 1;                // frames of video this picture fills
};

class VideoEncoder {
public:
    static constexpr int kMaxWidth = 720;

    VideoEncoder() = default;
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // Starts the worker; the video's size is the source's, scaled down to at most
    // kMaxWidth wide, both sides even. False with `error` when FFmpeg cannot start.
    bool Open(const std::string& path, int sourceWidth, int sourceHeight, int fps,
              std::string& error);
    // Queues a frame; a full queue drops it (counted), so the game never waits.
    void Push(VideoFrame frame);
    // Finishes the file in the background; `done(path or empty, error)` runs on the worker.
    void Finish(std::function<void(const std::string& path, const std::string& error)> done);
    // Waits for Finish to complete (tests, shutdown).
    void Wait();

    bool open() const { return worker_.joinable(); }
    bool finished() const;  // Finish has written the file (or given up)
    int width() const { return width_; }
    int height() const { return height_; }
    int64_t framesWritten() const;
    int64_t framesDropped() const;
    // A buffer from the pool of spent frames, so steady recording allocates nothing.
    std::vector<uint8_t> TakeBuffer();

    static constexpr size_t kQueueMax = 8;

private:
    struct Impl;
    void Run();
    std::string path_;
    int width_ = 0, height_ = 0, sourceWidth_ = 0, sourceHeight_ = 0, fps_ = 30;
    std::thread worker_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<VideoFrame> queue_;                                      // guarded
    std::vector<std::vector<uint8_t>> spare_;                           // guarded
    bool finishing_ = false;                                            // guarded
    std::function<void(const std::string&, const std::string&)> done_;  // guarded
    int64_t written_ = 0, dropped_ = 0;                                 // guarded
    bool finished_ = false;                                             // guarded
    Impl* impl_ = nullptr;                                              // worker only after Open
};

}  // namespace qv
