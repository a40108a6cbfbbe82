/*
 * Runs the page where heroes and hoverboards are bought and selected. CallStart fills the page and
 * opens the hero panel; the panel buttons load their lists, and the price button then acts on
 * codeHeroChoose or codeSkisChoose, paying first if the entry is not owned. A selection is written
 * to Modules and marks the game as over, which the home and play buttons read to decide whether
 * the main page must be reset. A refused purchase borrows the price label for one second, during
 * which that button is blocked.
 */
#include "game/ui/PageConstructHero.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Math.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/hero/HeroController.h"
#include "game/hero/SkisController.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/services/ADSController.h"
#include "game/ui/EffectUpScore.h"
#include "game/ui/MessageBox.h"
#include "game/ui/PageMainGame.h"

namespace qv {

namespace {

bool Owns(const std::vector<std::string>& unlocked, const std::string& code) {
    return std::find(unlocked.begin(), unlocked.end(), code) != unlocked.end();
}

// The price on the button; a label that is not a plain number (a corrupted
// choice shows "SELECTED" on an entry it does not own) costs the catalogue price.
int PriceOnLabel(const Text* label, float catalogue) {
    const std::string text = label ? label->text : std::string();
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
    // At most nine digits are accepted, so the largest value, 999999999, still fits an int. An
    // empty, longer or worded label falls through to the catalogue price.
    if (digits && text.size() < 10) return Modules::IntParseFast(text);
    return Mathf::RoundToInt(catalogue);
}

// Empty catalogue slots are skipped, and a code that is not listed yields 0.
float CatalogueHeroPrice(const std::string& code) {
    for (const Ref<HeroController>& h : Modules::listHeroUse)
        if (h && h->idHero == code) return h->costHero;
    return 0;
}

float CatalogueSkisPrice(const std::string& code) {
    for (const Ref<SkisController>& s : Modules::listSkisUse)
        if (s && s->idSkis == code) return s->costSkis;
    return 0;
}

}  // namespace

// Some of these names are also used as strings in the code: Invoke and CancelInvoke name the two
// ResetValueOrigin methods, so a rename must change both places.
void PageConstructHero::RegisterMethods(MethodRegistry<PageConstructHero>& r) {
    r.Add("CallStart", &PageConstructHero::CallStart)
        .Add("ButtonBuyHeroClick", &PageConstructHero::ButtonBuyHeroClick)
        .Add("ButtonBuySkisClick", &PageConstructHero::ButtonBuySkisClick)
        .Add("ButtonHeroClick", &PageConstructHero::ButtonHeroClick)
        .Add("ButtonSkisClick", &PageConstructHero::ButtonSkisClick)
        .Add("ButtonCoinHeroClick", &PageConstructHero::ButtonCoinHeroClick)
        .Add("ButtonCoinSkisClick", &PageConstructHero::ButtonCoinSkisClick)
        .Add("ShowMessageErrorHero", &PageConstructHero::ShowMessageErrorHero)
        .Add("ShowMessageErrorSkis", &PageConstructHero::ShowMessageErrorSkis)
        .Add("ResetValueOriginHero", &PageConstructHero::ResetValueOriginHero)
        .Add("ResetValueOriginSkis", &PageConstructHero::ResetValueOriginSkis)
        .Add("ButtonPlayClick", &PageConstructHero::ButtonPlayClick)
        .Add("ButtonGoHomeClick", &PageConstructHero::ButtonGoHomeClick)
        .Add("ButtonRankClick", &PageConstructHero::ButtonRankClick)
        .Add("ChangeAllLanguage", &PageConstructHero::ChangeAllLanguage);
}

void PageConstructHero::CallStart() {
    ChangeAllLanguage();
    // The normal label colours are remembered here, so that the ResetValueOrigin methods can undo
    // the error colour.
    if (Text* hero = textValueHero.get()) colorOriginButBuyHero = hero->color;
    if (Text* skis = textValueSkis.get()) colorOriginButBuySkis = skis->color;
    if (Text* keys = textKey.get()) keys->text = std::to_string(Modules::totalKey);
    if (Text* coins = textCoin.get()) coins->text = std::to_string(Modules::totalCoin);
    // The page opens with the hero and board in use as the current choice; browsing changes only
    // the choice until the price button confirms it.
    codeHeroChoose = Modules::codeHeroUse;
    codeSkisChoose = Modules::codeSkisUse;
    if (Text* best = textHighScore.get()) {
        // With an EffectUpScore on the label the effect presents the score; otherwise the rounded
        // number is written directly.
        if (auto* effect = best->gameObject()->GetComponent<EffectUpScore>())
            effect->StartEffect(Modules::totalScore);
        else
            best->text = std::to_string(Mathf::RoundToInt(Modules::totalScore));
    }
    // Passing false opens the hero panel without a click sound, as no button was pressed.
    ButtonBuyHeroClick(false);
}

void PageConstructHero::Update() {
    // The back key is left alone while an ad is showing, so it does not also leave this page.
    if (!ADSController::IsShowing() && dialog::DialogTakesBackKey()) ButtonGoHomeClick();
}

void PageConstructHero::ButtonBuyHeroClick(bool playAudio) {
    if (playAudio) page::ButtonSound();
    page::SetShown(panelBuyHero.get(), true);
    page::SetShown(panelBuySkis.get(), false);
    LoadListHero();
    LoadHeroChoose();
}

void PageConstructHero::ButtonBuySkisClick(bool playAudio) {
    if (playAudio) page::ButtonSound();
    page::SetShown(panelBuyHero.get(), false);
    page::SetShown(panelBuySkis.get(), true);
    LoadListSkis();
    LoadSkisChoose();
}

// ------------------------------------------------------------ price buttons

void PageConstructHero::ButtonCoinHeroClick() {
    // While the error text is on the label there is no price to read, and the pending reset would
    // overwrite a new label, so presses are ignored until it has run.
    if (showErrorHero) return;
    page::ButtonSound();
    const int lang = Modules::indexLanguage;
    Text* label = textValueHero.get();
    // An owned hero skips the payment and is simply selected.
    if (!Owns(Modules::listHeroUnlock, codeHeroChoose)) {
        const int price = PriceOnLabel(label, CatalogueHeroPrice(codeHeroChoose));
        // Having exactly the price is enough: 5000 coins buy a hero costing 5000, while 4999 show
        // the error and leave coins, ownership and the hero in use untouched.
        if (price > Modules::totalCoin) {
            ShowMessageErrorHero(AllLanguages::heroNotEnough[lang]);
            return;
        }
        // The coins are taken and saved before the hero is added to the unlocked list and that
        // list is saved.
        Modules::totalCoin -= price;
        Modules::SaveCoin();
        if (Text* coins = textCoin.get()) coins->text = std::to_string(Modules::totalCoin);
        Modules::listHeroUnlock.push_back(codeHeroChoose);
        Modules::SaveListHeroUnlock();
    }
    if (label) label->text = AllLanguages::heroSelected[lang];
    Modules::codeHeroUse = codeHeroChoose;
    Modules::SaveBodyHero();
    // Going home or playing now rebuilds the running hero from the new choice.
    Modules::statusGame = StatusGame::over;
}

// Follows the same steps as ButtonCoinHeroClick with the board's own label, error flag, price and
// unlocked list; keep the two in step when changing either.
void PageConstructHero::ButtonCoinSkisClick() {
    if (showErrorSkis) return;
    page::ButtonSound();
    const int lang = Modules::indexLanguage;
    Text* label = textValueSkis.get();
    if (!Owns(Modules::listSkisUnlock, codeSkisChoose)) {
        const int price = PriceOnLabel(label, CatalogueSkisPrice(codeSkisChoose));
        if (price > Modules::totalCoin) {
            ShowMessageErrorSkis(AllLanguages::heroNotEnough[lang]);
            return;
        }
        Modules::totalCoin -= price;
        Modules::SaveCoin();
        if (Text* coins = textCoin.get()) coins->text = std::to_string(Modules::totalCoin);
        Modules::listSkisUnlock.push_back(codeSkisChoose);
        Modules::SaveListSkisUnlock();
    }
    if (label) label->text = AllLanguages::heroSelected[lang];
    Modules::codeSkisUse = codeSkisChoose;
    Modules::SaveSkisHero();
    // A new board also makes the main page reset when the player leaves here.
    Modules::statusGame = StatusGame::over;
}

void PageConstructHero::ShowMessageErrorHero(const std::string& text) {
    showErrorHero = true;
    if (Text* label = textValueHero.get()) {
        label->text = text;
        label->color = colorError;
    }
    // Drops a reset still waiting from an earlier message, which would otherwise cut this one
    // short; the new text gets its full second.
    CancelInvoke("ResetValueOriginHero");
    Invoke("ResetValueOriginHero", 1.0f);
}

void PageConstructHero::ShowMessageErrorSkis(const std::string& text) {
    showErrorSkis = true;
    if (Text* label = textValueSkis.get()) {
        label->text = text;
        label->color = colorError;
    }
    CancelInvoke("ResetValueOriginSkis");
    Invoke("ResetValueOriginSkis", 1.0f);
}

// Puts back the saved text and colour, then clears the flag so that the price button works again.
// It is run by name from ShowMessageErrorHero.
void PageConstructHero::ResetValueOriginHero() {
    if (Text* label = textValueHero.get()) {
        label->text = valueOriginButBuyHero;
        label->color = colorOriginButBuyHero;
    }
    showErrorHero = false;
}

void PageConstructHero::ResetValueOriginSkis() {
    if (Text* label = textValueSkis.get()) {
        label->text = valueOriginButBuySkis;
        label->color = colorOriginButBuySkis;
    }
    showErrorSkis = false;
}

// ------------------------------------------------------------ leaving

void PageConstructHero::LeaveTo(GameObject* container) {
    // The target is shown before this page is hidden, so there is no step at which both are off.
    page::SetShown(container, true);
    page::SetShown(Modules::containHeroConstruct, false);
}

void PageConstructHero::ButtonGoHomeClick() {
    page::ButtonSound();
    LeaveTo(Modules::containMainGame);
    // A reset happens only if the game was over or a selection was made here; otherwise the main
    // page returns as it was.
    if (Modules::statusGame == StatusGame::over)
        if (PageMainGame* home = PageMainGame::Find()) home->ResetGame();
}

void PageConstructHero::ButtonPlayClick() {
    page::ButtonSound();
    // Set before ResetGame or CheckTapNow is called, so that either one finds the request to start
    // playing.
    Modules::autoTapPlay = true;
    LeaveTo(Modules::containMainGame);
    PageMainGame* home = PageMainGame::Find();
    if (!home) return;
    // A finished game or a new selection needs the full reset; otherwise the waiting main page
    // only has to check for the tap.
    if (Modules::statusGame == StatusGame::over)
        home->ResetGame();
    else
        home->CheckTapNow();
}

void PageConstructHero::ButtonRankClick() {
    page::ButtonSound();
    // The ranking page is made visible before its "MainCamera" object is sent CallStart.
    LeaveTo(Modules::containAchievement);
    if (GameObject* board = page::PageObject(Modules::containAchievement, "MainCamera"))
        board->SendMessage("CallStart");
}

// ------------------------------------------------------------ texts and voices

void PageConstructHero::ChangeAllLanguage() {
    const int lang = Modules::indexLanguage;
    LabelFonts::SetFontA(textPlay.get(), AllLanguages::menuPlay[lang]);
    LabelFonts::SetFontA(textCharactersA.get(), AllLanguages::heroCharacters[lang]);
    LabelFonts::SetFontA(textCharactersB.get(), AllLanguages::heroCharacters[lang]);
    LabelFonts::SetFontA(textHoverboardA.get(), AllLanguages::heroHoverboard[lang]);
    LabelFonts::SetFontA(textHoverboardB.get(), AllLanguages::heroHoverboard[lang]);
    // These labels hold text set elsewhere, such as a price or a note, so each gets its own text
    // back and just the font treatment is applied anew.
    for (const Ref<Text>& note : {textNoteHero, textNoteSkis})
        if (Text* t = note.get()) LabelFonts::SetFontB(t, t->text);
    for (const Ref<Text>& value : {textValueHero, textValueSkis})
        if (Text* t = value.get()) LabelFonts::SetFontA(t, t->text);
}

void PageConstructHero::PlayAudioHero(const AudioClipPtr& clip) {
    // Silent without a clip or when action sounds are off.
    if (!clip || Modules::volumeAction < 1) return;
    AudioSource* source = GetComponent<AudioSource>();
    // The source is added on the first voice and reused afterwards, so a new clip takes the place
    // of the previous one instead of playing over it.
    if (!source) source = AddComponent<AudioSource>();
    source->SetClip(clip);
    source->Play();
}

}  // namespace qv
