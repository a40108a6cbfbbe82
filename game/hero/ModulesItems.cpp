// The run layer's power-up timers and the "+N" popup of the multiplier.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/hero/TypeItems.h"
#include "game/state/Modules.h"
#include "game/ui/PanelShowUseItem.h"
#include "game/ui/UiPlace.h"

namespace qv {

namespace {

// Even slots fill the left column and odd ones the right, two to a row counted by slot / 2.
constexpr float kLeftColumnX = -490;
constexpr float kRightColumnX = 250;
constexpr float kRowHeight = 60;

template <class T>
T* ChildComponent(GameObject* obj, const char* name) {
    GameObject* child = Modules::GetChildObject(obj, name);
    return child ? child->GetComponent<T>() : nullptr;
}

// With a head start or a booster owned the left column holds their buttons,
// so the timers keep to the right.
int FreeSlot(const std::vector<int>& used) {
    const bool onlyOdd = Modules::totalHeadStart != 0 || Modules::totalScoreBooster != 0;
    // Takes the lowest free slot. With 0 and 1 used the next is 2; when only the right column is
    // open, 1 used leads to 3.
    int slot = onlyOdd ? 1 : 0;
    while (std::find(used.begin(), used.end(), slot) != used.end()) slot += onlyOdd ? 2 : 1;
    return slot;
}

}  // namespace

// Keeps one panel per item code. A panel already showing the item is reopened with its time
// restarted; otherwise a new one is made in a free slot.
void Modules::SetPanelShowItem(TypeItems codeItem, const std::shared_ptr<Sprite>& icon) {
    GameObject* contain = containMesItems.get();
    if (!contain) return;
    std::vector<int> used;
    for (Transform* child : contain->transform().children()) {
        GameObject* go = child->gameObject();
        // A destroyed panel can still be listed among the children, and must neither be reused nor
        // hold its slot.
        if (go->isDestroyed()) continue;
        PanelShowUseItem* panel = go->GetComponent<PanelShowUseItem>();
        if (!panel) continue;
        if (panel->codeItemNow == codeItem) {
            if (Animator* animator = go->GetComponent<Animator>()) {
                // Both triggers are cleared first so that a pending close cannot play after the
                // reopening.
                animator->ResetTrigger("TriOpen");
                animator->ResetTrigger("TriClose");
                animator->SetTrigger("TriOpen");
            }
            panel->ResetTime(GetTimeItemUse(codeItem));
            return;
        }
        used.push_back(panel->numberSlot);
    }

    const int slot = FreeSlot(used);
    // Slot 3, for example, goes to the right column in row 1, at x 250 and y 60.
    const bool left = slot % 2 == 0;
    GameObject* source = (left ? panelShowEatItemsLeft : panelShowEatItemsRight).get();
    if (!source) return;
    GameObject* copy = Instantiate(source, &contain->transform());
    if (!copy) return;
    copy->transform().SetLocalRotation(Quaternion::identity());
    // Placed before the timer is added: it keeps its creator's place from its first step.
    copy->transform().SetLocalPosition(
        {left ? kLeftColumnX : kRightColumnX, kRowHeight * static_cast<float>(slot / 2), 0});

    PanelShowUseItem* panel = copy->AddComponent<PanelShowUseItem>();
    panel->numberSlot = slot;
    panel->codeItemNow = codeItem;
    panel->timeUseItem = GetTimeItemUse(codeItem);

    if (UIImage* image = ChildComponent<UIImage>(copy, "Icon")) image->sprite = icon;
    if (UIImage* bar = ChildComponent<UIImage>(copy, "RunTime")) bar->fillAmount = 1;
    // The hoverboard shows the stock less one; other items leave the number blank.
    if (Text* number = ChildComponent<Text>(copy, "Number"))
        number->text = codeItem == TypeItems::hoverboard ? std::to_string(totalSkis - 1) : "";
    if (Animator* animator = copy->GetComponent<Animator>()) animator->SetTrigger("TriOpen");
}

void Modules::ShowPanelEffectAddPoint(int pointAdd, Vector3 location, GameObject* parent,
                                      float timeDestroy) {
    GameObject* source = panelEffectAddPoint.get();
    if (!source || !parent) return;
    GameObject* copy = Instantiate(source, location, Quaternion::identity());
    if (!copy) return;
    // Parenting without keeping the world position changes where the copy stands, so PlaceUI sets
    // the location again afterwards.
    copy->transform().SetParent(&parent->transform(), false);
    PlaceUI(copy, location);
    if (Text* text = ChildComponent<Text>(copy, "TextXPoint"))
        text->text = "+" + std::to_string(pointAdd);
    // The popup is handed over for destruction after timeDestroy, so no caller has to keep hold of
    // it.
    Destroy(copy, timeDestroy);
}

}  // namespace qv
