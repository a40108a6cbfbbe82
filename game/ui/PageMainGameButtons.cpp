// The page's buttons: the other pages, the dialogs, pause and the recorder.
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/services/Recorder.h"
#include "game/online/MessageInviteFB.h"
#include "game/state/Modules.h"
#include "game/ui/ButtonStatus.h"
#include "game/ui/ChallengeController.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessagePauseGame.h"
#include "game/ui/MessageRate.h"
#include "game/ui/MessageSetting.h"
#include "game/ui/MissionsController.h"
#include "game/ui/PageMainGame.h"

namespace qv {

namespace {

// Opens a dialog and calls its set-up by name on it; a dialog that a later part of
// the game supplies does nothing until it is there.
void OpenWith(GameObject* box, const char* setUp) {
    // A dialog that is not assigned ends the call here, so the button that asked for it only makes
    // its sound.
    if (!box) return;
    dialog::Open(box);
    // The set-up goes by name because this helper does not know the dialog's controller type. It
    // is sent after the dialog has been opened, and a null name skips it.
    if (setUp) box->SendMessage(setUp);
}

}  // namespace

// Swaps the main page for another one. The null check comes before anything is hidden, so a page
// that is not assigned leaves the main page on screen instead of an empty one. The new page is
// active before its controller is told to start.
void PageMainGame::OpenPage(GameObject* container) {
    if (!container) return;
    page::SetShown(containMainGame.get(), false);
    container->SetActive(true);
    if (GameObject* controller = page::PageObject(container, "MainCamera"))
        controller->SendMessage("CallStart");
}

void PageMainGame::ButtonRankingClick() {
    page::ButtonSound();
    OpenPage(containAchievement.get());
}

void PageMainGame::ButtonHeroClick() {
    page::ButtonSound();
    OpenPage(containHeroConstruct.get());
}

void PageMainGame::ButtonShopClick() {
    page::ButtonSound();
    OpenPage(containShopItem.get());
}

// Unlike the ranking, hero and shop buttons this opens a dialog, so the main page stays shown
// behind it.
void PageMainGame::ButtonOnlineClick() {
    page::ButtonSound();
    OpenWith(findOpponentsBox.get(), "CallStart");
}

void PageMainGame::ButtonSettingClick() {
    page::ButtonSound();
    GameObject* box = mesSetting.get();
    if (!box) return;
    dialog::Open(box);
    if (MessageSetting* setting = box->GetComponent<MessageSetting>()) setting->StartShowMessage();
}

void PageMainGame::ButtonGetSkisClick() {
    page::ButtonSound();
    OpenWith(getSkisBox.get(), "ShowMessageBox");
}

void PageMainGame::ButtonGetKeysClick() {
    page::ButtonSound();
    OpenWith(getKeysBox.get(), "ShowMessageBox");
}

void PageMainGame::ButtonMissionsClick() {
    page::ButtonSound();
    GameObject* box = missionsBox.get();
    if (!box) return;
    dialog::Open(box);
    // The controller is looked up on the page's own object, not on the dialog, so the texts are
    // refreshed only if the page carries it.
    if (MissionsController* missions = GetComponent<MissionsController>())
        missions->UpdateLanguage();
}

void PageMainGame::ButtonChallengeClick() {
    page::ButtonSound();
    GameObject* box = challengeBox.get();
    if (!box) return;
    dialog::Open(box);
    if (ChallengeController* challenge = GetComponent<ChallengeController>())
        challenge->UpdateLanguage();
}

void PageMainGame::ButtonRateClick() {
    page::ButtonSound();
    GameObject* box = rateBox.get();
    if (!box) return;
    // The set-up runs before the dialog opens here, the reverse of OpenWith.
    if (MessageRate* rate = box->GetComponent<MessageRate>()) rate->StartShowMessage();
    dialog::Open(box);
}

void PageMainGame::ButtonShareClick() {
    page::ButtonSound();
    // When this check passes, the share starts directly and the dialog is skipped.
    if (Modules::CheckReceivedFB()) {
        Modules::ClickShareFB();
        return;
    }
    OpenWith(shareFBBox.get(), "StartShowMessage");
}

void PageMainGame::ButtonInviteClick() {
    page::ButtonSound();
    // With 0 left the request is sent at once and no dialog appears; from 1 upwards the invite
    // dialog is shown first.
    if (Modules::coinMaxInvite < 1) {
        MessageInviteFB::SendAppRequest(false);
        return;
    }
    OpenWith(inviteFBBox.get(), "StartShowMessage");
}

// The back key reaches this method through HandleKeys without touching the button, so the button's
// interactable flag has to be tested here as well. The sound comes after all the checks, which
// keeps a refused or repeated press silent.
void PageMainGame::ButtonPauseGameClick() {
    if (Modules::startViewOnline || Modules::statusGame != StatusGame::play) return;
    if (Button* pause = buttonPause.get(); pause && !pause->interactable) return;
    GameObject* box = mesPauseGame.get();
    if (!box || dialog::IsOpen(box)) return;
    page::ButtonSound();
    dialog::Open(box);
    if (MessagePauseGame* pauseBox = box->GetComponent<MessagePauseGame>())
        pauseBox->ShowMessageBox();
}

// Keeps statusRecord and the icon in step: 0 is stopped, 1 is recording and 2 is paused. Only 1
// takes colorRecordStart; stopped and paused look the same.
void PageMainGame::SetRecordState(int state) {
    statusRecord = state;
    if (UIImage* icon = imgRecordIcon.get())
        icon->color = state == 1 ? colorRecordStart : colorRecordStop;
}

void PageMainGame::ButtonRecord() {
    page::ButtonSound();
    Recorder* recorder = Recorder::Instance();
    if (!recorder) return;
    // One button walks 0 to 1, then back and forth between 1 and 2. The state moves only when the
    // recorder reports success, so a failed start stays at 0 and the next press tries to start
    // again.
    switch (statusRecord) {
        case 0:
            if (recorder->StartRecord()) SetRecordState(1);
            break;
        case 1:
            if (recorder->PauseRecord()) SetRecordState(2);
            break;
        default:
            if (recorder->ResumeRecord()) SetRecordState(1);
            break;
    }
}

void PageMainGame::ButtonStopRecord() {
    if (Recorder* recorder = Recorder::Instance()) recorder->StopRecord();
    // Runs even without a recorder, so the next press of ButtonRecord begins a new recording
    // rather than resuming.
    SetRecordState(0);
}

void PageMainGame::ButtonUploadVideo(Button* button) {
    page::ButtonSound();
    Recorder* recorder = Recorder::Instance();
    // The order matters: sharing is attempted only when a recorder exists and has a video. If one
    // of the three conditions fails, the button that was passed in is given its disabled look.
    if (recorder && recorder->isAvailableVideo && recorder->ShareRecord()) {
        SetRecordState(0);
        return;
    }
    if (!button) return;
    if (ButtonStatus* look = button->GetComponent<ButtonStatus>()) look->Disable();
}

}  // namespace qv
