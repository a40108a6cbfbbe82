#pragma once
// --record-run: presses the record button when the first run starts and, back
// on the menu after it, the share button, so a bot session leaves a shared
// recording. It presses only what a player could press (shown, interactable).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {

class AutoPlayer;
class PageMainGame;

class RecordSession : public Component {
    QV_COMPONENT(RecordSession)
public:
    void Update() override;
    bool shared() const { return step_ == Step::shared; }

private:
    enum class Step { waitRun, recording, shared };
    Step step_ = Step::waitRun;
    float since_ = 0;
    static constexpr float kClipSeconds = 20;
    float recorded_ = 0;   // seconds of play recorded
    bool stopped_ = false;  // the clip is made: on the way home
    Ref<PageMainGame> page_;
    Ref<AutoPlayer> player_;
};

}  // namespace qv
