/*
 * Fills the shop's labels from the language tables and the totals in Modules, and handles its
 * buttons. CallStart is the entry for each visit: it sets the texts and prints the coins, keys and
 * score. The tab buttons swap two panels inside the page, while the play, home and rank buttons
 * show another page and hide this one. When the last run is over, play and home also have the main
 * page reset before it is used again.
 */
#include "game/ui/PageShopItems.h"

#include <cmath>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/services/ADSController.h"
#include "game/ui/BuyItemController.h"
#include "game/ui/EffectUpScore.h"
#include "game/ui/MessageBox.h"
#include "game/ui/PageMainGame.h"

namespace qv {

namespace {

void Show(Text* label, int value) {
    if (label) label->text = std::to_string(value);
}

}  // namespace

// Other pages reach CallStart by sending its name to this page's "MainCamera", so the string must
// not change on one side only.
void PageShopItems::RegisterMethods(MethodRegistry<PageShopItems>& r) {
    r.Add("CallStart", &PageShopItems::CallStart)
        .Add("UpdateCoins", &PageShopItems::UpdateCoins)
        .Add("UpdateKeys", &PageShopItems::UpdateKeys)
        .Add("ButtonBuyItemClick", &PageShopItems::ButtonBuyItemClick)
        .Add("ButtonUpgradesClick", &PageShopItems::ButtonUpgradesClick)
        .Add("ButtonPlayClick", &PageShopItems::ButtonPlayClick)
        .Add("ButtonGoHomeClick", &PageShopItems::ButtonGoHomeClick)
        .Add("ButtonRankClick", &PageShopItems::ButtonRankClick)
        .Add("ChangeAllLanguage", &PageShopItems::ChangeAllLanguage);
}

void PageShopItems::CallStart() {
    ChangeAllLanguage();
    UpdateCoins();
    UpdateKeys();
    // With an EffectUpScore on the label, the effect is handed the score and the text is left to
    // it. Without one, the rounded score is printed directly.
    if (Text* best = textHighScore.get()) {
        if (auto* effect = best->gameObject()->GetComponent<EffectUpScore>())
            effect->StartEffect(Modules::totalScore);
        else
            best->text = std::to_string(Mathf::RoundToInt(Modules::totalScore));
    }
}

void PageShopItems::UpdateCoins() {
    Show(textCoin.get(), Modules::totalCoin);
}

void PageShopItems::UpdateKeys() {
    Show(textKey.get(), Modules::totalKey);
}

void PageShopItems::Update() {
    // Marks the frame, so the main page does not take the same press once it is shown.
    if (!ADSController::IsShowing() && dialog::DialogTakesBackKey()) ButtonGoHomeClick();
}

// Writes the texts and their fonts in one go, since a change of language may need both. It can be
// called again at any time because each label is set afresh from the tables.
void PageShopItems::ChangeAllLanguage() {
    const int lang = Modules::indexLanguage;
    auto a = [lang](const Ref<Text>& label, const TextTable& table) {
        LabelFonts::SetFontA(label.get(), table[lang]);
    };
    // Takes a finished string where the other helper takes a table, because the upgrade notes are
    // put together from two tables.
    auto b = [lang](const Ref<Text>& label, const std::string& text) {
        LabelFonts::SetFontB(label.get(), text);
    };
    a(textBuyItemA, AllLanguages::shopBuyItem);
    a(textBuyItemB, AllLanguages::shopBuyItem);
    a(textUpgradeA, AllLanguages::shopUpgrades);
    a(textUpgradeB, AllLanguages::shopUpgrades);
    a(textSingleUse, AllLanguages::shopSingleUse);
    a(textPlay, AllLanguages::menuPlay);
    for (const Ref<Text>& buy : textBuy) a(buy, AllLanguages::shopButtonBuy);

    a(textHoverboard, AllLanguages::shopHoverboard);
    b(textHoverboardNote, AllLanguages::shopDetailHoverboard[lang]);
    a(textChestBox, AllLanguages::shopChestBox);
    b(textChestBoxNote, AllLanguages::shopDetailChestbox[lang]);
    a(textHeadStart, AllLanguages::shopHeadStart);
    b(textHeadStartNote, AllLanguages::shopDetailHeadstart[lang]);
    a(textScoreBooster, AllLanguages::shopScoreBooster);
    b(textScoreBoosterNote, AllLanguages::shopDetailScoreBooster[lang]);

    const std::string& more = AllLanguages::shopDetailUpgrades[lang];
    // The title, note and name are held by reference, so the rows refer to the real label fields.
    // Each row must keep a label with its own note and name, as the loop below relies on that
    // pairing.
    const struct {
        const Ref<Text>& title;
        const Ref<Text>& note;
        const TextTable& name;
    } upgrades[] = {
        {textJetpack, textJetpackNote, AllLanguages::shopJetpack},
        {textSuperSneaker, textSuperSneakerNote, AllLanguages::shopSneaker},
        {textMagnet, textMagnetNote, AllLanguages::shopCoinMagnet},
        {textMultiplier, textMultiplierNote, AllLanguages::shop2xMultiplier},
        {textHoverbike, textHoverbikeNote, AllLanguages::shopHoverbike},
        {textHoverboardU, textHoverboardUNote, AllLanguages::shopHoverboard},
    };
    for (const auto& u : upgrades) {
        a(u.title, u.name);
        // The six upgrades share one sentence and differ only in the name put after it, so the
        // shared text has to read well in each language with the name last.
        b(u.note, more + " " + u.name[lang]);
    }
    // The single-use rows load their own data, so they are told to do it again here. Empty
    // references and rows without a BuyItemController are skipped.
    for (const Ref<GameObject>& row : listSingleItems)
        if (GameObject* go = row.get())
            if (auto* total = go->GetComponent<BuyItemController>()) total->LoadDataNow();
}

void PageShopItems::ButtonBuyItemClick() {
    page::ButtonSound();
    page::SetShown(panelBuyItem.get(), true);
    page::SetShown(panelUpgrades.get(), false);
}

void PageShopItems::ButtonUpgradesClick() {
    page::ButtonSound();
    page::SetShown(panelBuyItem.get(), false);
    page::SetShown(panelUpgrades.get(), true);
}

void PageShopItems::ButtonPlayClick() {
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    // The flag is set before the main page is shown or called, so it is already in place for
    // whichever of the two paths below is taken.
    Modules::autoTapPlay = true;
    page::SetShown(Modules::containMainGame, true);
    page::SetShown(Modules::containShopItem, false);
    PageMainGame* home = PageMainGame::Find();
    if (!home) return;
    // A finished run has to be reset before a new one can begin. In any other state the main page
    // takes this as a tap at once.
    if (Modules::statusGame == StatusGame::over)
        home->ResetGame();  // its last step starts the run
    else
        home->CheckTapNow();
}

void PageShopItems::ButtonGoHomeClick() {
    page::ButtonSound();
    page::SetShown(Modules::containMainGame, true);
    page::SetShown(Modules::containShopItem, false);
    // Only a finished run is reset. autoTapPlay is not touched here, so going home does not ask
    // for a run the way ButtonPlayClick does.
    if (Modules::statusGame == StatusGame::over)
        if (PageMainGame* home = PageMainGame::Find()) home->ResetGame();
}

void PageShopItems::ButtonRankClick() {
    page::ButtonSound();
    page::SetShown(Modules::containAchievement, true);
    page::SetShown(Modules::containShopItem, false);
    if (GameObject* board = page::PageObject(Modules::containAchievement, "MainCamera"))
        board->SendMessage("CallStart");
}

}  // namespace qv
