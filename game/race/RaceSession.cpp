/*
 * Measures how long the main page rests on its menu without a break and presses the online button
 * after a random delay.
 */
#include "game/race/RaceSession.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/state/Modules.h"
#include "game/ui/PageMainGame.h"

namespace qv {

void RaceSession::Update() {
    PageMainGame* page = PageMainGame::Find();
    const bool resting = page && Modules::statusGame == StatusGame::menu &&
                         Modules::containMainGame &&
                         Modules::containMainGame->activeInHierarchy() && page->containUIMenu &&
                         page->containUIMenu->activeInHierarchy() && page->CheckNoMessageShow();
    if (!resting) {
        onMenu_ = 0;
        settle_ = -1;
        return;
    }
    // A negative value means no delay is drawn yet, so one rest keeps one draw: at 2.5 the click
    // comes once onMenu_ reaches 2.5.
    if (settle_ < 0) settle_ = Random::Range(settleMin, settleMax);
    onMenu_ += Time::unscaledDeltaTime();
    if (onMenu_ < settle_) return;
    onMenu_ = 0;
    settle_ = -1;
    page->ButtonOnlineClick();
}

}  // namespace qv
