/*
 * Counts down one power-up in physics steps and takes the panel away when the count is full.
 * ResetTime sets the length and starts the count over, and FixedUpdate advances it and redraws the
 * bar. At the end SetClosePanel plays the closing and DestroyPanel follows by timer, ending the
 * power-up on the hero and moving the column down. RemovePanel takes the same road by filling the
 * count at once.
 */
#include "game/ui/PanelShowUseItem.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "game/hero/HeroController.h"
#include "game/state/Modules.h"
#include "game/ui/UiPlace.h"

namespace qv {

namespace {

constexpr Vector2 kFallForce{1, -7000};

// The panel must not be null. One without a UIBody2D stays where it is.
void Fall(GameObject* panel) {
    if (UIBody2D* body = panel->GetComponent<UIBody2D>()) body->AddForce(kFallForce);
}

}  // namespace

void PanelShowUseItem::Awake() {
    PlaceUI(gameObject(), transform().localPosition());
}

void PanelShowUseItem::Start() {
    Fall(gameObject());
    // A removal asked for before the first step still stands after the timer starts.
    const bool removed = removed_;
    ResetTime(timeUseItem);
    // ResetTime has just cleared the mark and the count, so the removal is entered again, now
    // against the new totalTime.
    if (removed) RemovePanel(handleContent);
    if (GameObject* bar = Modules::GetChildObject(gameObject(), "RunTime"))
        imgProgressBar = bar->GetComponent<UIImage>();
}

void PanelShowUseItem::ResetTime(Vector2 newTime) {
    timeUseItem = newTime;
    const float seconds = Random::Range(newTime.x, newTime.y);
    // The drawn time is rounded to whole seconds before it is turned into steps, so 7.3 s counts
    // as 7.
    totalTime = Modules::SecondsToTimePerFrame(static_cast<int>(std::nearbyint(seconds)));
    runTimeCool = 0;
    removed_ = false;
    // A panel taken again while closing stays.
    CancelInvoke("DestroyPanel");
    closing_ = false;
}

void PanelShowUseItem::FixedUpdate() {
    // At game over the panel goes at once, without DestroyPanel, so none of the hero's Remove
    // calls are made from here.
    if (Modules::statusGame == StatusGame::over) {
        Destroy(gameObject());
        return;
    }
    if (runTimeCool >= totalTime) {
        if (!closing_) SetClosePanel();
        return;
    }
    const bool flying = codeItemNow == TypeItems::jetpack || codeItemNow == TypeItems::hoverbike;
    // Other timers stand still while a rocket, jumper or cable is in use or the game is not in
    // play. Jetpack and hoverbike timers count on regardless.
    const bool paused = Modules::statusGame != StatusGame::play || Modules::useRocket ||
                        Modules::useJumper || Modules::useCable;
    if (flying || !paused) runTimeCool += 1;
    if (UIImage* bar = imgProgressBar.get())
        bar->fillAmount =
            totalTime > 0 ? static_cast<float>(totalTime - runTimeCool) / totalTime : 0;
}

void PanelShowUseItem::RemovePanel(bool handleContentInput) {
    handleContent = handleContentInput;
    runTimeCool = totalTime;
    removed_ = true;
}

void PanelShowUseItem::SetClosePanel() {
    // Closed once: later steps must not re-arm the destroy.
    closing_ = true;
    if (UIImage* bar = imgProgressBar.get()) bar->fillAmount = 0;
    if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger("TriClose");
    Invoke("DestroyPanel", 0.3f);
}

void PanelShowUseItem::DestroyPanel() {
    GameObject* heroObject = Modules::mainCharacter.get();
    if (HeroController* hero = heroObject ? heroObject->GetComponent<HeroController>() : nullptr;
        hero && handleContent) {
        // Items not listed here only lose their panel; nothing is ended on the hero for them.
        switch (codeItemNow) {
            case TypeItems::sneaker:
                hero->RemovePowerItem();
                break;
            case TypeItems::magnet:
                hero->RemoveMagnetItem(true);
                break;
            case TypeItems::xpoint:
                hero->RemoveXPointItem();
                break;
            case TypeItems::hoverboard:
                hero->RemoveSkisItem(true);
                break;
            default:
                break;
        }
    }
    if (Transform* parent = transform().parent()) {
        // Slots in one column differ by 2. When slot 1 goes, 3 becomes 1 and 5 becomes 3, while 0,
        // 2 and 4 keep their places.
        const int column = numberSlot % 2;
        for (Transform* child : parent->children()) {
            PanelShowUseItem* other = child->gameObject()->GetComponent<PanelShowUseItem>();
            if (!other || other == this || other->numberSlot % 2 != column) continue;
            if (other->numberSlot <= numberSlot) continue;
            other->numberSlot -= 2;
            Fall(child->gameObject());
        }
    }
    Destroy(gameObject());
}

}  // namespace qv
