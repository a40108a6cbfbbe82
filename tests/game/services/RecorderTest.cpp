// The recorder on the real main scene: the record, stop and share controls and the
// share-video buttons of the dialogs, over the recording SDK's state machine.
#include "engine/platform/ScreenRecorder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/services/Recorder.h"
#include "game/startup/StartupFixture.h"
#include "game/ui/ButtonStatus.h"
#include "game/ui/MessagePauseGame.h"
#include "game/ui/PageMainGame.h"

namespace qv {
namespace {

class RecorderTest : public StartupFixture {
protected:
    void TearDown() override {
        ScreenRecorder::Instance().Detach();
        StartupFixture::TearDown();
    }

    // The main scene in a run; `ready` is what the SDK reports for this device.
    PageMainGame* StartRun(bool ready) {
        ScreenRecorder::Instance().Attach(ready, dir_);
        EXPECT_EQ(StartGame(world(), fonts_.get(), kMainGameScene), "");
        Frames(30);
        PageMainGame* page = PageMainGame::Find();
        if (!page) return nullptr;
        page->ClickPlayGame(false);
        Frames(240);
        return page;
    }
    // Frames as the engine host runs them: the SDK's events first.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ScreenRecorder::Instance().Update();
            Step();
        }
    }
    static bool LooksEnabled(const Ref<GameObject>& button) {
        ButtonStatus* look = button ? button->GetComponent<ButtonStatus>() : nullptr;
        return look && look->isEnabled();
    }
};

}  // namespace

TEST_F(RecorderTest, AnswersFollowTheRecordingState) {
    ASSERT_NE(StartRun(true), nullptr);
    Recorder* recorder = Recorder::Instance();
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(recorder->isEnable);
    const std::pair<bool (Recorder::*)(), bool> steps[] = {
        {&Recorder::StopRecord, false},    // nothing recording or paused
        {&Recorder::PauseRecord, false},   // nothing recording
        {&Recorder::ResumeRecord, false},  // nothing paused
        {&Recorder::StartRecord, true},
        {&Recorder::ResumeRecord, false},  // recording, not paused
        {&Recorder::PauseRecord, true},
        {&Recorder::PauseRecord, false},  // already paused
        {&Recorder::ResumeRecord, true},
        {&Recorder::StopRecord, true},
        {&Recorder::StopRecord, false},
    };
    int i = 0;
    for (const auto& [op, answer] : steps) EXPECT_EQ((recorder->*op)(), answer) << "step " << i++;
    // Stopping keeps the recording shareable until it is uploaded.
    EXPECT_TRUE(recorder->isAvailableVideo);
}

TEST_F(RecorderTest, RecordButtonCyclesAndShareButtonsFollowTheUpload) {
    PageMainGame* page = StartRun(true);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->imgRecordIcon);
    const std::pair<int, bool> presses[] = {{1, true}, {2, false}, {1, true}};
    for (const auto& [state, recording] : presses) {
        page->ButtonRecord();
        EXPECT_EQ(page->statusRecord, state);
        EXPECT_EQ(ScreenRecorder::Instance().IsRecording(), recording);
        EXPECT_EQ(page->imgRecordIcon->color,
                  recording ? page->colorRecordStart : page->colorRecordStop);
    }
    page->ButtonStopRecord();
    EXPECT_EQ(page->statusRecord, 0);
    EXPECT_FALSE(ScreenRecorder::Instance().IsRecording());
    EXPECT_FALSE(ScreenRecorder::Instance().IsPaused());

    // A recording awaits its upload: the pause dialog offers to share it.
    page->ButtonPauseGameClick();
    auto* pause = page->mesPauseGame->GetComponent<MessagePauseGame>();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(LooksEnabled(pause->butShareVideo));
    pause->ButtonHomeClick();  // back to the menu: the page's own share button refreshes
    Frames(10);
    EXPECT_TRUE(LooksEnabled(page->butShareVideo));

    Recorder::Instance()->HandleUploadCompleted("0123456789abcdef0123456789abcdef");
    page->ResetGame();
    EXPECT_FALSE(LooksEnabled(page->butShareVideo));
    page->ClickPlayGame(false);
    Frames(240);
    page->ButtonPauseGameClick();
    EXPECT_FALSE(LooksEnabled(pause->butShareVideo));
}

TEST_F(RecorderTest, WithoutASdkReportNothingRecords) {
    PageMainGame* page = StartRun(false);
    ASSERT_NE(page, nullptr);
    Recorder* recorder = Recorder::Instance();
    ASSERT_NE(recorder, nullptr);
    EXPECT_FALSE(recorder->isEnable);
    for (bool (Recorder::*op)() :
         {&Recorder::StartRecord, &Recorder::PauseRecord, &Recorder::ResumeRecord,
          &Recorder::StopRecord, &Recorder::ShareRecord})
        EXPECT_FALSE((recorder->*op)());
    page->ButtonRecord();
    EXPECT_EQ(page->statusRecord, 0);
    EXPECT_FALSE(recorder->isAvailableVideo);
    page->ButtonUploadVideo(page->butShareVideo->GetComponent<Button>());
    EXPECT_FALSE(LooksEnabled(page->butShareVideo));
    page->ButtonPauseGameClick();
    EXPECT_FALSE(LooksEnabled(page->mesPauseGame->GetComponent<MessagePauseGame>()->butShareVideo));
}

}  // namespace qv
