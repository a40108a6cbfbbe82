/*
 * Each update first compares the shared race flags with its own latches, so every change is
 * reported once, then times how long the menu has rested. The wait must be unbroken: leaving the
 * menu or showing a message discards both clock and drawn delay.
 */
#include "game/race/RaceSession.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/race/RunEffectViewEnemy.h"
#include "game/state/Modules.h"
#include "game/ui/PageMainGame.h"

namespace qv {

void RaceSession::TraceEvents() {
    const double now = Time::time();
    const RunEffectViewEnemy* panel = RunEffectViewEnemy::Panel();
    if (Modules::startViewOnline && !racing_) {
        racing_ = true;
        decided_ = false;
        std::fprintf(stderr, "race %.2f started\n", now);
    }
    if (racing_ && !decided_ && panel && panel->statusRun) {
        decided_ = true;
        backPending_ = true;
        std::fprintf(stderr, "race %.2f %s\n", now, panel->mesWin ? "won" : "lost");
    }
    // HideEffect clears startViewOnline before the menu returns, so backPending_ outlives racing_
    // to report that return.
    if (!Modules::startViewOnline) racing_ = false;
    if (backPending_ && !racing_ && Modules::statusGame == StatusGame::menu) {
        backPending_ = false;
        std::fprintf(stderr, "race %.2f menu\n", now);
    }
}

void RaceSession::Update() {
    TraceEvents();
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
    // Negative means not drawn yet; with 2.5 drawn, the click comes once onMenu_ reaches 2.5
    // seconds.
    if (settle_ < 0) settle_ = Random::Range(settleMin, settleMax);
    onMenu_ += Time::unscaledDeltaTime();
    if (onMenu_ < settle_) return;
    // Without this reset, a page still resting would be clicked again every frame.
    onMenu_ = 0;
    settle_ = -1;
    page->ButtonOnlineClick();
}

}  // namespace qv
