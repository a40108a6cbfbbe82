/*
 * Fills the result dialog from the figures the run left in Modules, and banks them when the dialog
 * is dismissed. ShowMessageBox only reads, so a language change can call it again;
 * ButtonOkayClick, reached by the button or the back key, is where totals change and are saved.
 */
#include "game/race/MessageResultOnline.h"

#include <string>

#include "engine/ui/Graphic.h"
#include "game/race/RunEffectViewEnemy.h"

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
    const int lang = Modules::indexLanguage;
    LabelFonts::SetFontA(textButOkay.get(), AllLanguages::playBonusButton[lang]);
    // The cast drops any fraction, so the score is shown as a whole number.
    LabelFonts::SetFontA(textScore.get(),
                         AllLanguages::topScore[lang] + std::string(" ") +
                             std::to_string(static_cast<int64_t>(Modules::scorePlayer)));
    LabelFonts::SetFontA(textCoins.get(), "+" + std::to_string(Modules::coinPlayer) + " " +
                                              AllLanguages::playCoins[lang]);
    // Without a panel or a rival name, the translated word for an opponent stands in.
    const RunEffectViewEnemy* panel = RunEffectViewEnemy::Panel();
    LabelFonts::SetFontA(textRival.get(), panel && !panel->rivalName.empty()
                                              ? panel->rivalName
                                              : std::string(AllLanguages::raceOpponent[lang]));
    if (UIImage* avatar = avatarRival.get())
        avatar->sprite = Modules::fbEnemyAvatar ? Modules::fbEnemyAvatar : Modules::iconAvatarNull;
    // Wins towards the next milestone (3, 10, 30), then towards the count's end.
    const int wins = Modules::totalWin;
    // A reached milestone moves on to the next one: 2 wins show 2/3, 3 show 3/10 and 30 show
    // 30/100.
    const int next = wins < 3 ? 3 : wins < 10 ? 10 : wins < 30 ? 30 : 100;
    std::string line = AllLanguages::raceWins[lang];
    const std::string figure = std::to_string(wins) + "/" + std::to_string(next);
    // The translated line marks the figure's place with a question mark; a line without one gets
    // the figure at its end.
    if (size_t at = line.find('?'); at != std::string::npos)
        line.replace(at, 1, figure);
    else
        line += " " + figure;
    LabelFonts::SetFontA(textWins.get(), line);
}

void MessageResultOnline::Update() {
    if (dialog::DialogTakesBackKey()) ButtonOkayClick();
}

void MessageResultOnline::ButtonOkayClick() {
    RunReplay::RunEnded();
    Modules::CheckShowAds();
    Modules::UpdateIndexRunTerrain();
    // The best score is replaced and saved only when this run beat it; an equal score changes
    // nothing.
    if (Modules::scorePlayer > Modules::totalScore) {
        Modules::totalScore = Modules::scorePlayer;
        Modules::SaveScore();
    }
    // Coins are added on each call, so this must run once per race; hiding the dialog below ends
    // its part.
    Modules::totalCoin += Modules::coinPlayer;
    Modules::SaveCoin();
    gameObject()->SetActive(false);
    Modules::autoTapPlay = false;
    page::ButtonSound();
    if (PageMainGame* page = PageMainGame::Find()) page->ResetGame();
}

}  // namespace qv
