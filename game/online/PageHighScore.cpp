/*
 * Shows the score of the finished run next to a moving copy of the chosen character, then hands
 * over to the next page. CallStart fills the texts and replaces the copy, Update moves it each
 * frame, and a tap or Escape leads to MovePageOver. That method picks the next page from the
 * number of mystery boxes held in Modules, the state shared between pages.
 */
#include "game/online/PageHighScore.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/WindowEvent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "game/hero/HeroController.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/online/PageAchievement.h"
#include "game/online/PageSteps.h"
#include "game/state/Modules.h"
#include "game/ui/EffectUpScore.h"

namespace qv {

// The strings let other objects reach these methods through SendMessage, so they must stay equal
// to the names used by callers.
void PageHighScore::RegisterMethods(MethodRegistry<PageHighScore>& r) {
    r.Add("CallStart", &PageHighScore::CallStart)
        .Add("TapToContinue", &PageHighScore::TapToContinue)
        .Add("MovePageOver", &PageHighScore::MovePageOver)
        .Add("ChangeAllLanguage", &PageHighScore::ChangeAllLanguage);
}

// The language index is used directly as an array index and must be valid for both tables.
void PageHighScore::ChangeAllLanguage() {
    const int lang = Modules::indexLanguage;
    LabelFonts::SetFontA(textTitleHighScore, AllLanguages::otherNewHighScore[lang]);
    LabelFonts::SetFontA(textTapToContinue, AllLanguages::otherTapContinue[lang]);
}

void PageHighScore::CallStart() {
    ChangeAllLanguage();
    if (textHighScore) {
        // The effect gets the unrounded total and does the display itself; without one the rounded
        // total is written at once.
        if (auto* effect = textHighScore->gameObject()->GetComponent<EffectUpScore>())
            effect->StartEffect(Modules::totalScore);
        else
            textHighScore->text = std::to_string(Mathf::RoundToInt(Modules::totalScore));
    }
    // The page can be started again, so the copy from the last time is removed first. RemoveShadow
    // has to be sent while that object still exists.
    if (myHero) {
        myHero->SendMessage("RemoveShadow");
        Destroy(myHero.get());
        myHero = nullptr;
    }
    HeroController* hero = nullptr;
    for (const Ref<HeroController>& h : Modules::listHeroUse)
        if (h && h->idHero == Modules::codeHeroUse) {
            hero = h.get();
            break;
        }
    // Without a matching character the page still works, as the texts are already set.
    if (!hero) return;
    GameObject* copy =
        Instantiate(hero->gameObject(), pointBeginHero, Quaternion::Euler(angleBeginHero));
    if (!copy) return;
    myHero = copy;
    if (Modules::containHighScore)
        copy->transform().SetParent(&Modules::containHighScore->transform(), true);
    // Set up the copy, not the entry in listHeroUse that it was made from.
    if (auto* shown = copy->GetComponent<HeroController>()) {
        shown->SetupShowMenu(1);
        shown->CallAniMenu(shown->aniRunNormal, 1, true);
    }
}

void PageHighScore::Update() {
    if (myHero) {
        Transform& t = myHero->transform();
        // MoveTowards stops at the target. With the default values the copy covers 3 units at 3
        // units per second, so it arrives after about one second.
        t.SetPosition(
            Vector3::MoveTowards(t.position(), pointShowHero, speedMove * Time::deltaTime()));
    }
    if (Input* input = Input::Current(); input && input->GetKeyDown(Key::Escape)) TapToContinue();
}

void PageHighScore::TapToContinue() {
    page::ButtonSound();
    MovePageOver();
}

void PageHighScore::MovePageOver() {
    if (Modules::totalMysteryBox >= 1) {
        // Set before the box page is started, so that the name of the page to follow is in place
        // when its CallStart runs.
        Modules::nextPageOpenBox = "ShowAchievement";
        page::SetShown(Modules::containOpenBox, true);
        page::SetShown(Modules::containHighScore, false);
        if (GameObject* box = page::PageObject(Modules::containOpenBox, "MainCamera"))
            box->SendMessage("CallStart");
        return;
    }
    // The container is activated before CallStart, so the leaderboard page starts on an active
    // object.
    page::SetShown(Modules::containAchievement, true);
    page::SetShown(Modules::containHighScore, false);
    if (GameObject* board = page::PageObject(Modules::containAchievement, "MainCamera"))
        if (auto* achievement = board->GetComponent<PageAchievement>()) achievement->CallStart();
}

}  // namespace qv
