// The power-ups the hero carries: what each does when it starts, how the three
// flights exclude each other, the worn models and run families, how each ends,
// the hoverboard of the double tap, and the head-start lock under roofs.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/ui/Graphic.h"
#include "game/hero/HeroController.h"
#include "game/hero/TypeItems.h"
#include "game/localization/AllLanguages.h"
#include "game/state/Modules.h"
#include "game/ui/PageMainGame.h"
#include "game/ui/PanelShowUseItem.h"

namespace qv {

namespace {

// Indexes of Modules::listIconItem, in the order of the timer panels.
enum IconItem { kIconSkis = 0, kIconPower, kIconMagnet, kIconRocket, kIconXPoint, kIconCable };

std::shared_ptr<Sprite> Icon(int index) {
    const auto& icons = Modules::listIconItem;
    return index >= 0 && index < static_cast<int>(icons.size()) ? icons[index] : nullptr;
}

// A system plays and stops together with the systems under it.
void PlayWithChildren(ParticleSystem* system, bool play) {
    if (!system) return;
    std::vector<ParticleSystem*> systems;
    system->gameObject()->GetComponentsInChildren<ParticleSystem>(systems, true);
    for (ParticleSystem* s : systems) play ? s->Play() : s->Stop();
}

void SetGuideText(const TextTable& table) {
    if (GameObject* text = Modules::GetChildObject(Modules::panelGameGuide.get(), "TextGuide"))
        if (Text* label = text->GetComponent<Text>()) label->text = table[Modules::indexLanguage];
}

}  // namespace

// ------------------------------------------------------------ starting

void HeroController::RunPowerUp(TypeItems codeItem, float pointXItems) {
    // For items with a worn model the flag is tested before it is set, so a repeated pick-up
    // attaches no second model. The flights keep one order: snap to the lane, set the flag, start
    // the speed effect, let the SetAniAdd method clear the other flights, then call JumpHero.
    // JumpHero tests the flags in a fixed order, so a flight still marked from before could win
    // over the new one.
    switch (codeItem) {
        case TypeItems::sneaker:
            if (!Modules::usePower) {
                AttachModel(Modules::itemShoeLeft.get(), "ShoeLeft");
                AttachModel(Modules::itemShoeRight.get(), "ShoeRight");
            }
            Modules::usePower = true;
            Modules::SetPanelShowItem(codeItem, Icon(kIconPower));
            break;
        case TypeItems::magnet:
            if (!Modules::useMagnet) AttachModel(Modules::itemMagnet.get(), "Magnet");
            Modules::useMagnet = true;
            Modules::SetPanelShowItem(codeItem, Icon(kIconMagnet));
            SetAniAddMagnet();
            break;
        case TypeItems::jetpack:
            if (!Modules::useRocket) AttachModel(Modules::itemRocket.get(), "Rocket");
            SetLaneFollowItem(pointXItems);
            Modules::distanceEnemy = 2;
            Modules::useRocket = true;
            Modules::SetPanelShowItem(codeItem, Icon(kIconRocket));
            CreateEffectItemFly(1);
            SetAniAddRocket();
            JumpHero();
            break;
        case TypeItems::trampoline:
            // The trampoline opens no timer panel; its hang is timed by countTimeFallJumper in
            // SetFallJumpHero.
            SetLaneFollowItem(pointXItems);
            Modules::distanceEnemy = 2;
            Modules::useJumper = true;
            CreateEffectItemFly(0.75f);
            SetAniAddJumper();
            JumpHero();
            break;
        case TypeItems::xpoint:
            RunXPoint();
            break;
        case TypeItems::hoverbike:
            if (!Modules::useCable) AttachModel(Modules::itemCable.get(), "Cable");
            SetLaneFollowItem(pointXItems);
            Modules::distanceEnemy = 2;
            Modules::useCable = true;
            Modules::SetPanelShowItem(codeItem, Icon(kIconCable));
            CreateEffectItemFly(1);
            SetAniAddCable();
            JumpHero();
            break;
        case TypeItems::balloon:
            TakeBalloon(pointXItems);
            break;
        default:
            break;
    }
}

void HeroController::RunXPoint() {
    // A multiplier of 5, for example, is stored in numberXpoint and becomes 10; RemoveXPointItem
    // later takes 5 off. A second pick-up in the meantime skips this block, so nothing is doubled
    // twice and the stored amount still fits.
    if (!Modules::useXPoint) {
        // The multiplier doubles; its end takes exactly this much off again.
        Modules::numberXpoint = Modules::xPointPlayer;
        Modules::xPointPlayer += Modules::numberXpoint;
        Modules::ShowPanelEffectAddPoint(Modules::numberXpoint, Vector3::zero(),
                                         Modules::containEffectAddPoint.get(), 0.3f);
        Invoke("UpdateXPoint", 0.3f);
    }
    Modules::useXPoint = true;
    Modules::SetPanelShowItem(TypeItems::xpoint, Icon(kIconXPoint));
}

void HeroController::SetLaneFollowItem(float pointItems) {
    // Rounded values of -1, 0 and 1 all mean the middle lane. So 1.4 becomes 1 and gives lane 0,
    // 1.6 becomes 2 and gives lane 1, and -1.6 gives lane -1.
    const int nearest = static_cast<int>(std::nearbyint(pointItems));
    const int lane = nearest < -1 ? -1 : (nearest > 1 ? 1 : 0);
    // With both numbers equal, a lane change still running ends in this lane instead of carrying
    // the hero on to its former target.
    numberLaneOld = numberLaneNew = lane;
    transform().SetPosition(LanePoint(lane, transform().position().y));
    oldPointBefore = transform().position();
}

void HeroController::CreateEffectItemFly(float speedMore) {
    Modules::speedAddMoreUse = Modules::speedAddUseRocket * speedMore;
    PlayWithChildren(Modules::parSpeedFly.get(), true);
    // A wider hit volume so sky coins in the lane are not missed.
    if (GameObject* hit = myCollider.get()) {
        Transform& t = hit->transform();
        const Vector3 s = t.localScale();
        // Computed from originScaleX and not from the current width, so a second flight started
        // during the first stays at twice the width instead of reaching four times.
        t.SetLocalScale({2 * originScaleX, s.y, s.z});
    }
}

// Assigns fixed values instead of reversing a change, so a repeated call leaves the speed factor
// and the width the same.
void HeroController::RemoveEffectItemFly() {
    Modules::speedAddMoreUse = 1;
    PlayWithChildren(Modules::parSpeedFly.get(), false);
    if (GameObject* hit = myCollider.get()) {
        Transform& t = hit->transform();
        const Vector3 s = t.localScale();
        t.SetLocalScale({originScaleX, s.y, s.z});
    }
}

// ------------------------------------------------------------ families and flights

void HeroController::PlayRunFamily(TypeAniRun family) {
    // The family is recorded even when no clip is started below, because the SetAni methods,
    // PlayJumpClip and PlaySideClip all choose by typeAniRun.
    typeAniRun = family;
    // The balloon's clips drive its flight (take-off, hold, landing): a power-up that runs out
    // meanwhile changes the family for the landing, never the clip, or the flight never starts.
    const TypeAniRun now = mesAniRunNow;
    if (Modules::statusGame == StatusGame::flyScene &&
        (now == TypeAniRun::balloonUp || now == TypeAniRun::balloonDriver ||
         now == TypeAniRun::balloonDown))
        return;
    if (const AnimationClipRef* clip = RunClipOf(family))
        CallAniNew(*clip, family, true, 1, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

// Swaps a family for its magnet twin; SetAniRemoveMagnet takes the reverse step. In runJumper, for
// example, nothing is swapped and useMagnet alone carries the state.
void HeroController::SetAniAddMagnet() {
    switch (typeAniRun) {
        case TypeAniRun::runNormal:
            PlayRunFamily(TypeAniRun::runMagnet);
            break;
        case TypeAniRun::runSkis:
            PlayRunFamily(TypeAniRun::runSkisMagnet);
            break;
        case TypeAniRun::runRocket:
            PlayRunFamily(TypeAniRun::runRocketMagnet);
            break;
        case TypeAniRun::runCable:
            PlayRunFamily(TypeAniRun::runCableMagnet);
            break;
        default:
            break;
    }
    ResetDown(false, false);
}

// Hides the board without ending it: useSkis stays as it is, and skisHide keeps the result of the
// call.
void HeroController::HideBoard() {
    GameObject* hero = Modules::mainCharacter.get();
    skisHide = Modules::HideModelUseItem(hero ? &hero->transform() : &transform(), "Skis");
}

void HeroController::SetAniAddRocket() {
    // Only the other flight's panel is closed, since RunPowerUp has just opened the jetpack's own.
    RemoveProgress(TypeItems::hoverbike);
    HideBoard();
    if (Modules::useCable) {
        // The flag and the model are cleared directly. RemoveCableItem would also call
        // RemoveEffectItemFly and switch off the effect that RunPowerUp has just started for the
        // rocket.
        Modules::useCable = false;
        RemoveModel("Cable");
    }
    Modules::useJumper = false;
    PlayRunFamily(Modules::useMagnet ? TypeAniRun::runRocketMagnet : TypeAniRun::runRocket);
}

void HeroController::SetAniAddCable() {
    RemoveProgress(TypeItems::jetpack);
    HideBoard();
    if (Modules::useRocket) {
        Modules::useRocket = false;
        RemoveModel("Rocket");
    }
    Modules::useJumper = false;
    PlayRunFamily(Modules::useMagnet ? TypeAniRun::runCableMagnet : TypeAniRun::runCable);
}

void HeroController::SetAniAddJumper() {
    RemoveProgress(TypeItems::jetpack);
    RemoveProgress(TypeItems::hoverbike);
    HideBoard();
    // These also undo the flight effect: a trampoline jump runs at normal speed.
    if (Modules::useCable) RemoveCableItem(false);
    if (Modules::useRocket) RemoveRocketItem(false);
    typeAniRun = TypeAniRun::runJumper;
    CallAniNew(aniRunJumper, TypeAniRun::runJumper, false, 1, 0, -1);
    ResetDown(false, false);
}

// ------------------------------------------------------------ timer panels

void HeroController::RemoveProgress(TypeItems codeItem) {
    const GameObject* contain = Modules::containMesItems.get();
    if (!contain) return;
    for (const Transform* child : contain->transform().children()) {
        auto* panel = child->gameObject()->GetComponent<PanelShowUseItem>();
        if (panel && panel->codeItemNow == codeItem) panel->RemovePanel(true);
    }
}

// ------------------------------------------------------------ ending

void HeroController::RemoveSkisItem(bool setAni) {
    // Callers pass setAni as false when they choose the next clip themselves, as SetAniAddBonus
    // does.
    Modules::useSkis = false;
    RemoveModel("Skis");
    if (setAni) SetAniRemoveSkis();
}

void HeroController::SetAniRemoveSkis() {
    // In a flight family neither test matches, so losing the board then changes no clip.
    if (typeAniRun == TypeAniRun::runSkis)
        PlayRunFamily(TypeAniRun::runNormal);
    else if (typeAniRun == TypeAniRun::runSkisMagnet)
        PlayRunFamily(TypeAniRun::runMagnet);
    ResetDown(false, false);
}

// No run family changes here, because the sneakers have none: PlayJumpClip reads usePower at each
// jump.
void HeroController::RemovePowerItem() {
    Modules::usePower = false;
    RemoveModel("ShoeLeft");
    RemoveModel("ShoeRight");
}

void HeroController::RemoveMagnetItem(bool setAni) {
    Modules::useMagnet = false;
    RemoveModel("Magnet");
    if (setAni) SetAniRemoveMagnet();
}

void HeroController::SetAniRemoveMagnet() {
    switch (typeAniRun) {
        case TypeAniRun::runMagnet:
            PlayRunFamily(TypeAniRun::runNormal);
            break;
        case TypeAniRun::runSkisMagnet:
            PlayRunFamily(TypeAniRun::runSkis);
            break;
        case TypeAniRun::runRocketMagnet:
            PlayRunFamily(TypeAniRun::runRocket);
            break;
        case TypeAniRun::runCableMagnet:
            PlayRunFamily(TypeAniRun::runCable);
            break;
        default:
            break;
    }
    ResetDown(false, false);
}

void HeroController::RemoveXPointItem() {
    // The test keeps a repeated call from taking numberXpoint off twice, since the flag is cleared
    // at the end.
    if (Modules::useXPoint) {
        Modules::xPointPlayer -= Modules::numberXpoint;
        UpdateXPoint();
    }
    Modules::useXPoint = false;
}

// With setAni the fall clip plays, as when SetFallJumpHero ends the flight. Without it the caller
// supplies the next clip, as the trampoline and the bonus start do.
void HeroController::RemoveRocketItem(bool setAni) {
    Modules::useRocket = false;
    RemoveModel("Rocket");
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::RemoveJumperItem(bool setAni) {
    Modules::useJumper = false;
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::RemoveCableItem(bool setAni) {
    Modules::useCable = false;
    RemoveModel("Cable");
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::SetAniRemoveJumperRocketCable() {
    // The family picks the fall clip, not the use flag, which the callers have already cleared.
    // Plain and magnet flights share one clip. SetAniAfterFall runs in each case, even when no
    // fall clip matched.
    switch (typeAniRun) {
        case TypeAniRun::runRocket:
        case TypeAniRun::runRocketMagnet:
            CallAniNew(aniFallRocket, TypeAniRun::fallRocket, false, 1, 0, -1);
            break;
        case TypeAniRun::runJumper:
            CallAniNew(aniFallJumper, TypeAniRun::fallJumper, false, 1, 0, -1);
            break;
        case TypeAniRun::runCable:
        case TypeAniRun::runCableMagnet:
            CallAniNew(aniFallCable, TypeAniRun::fallCable, false, 1, 0, -1);
            break;
        default:
            break;
    }
    SetAniAfterFall();
}

// Ends the carried items before the bonus clip starts. The removals pass false so that no run or
// fall clip is started only to be replaced at once.
void HeroController::SetAniAddBonus() {
    for (TypeItems kind : {TypeItems::hoverboard, TypeItems::sneaker, TypeItems::magnet,
                           TypeItems::xpoint, TypeItems::jetpack, TypeItems::hoverbike})
        RemoveProgress(kind);
    if (Modules::useSkis) RemoveSkisItem(false);
    if (Modules::usePower) RemovePowerItem();
    if (Modules::useMagnet) RemoveMagnetItem(false);
    if (Modules::useXPoint) RemoveXPointItem();
    if (Modules::useCable) RemoveCableItem(false);
    if (Modules::useRocket) RemoveRocketItem(false);
    // Plain running is recorded as the family while the bonus clip plays, since the board and the
    // magnet are gone by now.
    typeAniRun = TypeAniRun::runNormal;
    CallAniNew(aniRunBonus, TypeAniRun::runBonus, false, 1, 0, -1);
}

// Takes off the models and the added multiplier without starting clips or closing panels. The use
// flags stay as they are, so a second call with useXPoint still set would subtract numberXpoint
// again.
void HeroController::ResetItemUse() {
    GameObject* hero = Modules::mainCharacter.get();
    Transform* t = hero ? &hero->transform() : &transform();
    for (const char* name : {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Cable"})
        Modules::RemoveModelUseItem(t, name);
    if (Modules::useXPoint) {
        Modules::xPointPlayer -= Modules::numberXpoint;
        UpdateXPoint();
    }
}

// ------------------------------------------------------------ worn models

GameObject* HeroController::AttachModel(GameObject* model, const std::string& name) {
    return Modules::SetModelUseItem(&transform(), codeBody, model, name, true);
}

void HeroController::RemoveModel(const std::string& name) const {
    Modules::RemoveModelUseItem(&transform(), name);
}

// ------------------------------------------------------------ hoverboard

void HeroController::UseSkis() {
    // These refusals, like the tutorial check further down, come before the board is counted off,
    // so a refused call costs nothing.
    if (Modules::statusGame != StatusGame::play || Modules::useBonus || !CheckAniAllowSkis() ||
        Modules::totalSkis < 1)
        return;
    // Step 4 is the board's step. With a head start in stock the guide moves to step 5 and unlocks
    // it; without one the guide ends and that is saved. Either way the check after this block lets
    // the board be taken, whereas a call at step 3 returns there.
    if (Modules::gameGuide == "YES" && Modules::stepGuide == 4) {
        Modules::stepGuide = 5;
        if (Modules::totalHeadStart >= 1) {
            Modules::SetAllowHoverbike(true);
            SetGuideText(AllLanguages::playUseHoverbike);
            if (GameObject* icon =
                    Modules::GetChildObject(Modules::panelGameGuide.get(), "IconItemBuy"))
                if (UIImage* image = icon->GetComponent<UIImage>()) image->SetEnabled(true);
        } else {
            SetGuideText(AllLanguages::playBeginMove);
            Modules::gameGuide = "NO";
            Modules::SaveGameGuide();
            // The delay leaves the last text on screen for a moment. The string has to change
            // along with the method's name.
            Invoke("RemoveGuide", 1);
        }
    }
    // During the tutorial the board is only taken at its own step.
    if (Modules::gameGuide == "YES" && Modules::stepGuide != 5) return;

    Modules::PlayAudioClipFree(Modules::audioUpSkis, false);
    Modules::SetPanelShowItem(TypeItems::hoverboard, Icon(kIconSkis));
    Modules::useSkis = true;
    Modules::totalSkis -= 1;
    Modules::SaveSkis();
    skisNow = AttachModel(mySkis.get(), "Skis");

    // Both are read before typeAniRun changes, because the branch without aniCallSkis still needs
    // the former family.
    const bool magnet = typeAniRun == TypeAniRun::runMagnet;
    const bool normal = typeAniRun == TypeAniRun::runNormal;
    if (magnet)
        typeAniRun = TypeAniRun::runSkisMagnet;
    else if (normal)
        typeAniRun = TypeAniRun::runSkis;
    if (aniCallSkis) {
        CallAniNew(aniCallSkis, TypeAniRun::callSkis, false, 1, 0, -1);
    } else {
        RemoveSpeedSlow();
        // Looped: a run clip that ended once would leave the rider standing still.
        if (magnet)
            CallAniNew(aniRunSkisMagnet, TypeAniRun::runSkisMagnet, true, 1, 0, -1);
        else if (normal)
            CallAniNew(aniRunSkis, TypeAniRun::runSkis, true, 1, 0, -1);
    }
    ResetDown(false, false);
}

void HeroController::RemoveGuide() {
    // UseSkis calls this with a delay after it has ended the guide. A missing panel or page is
    // skipped, so neither step depends on the other.
    if (GameObject* panel = Modules::panelGameGuide.get()) panel->SetActive(false);
    if (PageMainGame* page = PageMainGame::Find()) page->ShowMissionsChallenge();
}

// ------------------------------------------------------------ head start under a roof

void HeroController::CheckCeintBlock() {
    // During the guide UseSkis unlocks the head start at its own step, so this check must not
    // change the setting.
    if (Modules::statusGame != StatusGame::play || Modules::gameGuide == "YES" || Modules::useBonus)
        return;
    // Pickups overhead are triggers and no roof; the hero's own boxes are skipped.
    RaycastHit hit;
    // There are three outcomes: nothing overhead allows the head start, a roof outside the Default
    // layer forbids it, and a hit on the Default layer leaves the setting as it was.
    if (!CastFromPoint(RayStart(), Vector3::up(), hit)) {
        Modules::SetAllowHoverbike(true);
        return;
    }
    const GameObject* roof = hit.collider ? hit.collider->gameObject() : nullptr;
    if (roof && roof->layer() != Layers::NameToLayer("Default")) Modules::SetAllowHoverbike(false);
}

}  // namespace qv
