#pragma once
// Opens and closes a shop row to show its description: the row's preferred
// height grows from minHeightItem to maxHeightItem over timeRun physics steps
// (and back), while the other rows of the list close. A row pressed low on the
// screen pulls the scrolled content up as it opens, so the opened part shows.
// Sits on the row's "ButDown" button, under the row's child "AllElements".
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {

class GameObject;
class LayoutElement;
class RectTransform;
class ScrollRect;

class ButtonDownItem : public Component {
    QV_COMPONENT(ButtonDownItem)
public:
    std::vector<Ref<GameObject>> listItems;  // the rows of the list
    float minHeightItem = 80;
    float maxHeightItem = 160;
    int timeRun = 10;
    bool statusOpen = false;
    Ref<RectTransform> objParent;  // the scrolled content (optional)
    Ref<ScrollRect> myScrollrect;  // optional
    float pointWorld = -1;         // presses below this height (reference units) pull up
    float originElas = 0;
    float originDeceler = 0;
    Ref<LayoutElement> layoutEdit;
    float stepRun = 0;
    bool mesRun = false;
    int runTime = 0;
    int typeRun = 1;
    bool pullUp = false;

    template <class V>
    void Reflect(V& v) {
        v("listItems", listItems)("minHeightItem", minHeightItem)("maxHeightItem", maxHeightItem)(
            "timeRun", timeRun)("statusOpen", statusOpen)("objParent", objParent)(
            "myScrollrect", myScrollrect)("pointWorld", pointWorld)("originElas", originElas)(
            "originDeceler", originDeceler)("layoutEdit", layoutEdit)("stepRun", stepRun)(
            "mesRun", mesRun)("runTime", runTime)("typeRun", typeRun)("pullUp", pullUp);
    }
    static void RegisterMethods(MethodRegistry<ButtonDownItem>& r);

    void Awake() override;
    void FixedUpdate() override;

    void ButtonClick();
    void ButtonDown();
    void ButtonUp();
    void CloseItemOther();
    void TurnOffEffectScroll();
    void TurnOnEffectScroll();

private:
    void Finish();
    // The ButtonDownItem of a row of listItems ("AllElements/ButDown").
    static ButtonDownItem* OfRow(GameObject* row);
};

}  // namespace qv
