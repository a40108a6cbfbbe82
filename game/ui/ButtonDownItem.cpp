/*
 * Animates a shop row between its closed and open height. A press only sets direction and counter;
 * FixedUpdate then moves the height step by step and Finish settles the end state. While mesRun is
 * set, further presses on the row are ignored. Opening also switches off the scroll view's
 * elasticity and glide until the row is fully open.
 */
#include "game/ui/ButtonDownItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Input.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace qv {

void ButtonDownItem::RegisterMethods(MethodRegistry<ButtonDownItem>& r) {
    r.Add("ButtonClick", &ButtonDownItem::ButtonClick)
        .Add("ButtonDown", &ButtonDownItem::ButtonDown)
        .Add("ButtonUp", &ButtonDownItem::ButtonUp)
        .Add("CloseItemOther", &ButtonDownItem::CloseItemOther)
        .Add("TurnOffEffectScroll", &ButtonDownItem::TurnOffEffectScroll)
        .Add("TurnOnEffectScroll", &ButtonDownItem::TurnOnEffectScroll);
}

ButtonDownItem* ButtonDownItem::OfRow(GameObject* row) {
    Transform* t = row ? row->transform().Find("AllElements/ButDown") : nullptr;
    return t ? t->gameObject()->GetComponent<ButtonDownItem>() : nullptr;
}

void ButtonDownItem::Awake() {
    // Read before TurnOffEffectScroll can zero them, since TurnOnEffectScroll restores these
    // values.
    if (ScrollRect* scroll = myScrollrect.get()) {
        originElas = scroll->elasticity;
        originDeceler = scroll->decelerationRate;
    }
    // Heights 80 and 160 over 10 steps give 8 per step. With timeRun 0 the step is 0 and the first
    // FixedUpdate goes straight to Finish.
    stepRun = timeRun > 0 ? (maxHeightItem - minHeightItem) / static_cast<float>(timeRun) : 0;
    Transform* up = transform().parent();
    Transform* row = up ? up->parent() : nullptr;
    if (row) layoutEdit = row->gameObject()->GetComponent<LayoutElement>();
}

void ButtonDownItem::ButtonClick() {
    if (statusOpen)
        ButtonUp();
    else
        ButtonDown();
}

void ButtonDownItem::ButtonDown() {
    if (mesRun) return;
    runTime = 0;
    typeRun = 1;
    mesRun = true;
    TurnOffEffectScroll();
    if (const Input* input = Input::Current(); input && input->screenHeight() > 0) {
        // Scales the press to a screen 800 units high: y 400 on a 1600 pixel screen is 200. The
        // default pointWorld of -1 lies below any on-screen press, so nothing is pulled.
        const float y =
            input->mousePosition().y * 800.0f / static_cast<float>(input->screenHeight());
        pullUp = y < pointWorld;
    }
    for (const Ref<GameObject>& row : listItems)
        if (ButtonDownItem* other = OfRow(row.get());
            other && other != this && other->statusOpen && !other->mesRun)
            other->ButtonUp();
}

void ButtonDownItem::ButtonUp() {
    if (mesRun) return;
    runTime = 0;
    typeRun = -1;
    mesRun = true;
}

// Rows still moving are left alone by the check in ButtonUp.
void ButtonDownItem::CloseItemOther() {
    for (const Ref<GameObject>& row : listItems)
        if (ButtonDownItem* other = OfRow(row.get()); other && other != this && other->statusOpen)
            other->ButtonUp();
}

void ButtonDownItem::TurnOffEffectScroll() {
    if (ScrollRect* scroll = myScrollrect.get()) {
        scroll->elasticity = 0;
        scroll->decelerationRate = 0;
    }
}

void ButtonDownItem::TurnOnEffectScroll() {
    if (ScrollRect* scroll = myScrollrect.get()) {
        scroll->elasticity = originElas;
        scroll->decelerationRate = originDeceler;
    }
}

void ButtonDownItem::FixedUpdate() {
    if (!mesRun) return;
    if (runTime < timeRun) {
        ++runTime;
        const float step = static_cast<float>(typeRun) * stepRun;
        if (LayoutElement* row = layoutEdit.get()) row->preferredHeight += step;
        // The content rises by as much as the row grows, and only while opening.
        if (typeRun > 0 && pullUp)
            if (RectTransform* content = objParent.get())
                content->anchoredPosition = {0, content->anchoredPosition.y + step};
    }
    if (runTime >= timeRun) Finish();
}

void ButtonDownItem::Finish() {
    const bool open = typeRun > 0;
    // Sets the exact height, so rounding from the added steps does not build up over many presses.
    if (LayoutElement* row = layoutEdit.get())
        row->preferredHeight = open ? maxHeightItem : minHeightItem;
    statusOpen = open;
    // Closing never switched the scroll effects off, so it leaves them as they are.
    if (open) TurnOnEffectScroll();
    mesRun = false;
    pullUp = false;
}

}  // namespace qv
