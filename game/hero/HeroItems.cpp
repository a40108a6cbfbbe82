// Touching a pickup: the steps of each kind, the sparkle, and what it counts
// (coins, keys, inventory items, mission tokens and challenge letters). The
// power-ups it starts are in HeroPowerUps.cpp.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "game/hero/CameraController.h"
#include "game/hero/HeroController.h"
#include "game/hero/HighItemsController.h"
#include "game/hero/ItemInformation.h"
#include "game/hero/MoveToMagnet.h"
#include "game/hero/TypeItems.h"
#include "game/state/Modules.h"

namespace qv {

namespace {

// An object without children counts as not shown, so CollectItem leaves such a coin alone.
bool FirstChildShown(const GameObject* obj) {
    const Transform* first = obj->transform().GetChild(0);
    return first && first->gameObject()->activeSelf();
}

// Each counter has its own save function, passed in by the caller. With a cap of 10, a total of 9
// becomes 10 and a total of 10 stays; the save runs in both cases.
void AddCapped(int& total, int cap, void (*save)()) {
    if (total < cap) total += 1;
    save();
}

void SetShown(const Ref<GameObject>& obj, bool shown) {
    if (GameObject* o = obj.get()) o->SetActive(shown);
}

}  // namespace

// UpdateXPoint and AudoHideChallenge are also passed as strings to Invoke below, so a changed name
// has to change in both places.
void HeroController::RegisterPowerUpMethods(MethodRegistry<HeroController>& r) {
    r.Add("UseSkis", &HeroController::UseSkis)
        .Add("RemoveSkisItem", &HeroController::RemoveSkisItem)
        .Add("RemovePowerItem", &HeroController::RemovePowerItem)
        .Add("RemoveMagnetItem", &HeroController::RemoveMagnetItem)
        .Add("RemoveXPointItem", &HeroController::RemoveXPointItem)
        .Add("RemoveRocketItem", &HeroController::RemoveRocketItem)
        .Add("RemoveJumperItem", &HeroController::RemoveJumperItem)
        .Add("RemoveCableItem", &HeroController::RemoveCableItem)
        .Add("ResetItemUse", &HeroController::ResetItemUse)
        .Add("UpdateXPoint", &HeroController::UpdateXPoint)
        .Add("AudoHideChallenge", &HeroController::AudoHideChallenge)
        .Add("RemoveGuide", &HeroController::RemoveGuide)
        .Add("FlyBalloon", &HeroController::FlyBalloon)
        .Add("SetFallBalloon", &HeroController::SetFallBalloon)
        .Add("DestroyBalloon", &HeroController::DestroyBalloon)
        .Add("SetAniAddBonus", &HeroController::SetAniAddBonus);
}

// Menu models and a hero whose run is over or stopped take nothing, even if they touch a pickup.
void HeroController::OnTriggerEnter(Collider& other) {
    if (onlyShowMenu > 0 || Modules::statusGame != StatusGame::play) return;
    GameObject* obj = other.gameObject();
    if (ItemInformation* item = obj ? obj->GetComponent<ItemInformation>() : nullptr)
        CollectItem(*item);
}

// Kinds that only act on the camera or the hoverbike permission return from the switch. The others
// are reset, mostly hidden, and then passed to RunFunctionItem. Position and kind are copied first
// because the item has been reset by the time they are used.
void HeroController::CollectItem(ItemInformation& item) {
    GameObject* obj = item.gameObject();
    const Vector3 at = obj->transform().position();
    const TypeItems kind = item.typeItem;
    switch (kind) {
        case TypeItems::trampoline:
        case TypeItems::roadBonus:
            transform().SetPosition(at);
            break;
        case TypeItems::balloon:
            // Resets and hides the pickup itself, so this case returns before the common steps and
            // shows no sparkle.
            TakeBalloonItem(item);
            RunFunctionItem(kind, at.x, false);
            return;
        case TypeItems::challenge:
            // RunFunctionItem receives only the kind and an X, so the letter and its place in the
            // word travel to CountChallenge through these fields.
            valueChallenge = item.valueText;
            indexChallenge = item.indexText;
            break;
        case TypeItems::nextGate:
            // A gate without a follow point does nothing. Otherwise it is taken off its parent,
            // the camera follows its point, and the call queued below gives the camera back after
            // 2 seconds.
            if (GameObject* follow = item.pointFllow.get()) {
                itemCamera = obj;
                obj->transform().SetParent(nullptr, true);
                if (CameraController* cam = Camera()) {
                    cam->SetObjectFollow(follow);
                    cam->timeFollow = 0.5f;
                }
                Invoke("SetBackObjectFollow", 2);
            }
            return;
        case TypeItems::startTunner:
            Modules::SetAllowHoverbike(false);
            return;
        case TypeItems::endTunner:
            Modules::SetAllowHoverbike(true);
            return;
        default:
            break;
    }

    if (item.isCoin()) {
        // Already on its way to a magnet, or not yet shown: nothing to take.
        if (obj->GetComponent<MoveToMagnet>() || !FirstChildShown(obj)) return;
        HighItemsController::PlayEffectEatCoinsAt(at);
    } else {
        HighItemsController::PlayEffectEatItemsAt(at);
    }
    item.ResetItem();
    // The trampoline and the bonus entry stay under the hero.
    if (kind != TypeItems::trampoline && kind != TypeItems::roadBonus) obj->SetActive(false);
    RunFunctionItem(kind, at.x, false);
}

// The hero carries a copy, so the touched pickup itself can be reset and hidden like any other. A
// balloon still held from before is destroyed first, which keeps it to one.
void HeroController::TakeBalloonItem(ItemInformation& item) {
    GameObject* obj = item.gameObject();
    const Transform& t = obj->transform();
    transform().SetPosition(t.position());
    if (GameObject* old = myHotAirBalloon.get()) Destroy(old);
    GameObject* balloon = Instantiate(obj, t.position(), t.rotation());
    if (balloon) {
        balloon->transform().SetParent(&transform(), true);
        std::vector<Collider*> colliders;
        balloon->GetComponentsInChildren<Collider>(colliders, true);
        // Left enabled, the copy's colliders would travel with the hero and keep taking part in
        // contacts and triggers.
        for (Collider* c : colliders) c->SetEnabled(false);
        // Carried now, no longer a pickup.
        if (ItemInformation* copy = balloon->GetComponent<ItemInformation>()) {
            copy->ResetItem();
            // Destroys only the item component; the balloon object stays.
            Destroy(copy);
        }
        balloon->SetActive(true);
    }
    // If no copy could be made, this clears the reference, and the pickup is still used up below.
    myHotAirBalloon = balloon;
    item.ResetItem();
    obj->SetActive(false);
}

// Shared by touched and bought items. useBuy matters only for scoreBooster: a bought one raises
// the multiplier at once, a touched one goes into the capped stock. Kinds not listed here go to
// RunPowerUp.
void HeroController::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
    switch (codeItem) {
        case TypeItems::coin:
            Modules::coinPlayer += 1;
            if (Text* text = Modules::textCoinPlay.get())
                text->text = std::to_string(Modules::coinPlayer);
            break;
        case TypeItems::key:
            Modules::totalKey += 1;
            Modules::SaveKey();
            break;
        case TypeItems::hoverboard:
            AddCapped(Modules::totalSkis, Modules::maxHoverboard, &Modules::SaveSkis);
            break;
        case TypeItems::scoreBooster:
            if (useBuy) {
                // The number changes now but its text follows 0.3 seconds later: from 1,
                // xPointPlayer is 2 at once and the label reads x2 after the delay.
                Modules::xPointPlayer += 1;
                Modules::ShowPanelEffectAddPoint(1, Vector3::zero(),
                                                 Modules::containEffectAddPoint.get(), 0.3f);
                Invoke("UpdateXPoint", 0.3f);
            } else {
                AddCapped(Modules::totalScoreBooster, Modules::maxScorebooster,
                          &Modules::SaveScoreBooster);
            }
            break;
        case TypeItems::headStart:
            AddCapped(Modules::totalHeadStart, Modules::maxHeadstart, &Modules::SaveHeadStart);
            break;
        case TypeItems::mysteryBox:
            Modules::totalMysteryBox += 1;
            break;
        case TypeItems::missions:
            CountMissions();
            break;
        case TypeItems::challenge:
            CountChallenge();
            break;
        case TypeItems::roadBonus:
            TakeBonusRoad(pointXItems);
            break;
        case TypeItems::boxBonus:
            TakeBonusBox();
            break;
        // CollectItem deals with these itself. They are listed so that a call with one of them
        // does not fall through to RunPowerUp.
        case TypeItems::nextGate:
        case TypeItems::startTunner:
        case TypeItems::endTunner:
            break;
        default:
            RunPowerUp(codeItem, pointXItems);
            break;
    }
}

