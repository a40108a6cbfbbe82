#pragma once
// One power-up timer in the run layer: a bar that empties over the item's
// duration (counted in physics steps), then closes and ends the power-up.
// Even slots form the left column, odd slots the right; when a panel goes the
// panels above it in its column fall one row.
#include "engine/core/Component.h"
#include "game/hero/TypeItems.h"

namespace qv {

class UIImage;

class PanelShowUseItem : public Component {
    QV_COMPONENT(PanelShowUseItem)
public:
    int numberSlot = 0;
    TypeItems codeItemNow = TypeItems::hoverboard;
    Vector2 timeUseItem{5, 10};
    int totalTime = 0;
    int runTimeCool = 0;
    Ref<UIImage> imgProgressBar;
    bool handleContent = true;

    template <class V>
    void Reflect(V& v) {
        v("numberSlot", numberSlot)("codeItemNow", codeItemNow)("timeUseItem", timeUseItem)(
            "totalTime", totalTime)("runTimeCool", runTimeCool)("imgProgressBar", imgProgressBar)(
            "handleContent", handleContent);
    }
    static void RegisterMethods(MethodRegistry<PanelShowUseItem>& r) {
        r.Add("SetClosePanel", &PanelShowUseItem::SetClosePanel)
            .Add("DestroyPanel", &PanelShowUseItem::DestroyPanel)
            .Add("RemovePanel", &PanelShowUseItem::RemovePanel);
    }

    // Keeps the place its creator gave it before the first layout.
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void ResetTime(Vector2 newTime);
    // Closes on the next step; handleContentInput false keeps the power-up running.
    void RemovePanel(bool handleContentInput);
    void SetClosePanel();
    void DestroyPanel();

private:
    bool closing_ = false;
    bool removed_ = false;
};

}  // namespace qv
