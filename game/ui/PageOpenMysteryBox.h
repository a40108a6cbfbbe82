#pragma once
// The mystery-box page: each tap opens one box and pays a random reward
// (coins, keys, hoverboards, head starts or score boosters). With no box left
// the next tap leaves for the page named in Modules::nextPageOpenBox. Sits on
// the page's "MainCamera".
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {

class GameObject;
class Text;

class PageOpenMysteryBox : public Component {
    QV_COMPONENT(PageOpenMysteryBox)
public:
    std::vector<Ref<GameObject>> listItemBonus;  // by reward kind 0-4
    Ref<GameObject> containItemBonus;
    Ref<GameObject> mysteryBox;
    Ref<GameObject> effectExplosion;
    Ref<GameObject> effectAura;
    Ref<Text> textKey, textCoin, textBox;
    Ref<Text> textStatus;
    Ref<Text> textTitleItem, textNoteItem;
    float timeCreateItem = 0.5f;
    bool openDone = false;
    bool allowTap = true;
    Ref<GameObject> mysteryBoxUse, effectAuraUse, itemBonus;

    template <class V>
    void Reflect(V& v) {
        v("listItemBonus", listItemBonus)("containItemBonus", containItemBonus)(
            "mysteryBox", mysteryBox)("effectExplosion", effectExplosion)("effectAura", effectAura)(
            "textKey", textKey)("textCoin", textCoin)("textBox", textBox)("textStatus", textStatus)(
            "textTitleItem", textTitleItem)("textNoteItem", textNoteItem)(
            "timeCreateItem", timeCreateItem)("openDone", openDone)("allowTap", allowTap)(
            "mysteryBoxUse", mysteryBoxUse)("effectAuraUse", effectAuraUse)("itemBonus", itemBonus);
    }
    static void RegisterMethods(MethodRegistry<PageOpenMysteryBox>& r);

    void Update() override;  // the back key acts as a tap

    void CallStart();
    void TapScene();
    void CreateItemBonus();
    void AllowClickTap();

    // The reward kind of a draw r in 0..99: 40 % coins, 20 % keys, 15 % boards,
    // 15 % head starts, 10 % score boosters.
    static int KindOfDraw(int r);
};

}  // namespace qv
