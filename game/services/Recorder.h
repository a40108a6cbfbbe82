#pragma once
// The game's wrapper around the recording SDK: record, pause, resume and stop
// a run, and share the last recording. The static Instance points at the
// component from its creation on.
#include "engine/core/Component.h"

namespace qv {

class GameObject;

class Recorder : public Component {
    QV_COMPONENT(Recorder)
public:
    bool isEnable = false;          // the SDK said recording works on this device
    bool isAvailableVideo = false;  // a recording was started and is not yet uploaded

    template <class V>
    void Reflect(V& v) {
        v("isEnable", isEnable)("isAvailableVideo", isAvailableVideo);
    }

    static Recorder* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Each answers false and does nothing while isEnable is false.
    bool StartRecord();
    bool StopRecord();
    bool PauseRecord();
    bool ResumeRecord();
    bool ShareRecord();

    // The SDK's events.
    void HandleReady(bool ready);
    void HandleUploadCompleted(const std::string& videoId);
};

}  // namespace qv
