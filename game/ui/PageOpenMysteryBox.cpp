/*
 * Runs the opening of a mystery box as a small state machine held in openDone and allowTap.
 * CallStart clears the last round and lays out a fresh box. The first TapScene bursts it and sets
 * two timers by name, one that pays the reward through CreateItemBonus and one that accepts taps
 * again. A tap after the payout either starts the next round or leaves for another page. The
 * totals in Modules are the real stock, and the labels are reprinted from them.
 */
#include "game/ui/PageOpenMysteryBox.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/services/ADSController.h"
#include "game/ui/ItemBonusInformation.h"
#include "game/ui/MessageBox.h"

namespace qv {

namespace {

void Show(const Ref<Text>& label, int value) {
    if (Text* t = label.get()) t->text = std::to_string(value);
}

void ShowLabel(const Ref<Text>& label, bool shown) {
    if (Text* t = label.get()) t->gameObject()->SetActive(shown);
}

// A null object or one without an Animator is passed over. With restart, a trigger still waiting
// from an earlier round is cleared before the new one is set.
void Trigger(GameObject* obj, const char* name, bool restart = false) {
    if (!obj) return;
    if (Animator* animator = obj->GetComponent<Animator>()) {
        if (restart) animator->ResetTrigger(name);
        animator->SetTrigger(name);
    }
}

}  // namespace

// The strings here must stay equal to those given to Invoke, CancelInvoke and SendMessage, because
// the methods are looked up by name.
void PageOpenMysteryBox::RegisterMethods(MethodRegistry<PageOpenMysteryBox>& r) {
    r.Add("CallStart", &PageOpenMysteryBox::CallStart)
        .Add("TapScene", &PageOpenMysteryBox::TapScene)
        .Add("CreateItemBonus", &PageOpenMysteryBox::CreateItemBonus)
        .Add("AllowClickTap", &PageOpenMysteryBox::AllowClickTap);
}

// The bounds are running totals, so moving one changes the share of two neighbouring kinds. A draw
// of 74 gives kind 2 and a draw of 75 gives kind 3.
int PageOpenMysteryBox::KindOfDraw(int r) {
    if (r < 40) return 0;
    if (r < 60) return 1;
    if (r < 75) return 2;
    if (r < 90) return 3;
    return 4;
}

void PageOpenMysteryBox::Update() {
    if (!ADSController::IsShowing() && dialog::DialogTakesBackKey()) TapScene();
}

void PageOpenMysteryBox::CallStart() {
    openDone = false;
    allowTap = true;
    // A box opened earlier may still have its reward and timers pending.
    CancelInvoke("CreateItemBonus");
    CancelInvoke("AllowClickTap");
    Show(textKey, Modules::totalKey);
    Show(textCoin, Modules::totalCoin);
    Show(textBox, Modules::totalMysteryBox);

    Transform* page = Modules::containOpenBox ? &Modules::containOpenBox->transform() : nullptr;
    // The loop goes over the addresses of the fields so that the fields themselves are cleared,
    // not copies of the references. Without this, the last round's box, aura and reward would stay
    // on the page under the new ones.
    for (Ref<GameObject>* live : {&mysteryBoxUse, &effectAuraUse, &itemBonus}) {
        if (GameObject* old = live->get()) Destroy(old);
        *live = nullptr;
    }
    if (GameObject* box = mysteryBox.get()) mysteryBoxUse = Instantiate(box, page);
    if (GameObject* aura = effectAura.get()) effectAuraUse = Instantiate(aura, page);
    for (GameObject* copy : {mysteryBoxUse.get(), effectAuraUse.get()})
        if (copy) copy->SetActive(true);

    ShowLabel(textTitleItem, false);
    ShowLabel(textNoteItem, false);
    LabelFonts::SetFontA(textStatus.get(), AllLanguages::otherTapOpen[Modules::indexLanguage]);
}

void PageOpenMysteryBox::TapScene() {
    if (!allowTap) return;
    if (!openDone) {
        // Taps are shut out until AllowClickTap runs a second later. timeCreateItem has to stay
        // below that second: a tap accepted before CreateItemBonus sets openDone would take this
        // opening branch again.
        allowTap = false;
        Modules::PlayAudioClipFree(Modules::audioOpenBox, false);
        if (GameObject* box = mysteryBoxUse.get()) {
            Trigger(box, "TriOpen");
            Destroy(box, 0.4f);
        }
        if (GameObject* burst = effectExplosion.get())
            if (GameObject* copy = Instantiate(burst, Vector3::zero(), Quaternion::identity()))
                copy->SetActive(true);
        Invoke("CreateItemBonus", timeCreateItem);
        Invoke("AllowClickTap", 1.0f);
        return;
    }
    page::ButtonSound();
    // CreateItemBonus has already taken the opened box off the count, so this is what remains.
    // Starting with two boxes, the first round leaves 1 and goes on, the second leaves 0 and the
    // next tap leaves the page.
    if (Modules::totalMysteryBox >= 1) {
        CallStart();
        return;
    }
    if (Modules::nextPageOpenBox == "ShowAchievement") {
        page::SetShown(Modules::containAchievement, true);
        if (GameObject* next = page::PageObject(Modules::containAchievement, "MainCamera"))
            next->SendMessage("CallStart");
    } else if (Modules::nextPageOpenBox == "ShopItems") {
        page::SetShown(Modules::containShopItem, true);
        if (GameObject* next = page::PageObject(Modules::containShopItem, "MainCamera"))
            next->SendMessage("CallStart");
    }
    page::SetShown(Modules::containOpenBox, false);
}

void PageOpenMysteryBox::AllowClickTap() {
    allowTap = true;
}

void PageOpenMysteryBox::CreateItemBonus() {
    Trigger(effectAuraUse.get(), "TriOpen", true);
    // One draw picks both the object shown and the case paid out below, so the order of
    // listItemBonus must match the cases of the switch. A kind without an entry shows no object
    // but still pays.
    const int kind = KindOfDraw(Random::Range(0, 100));
    GameObject* display =
        kind < static_cast<int>(listItemBonus.size()) ? listItemBonus[kind].get() : nullptr;
    if (GameObject* old = itemBonus.get()) Destroy(old);
    itemBonus = nullptr;
    if (display) {
        Transform* parent = containItemBonus ? &containItemBonus->transform() : nullptr;
        if (GameObject* copy = Instantiate(display, parent)) {
            copy->transform().SetLocalPosition(Vector3::zero());
            copy->transform().SetLocalEulerAngles(Vector3::zero());
            copy->SetActive(true);
            itemBonus = copy;
        }
    }
    Trigger(containItemBonus.get(), "TriOpen", true);

    // The details are read from the list entry, not from its copy, so the payout does not depend
    // on the copy having been made. Without them the range is 1 to 1 and the texts are picked by
    // kind.
    const ItemBonusInformation* info =
        display ? display->GetComponent<ItemBonusInformation>() : nullptr;
    const Vector2 range = info ? info->valueItem : Vector2{1, 1};
    int amount = static_cast<int>(std::nearbyint(Random::Range(range.x, range.y)));
    switch (kind) {
        case 0:
            // Rounding comes before the sum so that the title below names the same number of coins
            // that was added.
            amount = Modules::RoundCoinBonus(amount);
            Modules::totalCoin += amount;
            Show(textCoin, Modules::totalCoin);
            Modules::SaveCoin();
            break;
        case 1:
            Modules::totalKey += amount;
            Show(textKey, Modules::totalKey);
            Modules::SaveKey();
            break;
        case 2:
            // The cap is applied after adding: with room for 2 more boards, a draw of 5 fills the
            // stock to the maximum and no further. Head starts and score boosters follow the same
            // rule.
            Modules::totalSkis = std::min(Modules::totalSkis + amount, Modules::maxHoverboard);
            Modules::SaveSkis();
            break;
        case 3:
            Modules::totalHeadStart =
                std::min(Modules::totalHeadStart + amount, Modules::maxHeadstart);
            Modules::SaveHeadStart();
            break;
        default:
            Modules::totalScoreBooster =
                std::min(Modules::totalScoreBooster + amount, Modules::maxScorebooster);
            Modules::SaveScoreBooster();
            break;
    }

    const int lang = Modules::indexLanguage;
    const int indexInfo = info ? info->indexInfo : kind;
    std::string title = std::to_string(amount);
    // Coins and keys read as a plain number and name, the other kinds as a multiple: an amount of
    // 3 gives "3" for keys and "3x" for boards, followed by the name.
    if (kind >= 2) title += "x";
    title += " " + AllLanguages::otherNameItemBonus[indexInfo][lang];
    ShowLabel(textTitleItem, true);
    ShowLabel(textNoteItem, true);
    LabelFonts::SetFontA(textTitleItem.get(), title);
    LabelFonts::SetFontB(textNoteItem.get(), AllLanguages::otherInfoItemBonus[indexInfo][lang]);

    // The floor keeps the count at 0 when a round was started with no box left.
    Modules::totalMysteryBox = std::max(Modules::totalMysteryBox - 1, 0);
    Show(textBox, Modules::totalMysteryBox);
    LabelFonts::SetFontA(textStatus.get(), AllLanguages::otherTapContinue[lang]);
    openDone = true;
}

}  // namespace qv
