#pragma once
// Our gameplay recording SDK: records the game's window at 30 frames a second
// into <data dir>/recordings/ (H.264 in MP4), pauses and resumes, and shares
// the last recording by uploading it to the game's server and opening its
// share page in the browser. It is ready only where a window renders; headless
// it never reports ready and every operation does nothing.
//
// Main thread only. The engine host drives it: Update at the start of each
// frame (events are delivered there), CaptureFrame after the frame is rendered.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qv {

class FrameGrabber;
class VideoEncoder;
class Window;

struct RecordingSettings {
    int fps = 30;
    std::string uploadBase;  // the server's base address, ending in "/"; empty: no sharing
    std::string deviceId;    // sent with uploads: the server allows one a minute per device
    long uploadTimeoutMs = 120000;
};

class ScreenRecorder {
public:
    static ScreenRecorder& Instance();
    ScreenRecorder(const ScreenRecorder&) = delete;
    ScreenRecorder& operator=(const ScreenRecorder&) = delete;

    RecordingSettings& settings() { return settings_; }

    // Events, delivered on the main thread. Subscribing to readiness reports the
    // current state at the next Update.
    void SubscribeReady(std::function<void(bool ready)> handler);
    void SubscribeUploadCompleted(std::function<void(const std::string& videoId)> handler);

    void StartRecording();
    void StopRecording();
    void PauseRecording();
    void ResumeRecording();
    bool IsRecording() const { return state_ == State::recording; }
    bool IsPaused() const { return state_ == State::paused; }
    bool ready() const { return ready_; }

    // Attributes sent with the next upload.
    void SetMetadata(const std::string& key, const std::string& text);
    void SetMetadata(const std::string& key, double number);
    // Uploads the last recording (once it is finished) and opens its share page.
    void ShowShareDialog();

    // --- the engine host's side ---
    // A window that renders (GL) makes the SDK ready; recordings go under dataDir.
    // With the window, frames are read back on a thread of their own.
    void Attach(bool rendersWindow, const std::string& dataDir, Window* window = nullptr);
    // Finishes a recording in progress and waits for the file and any upload.
    void Detach();
    void Update();
    void CaptureFrame(int width, int height);

    // Figures: the main thread's CPU time per captured frame, and the files.
    double captureMsMean() const { return captures_ ? captureMsTotal_ / captures_ : 0; }
    double captureMsMax() const { return captureMsMax_; }
    int64_t captures() const { return captures_; }
    const std::string& lastRecording() const { return lastRecording_; }
    bool busy() const;  // a file being finished or an upload in flight
    static std::string RecordingsDir(const std::string& dataDir);

private:
    ScreenRecorder();
    ~ScreenRecorder();
    enum class State { stopped, recording, paused };

    void Post(std::function<void()> event);  // from workers, delivered by Update
    void FinishFile();
    void Upload(const std::string& path);
    std::string NewRecordingPath() const;
    double RecordedSeconds() const;

    RecordingSettings settings_;
    bool ready_ = false;
    bool readyDelivered_ = false;
    std::function<void(bool)> onReady_;
    std::function<void(const std::string&)> onUploadCompleted_;
    std::string dataDir_;
    Window* window_ = nullptr;
    State state_ = State::stopped;

    std::unique_ptr<FrameGrabber> grabber_;
    std::unique_ptr<VideoEncoder> encoder_;
    std::vector<std::unique_ptr<VideoEncoder>> finishing_;  // waiting for their workers
    std::vector<uint8_t> frame_;
    int64_t ticksEmitted_ = 0;
    std::chrono::steady_clock::time_point segmentStart_{};
    double recordedBefore_ = 0;  // seconds recorded before the latest resume

    std::map<std::string, std::string> metadata_;
    std::string lastRecording_;
    bool finishingFile_ = false;
    bool shareWhenFinished_ = false;
    std::thread uploader_;
    bool uploading_ = false;
    std::atomic<bool> cancelUpload_{false};  // quitting never waits for a slow server

    double captureMsTotal_ = 0, captureMsMax_ = 0;
    int64_t captures_ = 0;

    mutable std::mutex mutex_;
    std::vector<std::function<void()>> events_;  // guarded
};

}  // namespace qv
