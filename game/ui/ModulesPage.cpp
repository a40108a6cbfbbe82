// Shared-state operations of the main page and its dialogs: the swipe
// thresholds from the sensitivity setting and the first-play bonus.
#include <algorithm>
#include <cmath>

#include "game/state/Modules.h"
#include "game/ui/MessageBox.h"
#include "game/ui/PageMainGame.h"

namespace qv {

void Modules::UpdateValueSensitivity() {
    PageMainGame* page = PageMainGame::Find();
    if (!page) return;
    // A hand-edited setting outside the slider's range counts as its nearest end.
    const int sensitivity = std::clamp(valueSensitivity, 0, 100);
    const float d = std::nearbyint(static_cast<float>(50 - sensitivity) / 5.0f);
    page->minSwipeDistX = page->originSwipeDistX + d;
    page->minSwipeDistY = page->originSwipeDistY + d;
}

void Modules::ShowBonusFirst() {
    totalCoin += 5000;
    SaveCoin();
    if (std::find(listSkisUnlock.begin(), listSkisUnlock.end(), codeSkisReward) ==
        listSkisUnlock.end()) {
        listSkisUnlock.push_back(codeSkisReward);
        SaveListSkisUnlock();
    }
    bonusFirst = 1;
    SaveBonusWinFirst();
    dialog::Open(bonusFirstBox.get());
}

}  // namespace qv
