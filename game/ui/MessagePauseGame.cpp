/*
 * Freezes game time for the pause dialog and offers two ways out. Resume closes the dialog and
 * starts the countdown, while home banks the run's results and resets the main page.
 * ShowMessageBox must run at every opening, since it clears closing_ and notes the frame that
 * Update checks.
 */
#include "game/ui/MessagePauseGame.h"

#include "engine/core/Time.h"
#include "engine/ui/Input.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/state/Modules.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MessageTimeCount.h"
#include "game/ui/PageMainGame.h"
#include "game/replay/RunReplay.h"

namespace qv {

void MessagePauseGame::ShowMessageBox() {
    Modules::SetStatusButShareVideo(butShareVideo.get());
    UpdateLanguages();
    closing_ = false;
    openedFrame_ = Time::frameCount();
    Time::setTimeScale(0);
}

void MessagePauseGame::UpdateLanguages() {
    const int lang = Modules::indexLanguage;
    LabelFonts::SetFontA(textSetting.get(), AllLanguages::playSetting[lang]);
    LabelFonts::SetFontA(textGoHome.get(), AllLanguages::playGoHome[lang]);
    LabelFonts::SetFontA(textButUpVideo.get(), AllLanguages::menuUpVideo[lang]);
}

void MessagePauseGame::Update() {
    // The press that opened the dialog must not close it in the same frame.
    if (openedFrame_ == Time::frameCount()) return;
    if (dialog::DialogTakesBackKey()) ButtonCloseClick();
}

void MessagePauseGame::ButtonCloseClick() {
    // One countdown per pause, however often resume is pressed while the dialog closes.
    if (closing_) return;
    closing_ = true;
    page::CloseDialog(gameObject());
    // With a countdown object the time scale stays at 0 here; without one, this method restarts
    // time itself.
    if (GameObject* countdown = countTimeResume.get()) {
        countdown->SetActive(true);
        if (MessageTimeCount* count = countdown->GetComponent<MessageTimeCount>()) {
            count->effectTimeShow = effectCount;
            count->StartCount();
        }
    } else {
        Time::setTimeScale(1);
    }
    page::ButtonSound();
}

void MessagePauseGame::ButtonHomeClick() {
    // Once resume has been pressed, home is ignored, so a run that is about to go on is not banked
    // as well.
    if (closing_) return;
    RunReplay::RunEnded();
    Modules::CheckShowAds();
    Time::setTimeScale(1);
    Modules::UpdateIndexRunTerrain();
    // The best score changes only when beaten, but coins are added regardless: with a best of 900,
    // a run of 750 points and 40 coins leaves 900 and adds 40.
    if (Modules::scorePlayer > Modules::totalScore) {
        Modules::totalScore = Modules::scorePlayer;
        Modules::SaveScore();
    }
    Modules::totalCoin += Modules::coinPlayer;
    Modules::SaveCoin();
    dialog::Hide(gameObject());
    Modules::autoTapPlay = false;
    if (PageMainGame* page = PageMainGame::Find()) page->ResetGame();
}

}  // namespace qv
