/*
 * Spends a head start or score booster when its button is pressed during play. ClickButton picks
 * the item by codeItem, the item's own handler checks whether it may be used now, and Spend takes
 * one from the count, saves it and hands the effect to the hero. Using the last one starts the
 * closing animation. A head start can also finish the guide on the way.
 */
#include "game/ui/ButtonItemBuy.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"
#include "game/hero/HeroController.h"
#include "game/hero/TypeItems.h"
#include "game/localization/AllLanguages.h"
#include "game/state/Modules.h"
#include "game/ui/PageMainGame.h"

namespace qv {

void ButtonItemBuy::Awake() {
    if (Button* button = GetComponent<Button>())
        button->onClick.AddListener([this] { ClickButton(); });
}

// Outside play, or with a codeItem that matches neither constant, a press does nothing.
void ButtonItemBuy::ClickButton() {
    if (Modules::statusGame != StatusGame::play) return;
    if (codeItem == kHeadStart)
        ClickHeadStart();
    else if (codeItem == kScoreBooster)
        ClickScoreBooster();
}

void ButtonItemBuy::ClickHeadStart() {
    if (!Modules::allowUseHoverbike) return;
    // One head start at a time: a second press mid-flight would stack another take-off
    // on the running one and spend a second item for nothing.
    if (Modules::useCable || Modules::useRocket) return;
    if (Modules::gameGuide == "YES") {
        // During the guide the head start is the last lesson, at step 5.
        if (Modules::stepGuide != 5) return;
        // Moving past step 5 and storing "NO" closes the guide for good, so later presses skip
        // this block.
        Modules::stepGuide = 6;
        if (GameObject* panel = Modules::panelGameGuide.get()) {
            if (GameObject* text = Modules::GetChildObject(panel, "TextGuide"))
                if (Text* label = text->GetComponent<Text>())
                    label->text = AllLanguages::playBeginMove[Modules::indexLanguage];
            if (GameObject* icon = Modules::GetChildObject(panel, "IconItemBuy"))
                if (UIImage* image = icon->GetComponent<UIImage>()) image->SetEnabled(false);
        }
        Modules::gameGuide = "NO";
        Modules::SaveGameGuide();
        // The delay keeps the new text readable for a second before the panel is hidden.
        Invoke("RemoveGuide", 1.0f);
    }
    Spend(Modules::totalHeadStart, &Modules::SaveHeadStart, TypeItems::hoverbike);
}

void ButtonItemBuy::ClickScoreBooster() {
    if (Modules::gameGuide == "YES") return;
    Spend(Modules::totalScoreBooster, &Modules::SaveScoreBooster, TypeItems::scoreBooster);
}

// total refers to the counter in Modules itself, so it is lowered before save is called. Going
// from 2 to 1 only updates the number; going from 1 to 0 also triggers the closing animation.
void ButtonItemBuy::Spend(int& total, void (*save)(), TypeItems item) {
    if (total < 1) return;
    total -= 1;
    save();
    ShowCount(total);
    if (GameObject* hero = Modules::mainCharacter.get())
        if (HeroController* controller = hero->GetComponent<HeroController>())
            controller->RunFunctionItem(item, hero->transform().position().x, true);
    if (total == 0)
        if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger("TriClose");
}

void ButtonItemBuy::ShowCount(int count) {
    if (GameObject* number = Modules::GetChildObject(gameObject(), "Number"))
        if (Text* label = number->GetComponent<Text>()) label->text = std::to_string(count);
}

void ButtonItemBuy::AddForeDown() {
    Transform* parent = transform().parent();
    if (!parent) return;
    for (Transform* child : parent->children()) {
        // The closing button is skipped, so only its siblings are pushed.
        if (child == &transform()) continue;
        // The negative y drives the body downwards; siblings without a 2D body stay put.
        if (UIBody2D* body = child->gameObject()->GetComponent<UIBody2D>())
            body->AddForce({1, -7000});
    }
}

// Runs a second after the guide ends and brings up the missions once the panel is out of the way.
void ButtonItemBuy::RemoveGuide() {
    if (GameObject* panel = Modules::panelGameGuide.get()) panel->SetActive(false);
    if (PageMainGame* page = PageMainGame::Find()) page->ShowMissionsChallenge();
}

}  // namespace qv
