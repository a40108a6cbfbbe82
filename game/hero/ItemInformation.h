#pragma once
// A collectable track object: coins, keys, power-ups, tokens and the trigger
// markers. Decides whether it shows when its segment is placed, spins its
// model, pops coins into view as they come near and goes when it has passed.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/hero/TypeItems.h"

namespace qv {

class ItemInformation : public Component {
    QV_COMPONENT(ItemInformation)
public:
    TypeItems typeItem = TypeItems::coin;
    int percentShow = 100;
    Ref<GameObject> objectOther;
    Ref<GameObject> pointFllow;
    Ref<GameObject> meshShow;
    float speedRotate = 50;
    bool heightItem = false;  // a sky item, seen only in flight
    std::string valueText;
    int indexText = -1;
    bool checkShowItems = false;
    bool startNow = false;

    template <class V>
    void Reflect(V& v) {
        v("typeItem", typeItem)("percentShow", percentShow)("objectOther", objectOther)(
            "pointFllow", pointFllow)("meshShow", meshShow)("speedRotate", speedRotate)(
            "heightItem", heightItem)("valueText", valueText)("indexText", indexText)(
            "checkShowItems", checkShowItems)("startNow", startNow);
    }
    static void RegisterMethods(MethodRegistry<ItemInformation>& r) {
        r.Add("CallStart", &ItemInformation::CallStart)
            .Add("ResetItem", &ItemInformation::ResetItem);
    }

    // Set-up when the segment is placed (or when standing in for a hidden obstacle).
    void CallStart();
    void ResetItem();
    void FixedUpdate() override;
    // Shows the children once the item is near enough; coins and sky items only.
    void UpdateShowItems();

    bool isCoin() const { return typeItem == TypeItems::coin; }

private:
    void PopIn(float z);
    // Puts the mission or challenge model in as meshShow; false when there is none.
    bool SetupTokenModel();
};

}  // namespace qv
