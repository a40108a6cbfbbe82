/*
 * Guards the ScreenRecorder service behind one current Recorder component. Start subscribes to its
 * events; the ready event sets isEnable, which gates the five recording calls, and starting a
 * recording or completing an upload switches isAvailableVideo.
 */
#include "game/services/Recorder.h"

#include "engine/platform/ScreenRecorder.h"
#include "game/localization/AllLanguages.h"
#include "game/state/Modules.h"

namespace qv {

namespace {

Ref<Recorder>& Current() {
    static Ref<Recorder> instance;
    return instance;
}

}  // namespace

// Null until a Recorder has run Awake, and again after the current one is destroyed, so callers
// must test it.
Recorder* Recorder::Instance() {
    return Current().get();
}

void Recorder::Awake() {
    Current() = Ref<Recorder>(this);
}

void Recorder::Start() {
    ScreenRecorder& sdk = ScreenRecorder::Instance();
    // The callbacks hold a Ref and test it at each event, because the service may report after
    // this component has gone.
    Ref<Recorder> self(this);
    sdk.SubscribeReady([self](bool ready) {
        if (Recorder* r = self.get()) r->HandleReady(ready);
    });
    sdk.SubscribeUploadCompleted([self](const std::string& id) {
        if (Recorder* r = self.get()) r->HandleUploadCompleted(id);
    });
}

void Recorder::OnDestroy() {
    // If a newer Recorder has already taken over in Awake, the older one must not clear its entry.
    if (Current().get() == this) Current() = Ref<Recorder>();
}

void Recorder::HandleReady(bool ready) {
    isEnable = ready;
}

void Recorder::HandleUploadCompleted(const std::string&) {
    isAvailableVideo = false;
}

bool Recorder::StartRecord() {
    if (!isEnable) return false;
    ScreenRecorder::Instance().StartRecording();
    // Set at the start, not at the stop, so a running recording already counts as a video.
    isAvailableVideo = true;
    return true;
}

bool Recorder::StopRecord() {
    if (!isEnable) return false;
    ScreenRecorder& sdk = ScreenRecorder::Instance();
    // A paused recording can be stopped too, without resuming it first.
    if (!sdk.IsRecording() && !sdk.IsPaused()) return false;
    sdk.StopRecording();
    return true;
}

bool Recorder::PauseRecord() {
    if (!isEnable) return false;
    ScreenRecorder& sdk = ScreenRecorder::Instance();
    if (!sdk.IsRecording()) return false;
    sdk.PauseRecording();
    return true;
}

bool Recorder::ResumeRecord() {
    if (!isEnable) return false;
    ScreenRecorder& sdk = ScreenRecorder::Instance();
    if (!sdk.IsPaused()) return false;
    sdk.ResumeRecording();
    return true;
}

bool Recorder::ShareRecord() {
    if (!isEnable) return false;
    ScreenRecorder& sdk = ScreenRecorder::Instance();
    // The metadata is set before the dialog opens. True means the dialog was requested, not that
    // anything was shared.
    sdk.SetMetadata("name", AllLanguages::notifiTitle[Modules::indexLanguage]);
    sdk.SetMetadata("score", static_cast<double>(Modules::totalScore));
    sdk.ShowShareDialog();
    return true;
}

}  // namespace qv
