#include "game/race/RunEffectViewEnemy.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/effects/ColorBGWinLose.h"
#include "game/hero/HeroController.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/online/PageSteps.h"
#include "game/race/MessageResultOnline.h"
#include "game/race/RaceTally.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"
#include "game/ui/PageMainGame.h"

namespace qv {

namespace {

// The competing triggers are reset first, so one still pending from an earlier state cannot fire
// after the new one and pull the panel into the wrong animation. A null object or one without an
// Animator is skipped.
void Triggers(GameObject* obj, std::initializer_list<const char*> reset, const char* set) {
    Animator* animator = obj ? obj->GetComponent<Animator>() : nullptr;
    if (!animator) return;
    for (const char* r : reset) animator->ResetTrigger(r);
    animator->SetTrigger(set);
}

// "YOU WIN" on two lines, as the panel is narrow; a text without a space stays whole.
std::string TwoLines(std::string text) {
    if (size_t at = text.find(' '); at != std::string::npos) text[at] = '\n';
    return text;
}

// Null when no hero in use carries codeHeroUse; HideEffect then shows the result without a model.
HeroController* ChosenHero() {
    for (const Ref<HeroController>& hero : Modules::listHeroUse)
        if (hero && hero->idHero == Modules::codeHeroUse) return hero.get();
    return nullptr;
}

}  // namespace

// Tests the highest tier first, because 30 wins also satisfy the lower conditions. bonusWin is the
// number of tiers already paid (0 to 3), and a tier at or below it pays nothing, so 4 wins with
// bonusWin 1 give {0, 1, 0}.
RaceMilestone MilestoneOfWin(int totalWin, int bonusWin) {
    // A milestone reached late pays the ones skipped on the way.
    if (totalWin >= 30) {
        // Indexed by the tiers already paid. The single payments are 1000, 5000 and 10000, so 30
        // wins with bonusWin 0 pay 16000, with 1 they pay 15000, and with 2 just the last 10000.
        static constexpr int kPay[] = {16000, 15000, 10000};
        if (bonusWin >= 3) return {0, bonusWin, 0};
        // The clamp keeps a negative bonusWin from indexing before the table.
        return {kPay[std::max(bonusWin, 0)], 3, 30};
    }
    if (totalWin >= 10) {
        if (bonusWin >= 2) return {0, bonusWin, 0};
        return {bonusWin <= 0 ? 6000 : 5000, 2, 10};
    }
    if (totalWin >= 3 && bonusWin <= 0) return {1000, 1, 3};
    return {0, bonusWin, 0};
}

RunEffectViewEnemy* RunEffectViewEnemy::Panel() {
    GameObject* panel = Modules::panelViewEnemy.get();
    return panel ? panel->GetComponent<RunEffectViewEnemy>() : nullptr;
}

void RunEffectViewEnemy::ResetView() {
    if (UIImage* avatar = avatarEnemy.get())
        avatar->sprite = Modules::fbEnemyAvatar ? Modules::fbEnemyAvatar : Modules::iconAvatarNull;
    LabelFonts::SetFontA(textRival.get(), AllLanguages::raceOpponent[Modules::indexLanguage]);
    Triggers(gameObject(), {"TriWin", "TriLose"}, "TriClose");
    // Cleared to nothing, so the placeholder behind shows until a picture arrives.
    if (UIImage* check = imageCheck.get()) {
        check->sprite = nullptr;
        check->color.a = 0;
    }
    page::SetShown(imageLoading.get(), true);
    statusRun = false;
    // The room's names, master first: the one that is not this player's.
    const std::vector<std::string>& names = Modules::listNamePlayer;
    rivalName.clear();
    if (names.size() == 2) rivalName = names[0] == Modules::namePlayOnline ? names[1] : names[0];
}

void RunEffectViewEnemy::StartView(bool gameWin) {
    if (statusRun) return;  // only the first result of a race counts
    statusRun = true;
    // Its animation leads to the result screen, so the panel must be up to play it.
    if (PageMainGame* page = PageMainGame::Find()) page::SetShown(page->containUIPlay.get(), true);
    gameObject()->SetActive(true);
    Text* text = textMessage.get();
    const int lang = Modules::indexLanguage;
    if (!gameWin) {
        Triggers(gameObject(), {"TriWin", "TriClose"}, "TriLose");
        if (text) {
            LabelFonts::SetFontA(text, TwoLines(AllLanguages::playYouLose[lang]));
            text->color = colorLose;
        }
        Modules::loseNow += 1;
        RaceTally::lost += 1;
        mesWin = false;
    } else {
        Triggers(gameObject(), {"TriLose", "TriClose"}, "TriWin");
        if (text) {
            LabelFonts::SetFontA(text, TwoLines(AllLanguages::playYouWin[lang]));
            text->color = colorWin;
        }
        Modules::winNow += 1;
        RaceTally::won += 1;
        mesWin = true;
        stringTitle.clear();
        bonusCoins = 0;
        CountWin();
    }
    if (audioEffect && Modules::volumeAction > 0) Modules::PlayAudioClipFree(audioEffect, false);
    // The race is decided: the run stops now, not when the panel has played (a crash
    // keeps its fall until then).
    if (Modules::statusGame != StatusGame::over)
        if (PageMainGame* page = PageMainGame::Find())
            if (HeroController* hero = page->Hero()) hero->SetStopGame();
}

void RunEffectViewEnemy::CountWin() {
    if (Modules::totalWin >= kMaxCountedWins) return;
    Modules::totalWin += 1;
    const RaceMilestone m = MilestoneOfWin(Modules::totalWin, Modules::bonusWin);
    if (m.winsNamed > 0) {
        std::string title = AllLanguages::playWinXTimes[Modules::indexLanguage];
        if (size_t at = title.find('?'); at != std::string::npos)
            title.replace(at, 1, std::to_string(m.winsNamed));
        stringTitle = title;
        bonusCoins = m.bonusCoins;
        Modules::bonusWin = m.bonusWinAfter;
    }
    // The coins are paid with their milestone, in one write: no quit between the two
    // can keep the "paid" mark and lose the coins (the result text only shows them).
    SaveLoadData::Together together;
    if (bonusCoins > 0 && !stringTitle.empty()) {
        Modules::totalCoin += bonusCoins;
        Modules::SaveCoin();
    }
    Modules::SaveBonusWinFirst();
}

void RunEffectViewEnemy::HideEffect() {
    gameObject()->SetActive(false);
    page::SetShown(Modules::panelHighScoreNow.get(), true);
    PageMainGame* page = PageMainGame::Find();
    if (page) page::SetShown(page->containUIPlay.get(), false);

    // Every result stops the run (and its recording), a loss as much as a win: a hero
    // left running behind "YOU LOSE" would crash into the save-me offer.
    if (HeroController* hero = page ? page->Hero() : nullptr) hero->SetStopGame();
    if (mesWin) {
        Modules::ShowMessageWinLose(0, stringTitle, bonusCoins);
    } else {
        Modules::ShowMessageWinLose(1, "", 0);
    }

    // The guard and the police car stand close to the camera: out of the result's picture
    // (the menu makes them again).
    if (page)
        for (GameObject* prop : {page->createEnemyLeft.get(), page->carPolice.get()})
            if (prop) prop->SetActive(false);
    if (GameObject* old = modelResultOnline.get()) Destroy(old);
    modelResultOnline = nullptr;
    GameObject* parent = Modules::parentResultOnline.get();
    if (HeroController* hero = ChosenHero(); hero && parent) {
        const GameObject* pose = mesWin ? hero->modelIdelWin.get() : hero->modelIdelLose.get();
        if (GameObject* model = Instantiate(pose, &parent->transform())) {
            Transform& t = model->transform();
            t.SetLocalPosition(Vector3::zero());
            t.SetLocalRotation(Quaternion::identity());
            t.SetLocalScale({1, 1, 1});
            model->SetActive(true);
            modelResultOnline = model;
        }
    }
    if (parent)
        if (auto* background = parent->GetComponentInChildren<ColorBGWinLose>(true))
            background->SetColor(mesWin);

    page::SetShown(parent, true);
    if (GameObject* box = Modules::resultOnlineBox.get()) {
        box->SetActive(true);
        if (auto* result = box->GetComponent<MessageResultOnline>()) result->ShowMessageBox();
    }
    Modules::startViewOnline = false;
}

}  // namespace qv
