// What the desktop and the page recorders share: where clips are kept and who hears of them.
#include "engine/platform/ScreenRecorder.h"

namespace qv {

std::string ScreenRecorder::RecordingsDir(const std::string& dataDir) {
    return dataDir + "/recordings";
}

void ScreenRecorder::SubscribeReady(std::function<void(bool)> handler) {
    onReady_ = std::move(handler);
    readyDelivered_ = false;
}

void ScreenRecorder::SubscribeUploadCompleted(std::function<void(const std::string&)> handler) {
    onUploadCompleted_ = std::move(handler);
}

}  // namespace qv
