/*
 * Declares the shop component as a set of references to labels and panels plus the methods that
 * fill and switch them. The references reach the component by field name through Reflect, and
 * RegisterMethods makes the handlers callable by name. The component keeps no prices or totals of
 * its own: what it prints comes from Modules and the language tables, so it has to be told when
 * those change.
 */
#pragma once
// The shop page: single-use items bought with coins (hoverboards, head starts,
// score boosters, a mystery box opened at once) on one tab, ten-level upgrades
// of the six power-ups on the other. Sits on the page's "MainCamera".
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {

// Declarations are enough here because the header only holds references to these types. Code that
// uses the objects needs their full headers.
class GameObject;
class Text;

class PageShopItems : public Component {
    QV_COMPONENT(PageShopItems)
public:
    Ref<Text> textKey, textCoin, textHighScore;
    Ref<GameObject> panelBuyItem, panelUpgrades;
    // The A and B labels of a pair are given the same text.
    Ref<Text> textBuyItemA, textBuyItemB, textUpgradeA, textUpgradeB, textSingleUse, textPlay;
    Ref<Text> textHoverboard, textHoverboardNote, textChestBox, textChestBoxNote, textHeadStart,
        textHeadStartNote, textScoreBooster, textScoreBoosterNote;
    // The hoverboard is on both tabs, so the names ending in U are the upgrade row's labels and
    // must not be mixed up with textHoverboard and its note.
    Ref<Text> textJetpack, textJetpackNote, textSuperSneaker, textSuperSneakerNote, textMagnet,
        textMagnetNote, textMultiplier, textMultiplierNote, textHoverbike, textHoverbikeNote,
        textHoverboardU, textHoverboardUNote;
    std::vector<Ref<Text>> textBuy;                // the rows' buy-button labels
    std::vector<Ref<GameObject>> listSingleItems;  // rows of single-use items

    // A new field must be added here as well, or a visitor will not see it. The key strings are
    // the names the fields are known by outside the code.
    template <class V>
    void Reflect(V& v) {
        v("textKey", textKey)("textCoin", textCoin)("textHighScore", textHighScore)(
            "panelBuyItem", panelBuyItem)("panelUpgrades", panelUpgrades);
        v("textBuyItemA", textBuyItemA)("textBuyItemB", textBuyItemB)("textUpgradeA", textUpgradeA)(
            "textUpgradeB", textUpgradeB)("textSingleUse", textSingleUse)("textPlay", textPlay);
        v("textHoverboard", textHoverboard)("textHoverboardNote", textHoverboardNote)(
            "textChestBox", textChestBox)("textChestBoxNote", textChestBoxNote)(
            "textHeadStart", textHeadStart)("textHeadStartNote", textHeadStartNote)(
            "textScoreBooster", textScoreBooster)("textScoreBoosterNote", textScoreBoosterNote);
        v("textJetpack", textJetpack)("textJetpackNote", textJetpackNote)(
            "textSuperSneaker", textSuperSneaker)("textSuperSneakerNote", textSuperSneakerNote)(
            "textMagnet", textMagnet)("textMagnetNote", textMagnetNote)(
            "textMultiplier", textMultiplier)("textMultiplierNote", textMultiplierNote)(
            "textHoverbike", textHoverbike)("textHoverbikeNote", textHoverbikeNote)(
            "textHoverboardU", textHoverboardU)("textHoverboardUNote", textHoverboardUNote);
        v("textBuy", textBuy)("listSingleItems", listSingleItems);
    }
    static void RegisterMethods(MethodRegistry<PageShopItems>& r);

    void Update() override;  // the back key

    void CallStart();
    // The label holds a printed copy, so call this after Modules::totalCoin changes. UpdateKeys
    // does the same for the keys.
    void UpdateCoins();
    void UpdateKeys();
    void ButtonBuyItemClick();
    void ButtonUpgradesClick();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonRankClick();
    void ChangeAllLanguage();
};

}  // namespace qv