// The test is for equality, so the reward comes on the one token that reaches the total: with a
// total of 3, on the third. A later token finds dataMissionsUse empty and only raises the count,
// unless new data has been set.
void HeroController::CountMissions() {
    Modules::runItemMissions += 1;
    if (Modules::runItemMissions == Modules::totalItemMissions) {
        Modules::newMissions = false;
        // The finished data must be copied and saved before the clear below empties it.
        Modules::dataMissionsOld = Modules::dataMissionsUse;
        Modules::SaveDataMissionsOld();
        Modules::dataMissionsUse.clear();
        Modules::SaveDataMissions();
        SetShown(Modules::panelMissions, false);
        Modules::BonusMissionsChallenge(Modules::indexBonusMissions, "",
                                        Modules::totalBonusMissions, Vector3::zero());
    } else if (!Modules::dataMissionsUse.empty()) {
        Modules::UpdateValueMissions();
        SetShown(Modules::panelMissions, true);
    }
}

// The index counts from 0 and is compared with the number of letters held. With two letters
// collected only index 2 is accepted; a repeat of index 1 or an early index 3 is ignored, as is
// the initial -1.
void HeroController::CountChallenge() {
    // The letters of the word count only in order.
    if (indexChallenge != static_cast<int>(Modules::listTextColect.size())) return;
    Modules::listTextColect.push_back(valueChallenge);
    if (Modules::listTextColect.size() == Modules::listTextRequire.size()) {
        Modules::newChallenge = false;
        Modules::dataChallengeOld = Modules::dataChallengeUse;
        Modules::SaveDataChallengeOld();
        Modules::dataChallengeUse.clear();
        Modules::SaveDataChallenge();
        SetShown(Modules::panelChallenge, false);
        Modules::BonusMissionsChallenge(Modules::indexBonusChallenge, "",
                                        Modules::totalBonusChallenge, Vector3::zero());
    } else if (!Modules::dataChallengeUse.empty()) {
        Modules::UpdateValueChallenge();
        SetShown(Modules::panelChallenge, true);
        // Unlike the missions panel, which CountMissions leaves up, this one is taken down again
        // after 2 seconds.
        Invoke("AudoHideChallenge", 2);
    }
}

// Rewrites the label from the current multiplier, so when several delayed calls are pending each
// one shows the latest value.
void HeroController::UpdateXPoint() {
    if (Text* text = Modules::textXPointPlay.get())
        text->text = "x" + std::to_string(Modules::xPointPlayer);
}

void HeroController::AudoHideChallenge() {
    SetShown(Modules::panelChallenge, false);
}

}  // namespace qv
