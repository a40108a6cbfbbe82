// The recording SDK in a page: it reports itself not ready, so the game shows
// recording as not available and every operation does nothing, as headless.
#include "engine/platform/ScreenRecorder.h"
#include "engine/platform/VideoEncoder.h"
#include "engine/render/FrameGrabber.h"

namespace qv {

// Lives as long as the page; it never owns an encoder, so it needs no destructor.
ScreenRecorder& ScreenRecorder::Instance() {
    static ScreenRecorder* recorder = new ScreenRecorder();
    return *recorder;
}

ScreenRecorder::ScreenRecorder() = default;

void ScreenRecorder::Attach(bool, const std::string& dataDir, Window*) {
    ready_ = false;
    readyDelivered_ = false;
    dataDir_ = dataDir;
}

void ScreenRecorder::Detach() {
    onReady_ = nullptr;
    onUploadCompleted_ = nullptr;
}

bool ScreenRecorder::busy() const {
    return false;
}

void ScreenRecorder::Update() {
    if (onReady_ && !readyDelivered_) {
        readyDelivered_ = true;
        onReady_(ready_);
    }
}

// Never ready: nothing to start, stop, capture or share.
void ScreenRecorder::StartRecording() {}
void ScreenRecorder::StopRecording() {}
void ScreenRecorder::PauseRecording() {}
void ScreenRecorder::ResumeRecording() {}
void ScreenRecorder::CaptureFrame(int, int) {}
void ScreenRecorder::ShowShareDialog() {}

void ScreenRecorder::SetMetadata(const std::string& key, const std::string& text) {
    metadata_[key] = text;
}

void ScreenRecorder::SetMetadata(const std::string& key, double number) {
    metadata_[key] = std::to_string(number);
}

}  // namespace qv
