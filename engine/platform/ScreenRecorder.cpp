/*
 * Records the rendered window to MP4 files and uploads the latest one for sharing. CaptureFrame
 * turns recorded time into ticks, opens the encoder at the first due tick and pushes it grabbed
 * pictures; stopping hands the encoder to a list where it finishes in the background. Encoder
 * callbacks and the upload thread never touch the recorder's plain state themselves: they queue
 * closures through Post, and Update runs them on the main thread. So Update must keep being called
 * for a finished file to become the last recording, for a waiting share to start and for an upload
 * to end.
 */
#include "engine/platform/ScreenRecorder.h"

#include <curl/curl.h>
#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/Application.h"
#include "engine/platform/Http.h"
#include "engine/platform/VideoEncoder.h"
#include "engine/render/FrameGrabber.h"
#include "engine/render/GLWorkerContext.h"
#include "engine/render/Window.h"

namespace qv {

namespace {

using Clock = std::chrono::steady_clock;

// The main thread's own CPU time: waiting for the GPU to finish a frame is not a cost of
// recording (the buffer swap would wait for it anyway).
double ThreadCpuMs() {
    // Seconds and nanoseconds are joined into milliseconds: 2 s and 500000 ns give 2000.5.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// At the end of the file fread gives 0, which libcurl takes as the end of the body.
size_t ReadFile(char* buffer, size_t size, size_t count, void* file) {
    return std::fread(buffer, size, count, static_cast<FILE*>(file));
}

// A non-zero result makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK, which Upload
// reports as stopped by quitting.
int AbortWhenCancelled(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

size_t KeepAnswer(char* data, size_t size, size_t count, void* user) {
    auto& text = *static_cast<std::string*>(user);
    const size_t n = size * count;
    // Returning fewer bytes than were offered makes libcurl fail the transfer. With 4000 bytes
    // held, a chunk of 200 is refused whole.
    if (text.size() + n > 4096) return 0;  // an id is short; anything longer is no answer
    text.append(data, n);
    return n;
}

// A video id as the server hands it out: lowercase hex only, so it is safe in a path.
bool IsVideoId(const std::string& id) {
    // The loop below would accept an empty id, so it is ruled out first.
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

ScreenRecorder& ScreenRecorder::Instance() {
    static ScreenRecorder recorder;
    return recorder;
}

ScreenRecorder::ScreenRecorder() = default;

// The flag goes up before the join, so a running transfer aborts instead of lasting until its
// timeout. The join itself is required: destroying a joinable std::thread ends the program.
ScreenRecorder::~ScreenRecorder() {
    cancelUpload_ = true;
    if (uploader_.joinable()) uploader_.join();
}

void ScreenRecorder::Attach(bool rendersWindow, const std::string& dataDir, Window* window) {
    ready_ = rendersWindow;
    window_ = rendersWindow ? window : nullptr;
    // Makes the next Update report the new readiness to a handler that is already subscribed.
    readyDelivered_ = false;
    dataDir_ = dataDir;
    if (!rendersWindow) return;
    // Files a crash left unfinished still play up to their last fragment: keep them.
    std::error_code ec;
    // With the error code, a folder that does not exist yet gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(RecordingsDir(dataDir), ec)) {
        const std::filesystem::path& p = entry.path();
        // stem() drops only the last extension, so run-X.mp4.part becomes run-X.mp4.
        if (p.extension() == ".part") std::filesystem::rename(p, p.parent_path() / p.stem(), ec);
    }
}

// The order matters. Files are completed first; the first Update may then start an upload that was
// waiting for its file, which is why cancelling comes after it. The second Update delivers the
// upload's outcome and clears uploading_. Handlers are dropped last so that they still hear both
// rounds.
void ScreenRecorder::Detach() {
    StopRecording();
    for (auto& encoder : finishing_) encoder->Wait();
    Update();              // the finished files' reports
    cancelUpload_ = true;  // the file stays in recordings/ and can be shared at the next launch
    if (uploader_.joinable()) uploader_.join();
    // Lowered again, or each upload after a later Attach would abort at once.
    cancelUpload_ = false;
    Update();
    finishing_.clear();
    grabber_.reset();  // while the GL context still exists
    window_ = nullptr;
    ready_ = false;
    onReady_ = nullptr;
    onUploadCompleted_ = nullptr;
}

bool ScreenRecorder::busy() const {
    return finishingFile_ || uploading_;
}

void ScreenRecorder::Post(std::function<void()> event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}

void ScreenRecorder::Update() {
    if (onReady_ && !readyDelivered_) {
        readyDelivered_ = true;
        onReady_(ready_);
    }
    // The queue is swapped out so that events run without the lock. An event that calls Post would
    // otherwise deadlock; as it is, what it posts waits for the next Update.
    std::vector<std::function<void()>> events;
    {
        std::lock_guard lock(mutex_);
        events.swap(events_);
    }
    for (auto& e : events) e();
}

std::string ScreenRecorder::NewRecordingPath() const {
    const std::string dir = RecordingsDir(dataDir_);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The stamp is only good to a second, so a second recording within it becomes run-X-2.mp4.
    // Unfinished .part files count as taken too.
    std::string path = dir + "/run-" + stamp + ".mp4";
    for (int n = 2;
         std::filesystem::exists(path, ec) || std::filesystem::exists(path + ".part", ec); ++n)
        path = dir + "/run-" + stamp + "-" + std::to_string(n) + ".mp4";
    return path;
}

// Pauses do not count: after 10 s recorded, a pause and a resume 2 s ago, this gives 12.
double ScreenRecorder::RecordedSeconds() const {
    double seconds = recordedBefore_;
    if (state_ == State::recording)
        seconds += std::chrono::duration<double>(Clock::now() - segmentStart_).count();
    return seconds;
}

// Only starts the clock. The file is opened by the first CaptureFrame that has a tick due, because
// the picture size is known there.
void ScreenRecorder::StartRecording() {
    if (!ready_ || state_ != State::stopped) return;
    state_ = State::recording;
    recordedBefore_ = 0;
    ticksEmitted_ = 0;
    segmentStart_ = Clock::now();
    if (grabber_) grabber_->Reset();
}

void ScreenRecorder::PauseRecording() {
    if (state_ != State::recording) return;
    // Must come before the state changes, since RecordedSeconds adds the running segment only
    // while recording.
    recordedBefore_ = RecordedSeconds();
    state_ = State::paused;
    if (grabber_) grabber_->Reset();
}

void ScreenRecorder::ResumeRecording() {
    if (state_ != State::paused) return;
    state_ = State::recording;
    segmentStart_ = Clock::now();
}

void ScreenRecorder::StopRecording() {
    if (state_ == State::stopped) return;
    state_ = State::stopped;
    if (grabber_) grabber_->Reset();
    // Does nothing when no frame was captured, as there is no encoder yet.
    FinishFile();
}

void ScreenRecorder::FinishFile() {
    if (!encoder_) return;
    finishingFile_ = true;
    encoder_->Finish([this](const std::string& path, const std::string& error) {
        // The closure waits for Update, so the members below change only on the main thread.
        Post([this, path, error] {
            finishingFile_ = false;
            if (!error.empty())
                std::fprintf(stderr, "quorvane: the recording failed: %s\n", error.c_str());
            if (path.empty()) return;
            lastRecording_ = path;
            if (shareWhenFinished_) {
                shareWhenFinished_ = false;
                Upload(path);
            }
        });
    });
    // The encoder has to outlive its background work. Moving it out also leaves encoder_ empty, so
    // a new recording can open its own file meanwhile.
    finishing_.push_back(std::move(encoder_));
}

void ScreenRecorder::CaptureFrame(int width, int height) {
    // Encoders whose files are done are let go here, off the hot path's way.
    const size_t finishing = finishing_.size();
    std::erase_if(finishing_, [](const std::unique_ptr<VideoEncoder>& e) {
        if (!e->finished()) return false;
        e->Wait();
        return true;
    });
    // The encoder's frames were freed on its own thread's heap: hand them back to the system.
    if (finishing_.size() < finishing) malloc_trim(0);
    if (state_ != State::recording) return;
    // The tick count that should exist by now. At 30 fps, 0 s gives 1, so the first picture is due
    // at once; 0.11 s gives floor(3.3) + 1 = 4. Calls that come faster than the frame rate leave
    // at the next line.
    const int64_t due = static_cast<int64_t>(std::floor(RecordedSeconds() * settings_.fps)) + 1;
    if (due <= ticksEmitted_) return;

    if (!encoder_) {
        auto encoder = std::make_unique<VideoEncoder>();
        std::string error;
        const std::string path = NewRecordingPath();
        if (!encoder->Open(path, width, height, settings_.fps, error)) {
            std::fprintf(stderr, "quorvane: cannot record: %s\n", error.c_str());
            // Stopping here keeps the failure from being retried and printed at every frame.
            state_ = State::stopped;
            return;
        }
        encoder_ = std::move(encoder);
    }
    if (!grabber_)
        grabber_ =
            std::make_unique<FrameGrabber>(window_ ? window_->CreateWorkerContext() : nullptr);
    // The per-frame cost: starting the encoder once per recording is not part of it.
    const double t0 = ThreadCpuMs();
    frame_ = encoder_->TakeBuffer();
    int fw = 0, fh = 0;
    // When no picture is ready, ticksEmitted_ stays as it is and the next picture covers the gap:
    // with 1 emitted and 4 due, it lasts 3 ticks. Video time thus keeps up with recorded time.
    if (grabber_->Grab(width, height, frame_, &fw, &fh)) {
        VideoFrame frame;
        frame.width = fw;
        frame.height = fh;
        frame.pixels = std::move(frame_);
        // Ticks not yet filled (the first reads in flight, a slow frame) go to this picture.
        frame.ticks = static_cast<int>(due - ticksEmitted_);
        ticksEmitted_ = due;
        encoder_->Push(std::move(frame));
    }
    // Calls that got no picture are counted too, so the mean is per attempt.
    const double ms = ThreadCpuMs() - t0;
    captureMsTotal_ += ms;
    captureMsMax_ = std::max(captureMsMax_, ms);
    ++captures_;
}

// Entries stay after an upload and go with each later one until overwritten.
void ScreenRecorder::SetMetadata(const std::string& key, const std::string& text) {
    metadata_[key] = text;
}

void ScreenRecorder::SetMetadata(const std::string& key, double number) {
    char text[32];
    // Rounds to a whole number: 1234.6 is sent as 1235.
    std::snprintf(text, sizeof text, "%.0f", number);
    metadata_[key] = text;
}

// A recording still open or being finished is shared later: the flag makes the closure from
// FinishFile call Upload. Otherwise the last complete file goes out now. A call during an upload
// is ignored.
void ScreenRecorder::ShowShareDialog() {
    if (!ready_ || uploading_) return;
    if (finishingFile_ || encoder_) {
        shareWhenFinished_ = true;  // shared as soon as its file is complete
        StopRecording();
        return;
    }
    if (!lastRecording_.empty()) Upload(lastRecording_);
}

void ScreenRecorder::Upload(const std::string& path) {
    if (settings_.uploadBase.empty()) {
        std::fprintf(stderr, "quorvane: no server to share the recording with\n");
        return;
    }
    // The previous thread has already posted its result, its last step, so this join is brief.
    // Assigning over a joinable thread would end the program.
    if (uploader_.joinable()) uploader_.join();
    uploading_ = true;
    std::string url =
        settings_.uploadBase + "videos?device=" + HttpForm::Escape(settings_.deviceId);
    for (const auto& [key, value] : metadata_)
        url += "&" + HttpForm::Escape(key) + "=" + HttpForm::Escape(value);
    // Settings are copied for the thread, which shares only the atomic cancel flag and the locked
    // event queue with the main thread.
    const std::string base = settings_.uploadBase;
    const long timeoutMs = settings_.uploadTimeoutMs;
    uploader_ = std::thread([this, path, url, base, timeoutMs] {
        std::string error, id;
        // Streamed from the file: a long recording never sits in memory whole.
        FILE* in = std::fopen(path.c_str(), "rb");
        // Stays -1 unless the file opens and seeks, which the check below turns into an error.
        curl_off_t size = -1;
        if (in && std::fseek(in, 0, SEEK_END) == 0) size = std::ftell(in);
        if (in) std::rewind(in);
        if (!in || size < 0) error = "cannot read " + path;
        long status = 0;
        if (error.empty()) {
            CURL* curl = curl_easy_init();
            curl_slist* headers = curl_slist_append(nullptr, "Content-Type: video/mp4");
            // An empty Expect header stops libcurl from sending "Expect: 100-continue" and waiting
            // for the reply before the body.
            headers = curl_slist_append(headers, "Expect:");
            curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
            curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
            // Keeps libcurl from using signals for timeouts, which does not suit a program with
            // several threads.
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
            // With no POSTFIELDS set, libcurl takes the body from the read callback; the size
            // below tells the server its length.
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadFile);
            curl_easy_setopt(curl, CURLOPT_READDATA, in);
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, size);
            curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, KeepAnswer);
            // Progress is off by default, and without this line the cancel callback would not be
            // called.
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, AbortWhenCancelled);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancelUpload_);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &id);
            CURLcode rc = curl_easy_perform(curl);
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            curl_slist_free_all(headers);
            curl_easy_cleanup(curl);
            // Checked from the transfer outwards: the status means something only after a complete
            // transfer, and the body is an id only with status 200. For other statuses it is the
            // server's message.
            if (rc == CURLE_ABORTED_BY_CALLBACK)
                error = "stopped by quitting; " + path + " is kept";
            else if (rc != CURLE_OK)
                error = curl_easy_strerror(rc);
            else if (status != 200)
                error = "the server answered " + std::to_string(status) + ": " + id;
            else if (!IsVideoId(id))
                error = "the server gave no video id";
        }
        if (in) std::fclose(in);
        // Runs in Update. The file stays on disk whatever the outcome, and lastRecording_ still
        // names it, so a failed share can be tried again.
        Post([this, error, id, base] {
            uploading_ = false;
            if (!error.empty()) {
                std::fprintf(stderr, "quorvane: sharing the recording failed: %s\n", error.c_str());
                return;
            }
            if (onUploadCompleted_) onUploadCompleted_(id);
            Application::OpenURL(base + "videos/" + id);
        });
    });
}

}  // namespace qv
