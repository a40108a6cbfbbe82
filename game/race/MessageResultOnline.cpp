#include "game/race/MessageResultOnline.h"

#include "engine/core/GameObject.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/online/PageSteps.h"
#include "game/state/Modules.h"
#include "game/ui/MessageBox.h"
#include "game/ui/PageMainGame.h"
#include "game/replay/RunReplay.h"

namespace qv {

void MessageResultOnline::ShowMessageBox() {
    LabelFonts::SetFontA(textButOkay.get(), AllLanguages::playBonusButton[Modules::indexLanguage]);
}

void MessageResultOnline::Update() {
    if (dialog::DialogTakesBackKey()) ButtonOkayClick();
}

void MessageResultOnline::ButtonOkayClick() {
    RunReplay::RunEnded();
    Modules::CheckShowAds();
    Modules::UpdateIndexRunTerrain();
    if (Modules::scorePlayer > Modules::totalScore) {
        Modules::totalScore = Modules::scorePlayer;
        Modules::SaveScore();
    }
    Modules::totalCoin += Modules::coinPlayer;
    Modules::SaveCoin();
    gameObject()->SetActive(false);
    Modules::autoTapPlay = false;
    page::ButtonSound();
    if (PageMainGame* page = PageMainGame::Find()) page->ResetGame();
}

}  // namespace qv
