// The run layer's run-start buttons and score-to-beat panel, the menu totals'
// "+N" effect, and the page's texts.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/online/ScoreClient.h"
#include "game/state/Modules.h"
#include "game/track/TerrainController.h"
#include "game/track/UpperText.h"
#include "game/ui/ButtonItemBuy.h"
#include "game/ui/MessageBox.h"
#include "game/ui/PageMainGame.h"
#include "game/ui/UiPlace.h"

namespace qv {

namespace {

constexpr float kButtonRowHeight = 120;
// In seconds. It times both the removal of the "+N" copy and the rewriting of the total, so the
// number changes just as the effect goes.
constexpr float kAddEffectLife = 0.3f;

template <class T>
T* ChildOf(GameObject* parent, const char* name) {
    GameObject* child = Modules::GetChildObject(parent, name);
    return child ? child->GetComponent<T>() : nullptr;
}

std::string Signed(int amount) {
    return amount > 0 ? "+" + std::to_string(amount) : std::to_string(amount);
}

}  // namespace

// Builds a button for each owned item kind by copying panelShowBuyItems. It adds to whatever the
// container already holds, so a rebuild goes through ReCreateButtonItemBuys, which clears the old
// ones. Both exits call SetAllowHoverbike(false), even when no button was made.
void PageMainGame::CreateButtonItemBuys() {
    GameObject* contain = containButtonBuy.get();
    GameObject* model = panelShowBuyItems.get();
    if (!contain || !model) {
        Modules::SetAllowHoverbike(false);
        return;
    }
    auto make = [&](const char* code, float y, const std::shared_ptr<Sprite>& icon, int count) {
        GameObject* button = Instantiate(model, &contain->transform());
        if (!button) return;
        button->SetActive(true);
        PlaceUI(button, {0, y, 0});
        ButtonItemBuy* buy = button->GetComponent<ButtonItemBuy>();
        if (!buy) buy = button->AddComponent<ButtonItemBuy>();
        buy->codeItem = code;
        if (UIImage* image = ChildOf<UIImage>(button, "Icon"); image && icon) image->sprite = icon;
        if (Text* number = ChildOf<Text>(button, "Number")) number->text = std::to_string(count);
        // A button made while the head start is already locked starts locked.
        if (GameObject* lock = Modules::GetChildObject(button, "IconLock")) {
            // Wrapping the constant in std::string compares the text, where two const char
            // pointers would compare addresses. The score booster is never locked here.
            const bool locked =
                code == std::string(ButtonItemBuy::kHeadStart) && !Modules::allowUseHoverbike;
            if (UIImage* image = lock->GetComponent<UIImage>()) image->SetEnabled(locked);
            for (Transform* part : lock->transform().children())
                part->gameObject()->SetActive(locked);
        }
        if (Animator* animator = button->GetComponent<Animator>()) animator->SetTrigger("TriOpen");
    };
    // A count of zero gets no button. With 2 head starts and 3 boosters the buttons sit at y 0 and
    // 120; with 0 and 3 the booster takes y 0, leaving no gap.
    if (Modules::totalHeadStart > 0) {
        make(ButtonItemBuy::kHeadStart, 0, Modules::iconHeadStart, Modules::totalHeadStart);
        if (Modules::totalScoreBooster > 0)
            make(ButtonItemBuy::kScoreBooster, kButtonRowHeight, Modules::iconScoreBooster,
                 Modules::totalScoreBooster);
    } else if (Modules::totalScoreBooster > 0) {
        make(ButtonItemBuy::kScoreBooster, 0, Modules::iconScoreBooster,
             Modules::totalScoreBooster);
    }
    // Comes after the buttons, because make reads allowUseHoverbike to choose their lock state;
    // called earlier, it could change what they show.
    Modules::SetAllowHoverbike(false);
}

// Replaces the whole set instead of editing it, so an item whose count fell to zero loses its
// button and the other one moves to y 0.
void PageMainGame::ReCreateButtonItemBuys() {
    if (GameObject* contain = containButtonBuy.get())
        for (Transform* child : contain->transform().children()) {
            // Gone at the end of the frame; out of the stack at once.
            child->gameObject()->SetActive(false);
            Destroy(child->gameObject());
        }
    CreateButtonItemBuys();
}

void PageMainGame::UpdateKeys() {
    if (Text* label = textTotalKeySave.get()) label->text = std::to_string(Modules::totalKey);
}

void PageMainGame::UpdateNeedKeys(int total) {
    LabelFonts::SetFontA(textNeedKeys.get(), AllLanguages::playKeyNeed[Modules::indexLanguage] +
                                                 " " + std::to_string(total));
}

// Rewrites the page's fixed texts. indexLanguage picks the entry in each table, so it must already
// hold the new language when this is called.
void PageMainGame::ChangeAllLanguage() {
    const int lang = Modules::indexLanguage;
    const struct {
        Text* label;
        const TextTable& table;
        bool fontA;
    } labels[] = {
        {textTapToPlay.get(), AllLanguages::menuTapToPlay, true},
        {textButMission.get(), AllLanguages::menuMissions, true},
        {textButChallenge.get(), AllLanguages::menuChallenge, true},
        {textButUpVideo.get(), AllLanguages::menuUpVideo, true},
        {textButTopRun.get(), AllLanguages::menuTopRun, true},
        {textButHero.get(), AllLanguages::menuHero, true},
        {textButShop.get(), AllLanguages::menuShop, true},
        {textButOnline.get(), AllLanguages::menuOnline, true},
        {textButApply.get(), AllLanguages::menuApply, true},
        {textButCancel.get(), AllLanguages::menuCancel, true},
        {textFindOpponents.get(), AllLanguages::menuFindOpponents, true},
        {textTitleBonusFirst.get(), AllLanguages::playBonusTitle, true},
        {textContentBonusFirst.get(), AllLanguages::playBonusContent, false},
        {textButtonBonusFirst.get(), AllLanguages::playBonusButton, true},
        {textNoteGetFree.get(), AllLanguages::menuGetFree, false},
    };
    for (const auto& l : labels) {
        if (l.fontA)
            LabelFonts::SetFontA(l.label, l.table[lang]);
        else
            LabelFonts::SetFontB(l.label, l.table[lang]);
    }
    // These keep their texts and take the language's title font.
    if (Text* need = textNeedKeys.get()) LabelFonts::SetFontA(need, need->text);
    if (Text* guide = ChildOf<Text>(panelGameGuide.get(), "TextGuide"))
        LabelFonts::SetFontA(guide, guide->text);
}

// Compares each total with the value last shown and plays the difference. Outside the menu it
// returns before touching the old values, so changes made meanwhile add up: from 100 to 130 to 150
// gives a single "+50" on the next call in the menu.
void PageMainGame::EffectAddSkisKeys() {
    if (Modules::statusGame != StatusGame::menu) return;
    if (Modules::totalSkis != oldValueSkis) {
        ShowEffectAdd(parentSkis.get(), Modules::totalSkis - oldValueSkis);
        Invoke("UpdateNewTotalSkis", kAddEffectLife);
        // Set at once, not when the effect ends; otherwise a call within the 0.3 seconds would
        // show the same difference again.
        oldValueSkis = Modules::totalSkis;
    }
    if (Modules::totalKey != oldValueKeys) {
        ShowEffectAdd(parentKey.get(), Modules::totalKey - oldValueKeys);
        Invoke("UpdateNewTotalKey", kAddEffectLife);
        oldValueKeys = Modules::totalKey;
    }
}

// Runs by name from Invoke once the effect is over and reads the total at that moment, so when two
// changes overlap the label ends on the latest value.
void PageMainGame::UpdateNewTotalSkis() {
    if (Text* label = textSkis.get()) label->text = std::to_string(Modules::totalSkis);
}

void PageMainGame::UpdateNewTotalKey() {
    if (Text* label = textKey.get()) label->text = std::to_string(Modules::totalKey);
}

void PageMainGame::ShowEffectAdd(GameObject* parent, int amount) {
    GameObject* model = effectAddTotal.get();
    if (!parent || !model) return;
    GameObject* shown = Instantiate(model, &parent->transform());
    if (!shown) return;
    shown->SetActive(true);
    PlaceUI(shown, Vector3::zero());
    if (Text* label = shown->GetComponent<Text>()) label->text = Signed(amount);
    Destroy(shown, kAddEffectLife);
}

// Looks for the score list once a second and shows the panel as soon as it has entries or the
// tries run out. With maxTime 3 an empty list is looked at four times: three calls count Runtime
// up to 3 and the fourth shows the panel. Runtime then returns to 0 so the next run gets its full
// wait.
void PageMainGame::CheckAvatarEnemy() {
    if (Modules::fbHighScore.empty() && Runtime < maxTime) {
        ++Runtime;
        Invoke("CheckAvatarEnemy", 1.0f);
        return;
    }
    Runtime = 0;
    ShowScoreToBeat();
}

void PageMainGame::ShowScoreToBeat() {
    // A race shows its panel from its first frame (the room sets it up); resetting it
    // here would forget a result already shown.
    if (!Modules::startViewOnline) page::SetShown(panelHighScoreNow.get(), true);
    Modules::totalScoreNow = Modules::totalScore;
    GameObject* panel = panelHighScoreNow.get();
    UIImage* avatar = ChildOf<UIImage>(panel, TerrainController::kChildAvatar);
    Text* name = ChildOf<Text>(panel, TerrainController::kChildName);
    if (!Modules::fbHighScore.empty()) {
        // The last entry replaces totalScore as the score to beat. Name and avatar come from lists
        // of their own, each checked before back(), which is undefined on an empty container.
        Modules::totalScoreNow = Modules::fbHighScore.back();
        if (name)
            LabelFonts::SetFontA(name, Modules::fbNameEnemy.empty()
                                           ? std::string()
                                           : UpperText(Modules::fbNameEnemy.back()));
        if (avatar && !Modules::fbAvatarEnemy.empty())
            StartSequence(ScoreClient::LoadAvatar(Modules::fbAvatarEnemy.back(), avatar));
        return;
    }
    // fbMyAvatar decides both picture and name: without it, fbName is not used and the panel gets
    // the high-score words instead.
    if (Modules::fbMyAvatar) {
        if (avatar) avatar->sprite = Modules::fbMyAvatar;
        if (name) LabelFonts::SetFontA(name, UpperText(Modules::fbName));
    } else {
        if (avatar && Modules::iconAvatarNull) avatar->sprite = Modules::iconAvatarNull;
        if (name) LabelFonts::SetFontA(name, AllLanguages::playHighScore[Modules::indexLanguage]);
    }
}

}  // namespace qv
