// The life of a run in the shared state: reset before a run, a continue bought
// with keys after a crash, and the end of a run with its page choice.
#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Graphic.h"
#include "game/hero/BarrierController.h"
#include "game/hero/BarrierInformation.h"
#include "game/hero/EnemyController.h"
#include "game/hero/HeroController.h"
#include "game/hero/HighItemsController.h"
#include "game/hero/ItemInformation.h"
#include "game/hero/TypeItems.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LoadListEnemy.h"
#include "game/online/PageSteps.h"
#include "game/state/Modules.h"
#include "game/ui/ButtonItemBuy.h"
#include "game/ui/MessageSaveMe.h"
#include "game/ui/PageMainGame.h"
#include "game/replay/RunReplay.h"

namespace qv {

namespace {

// An empty reference is skipped, so callers can pass panels without testing them first.
void Hide(const Ref<GameObject>& obj) {
    if (GameObject* o = obj.get()) o->SetActive(false);
}

// The children go and the parent stays. SetAllowHoverbike walks the same button container, and
// skips children that are already marked destroyed.
void DestroyChildren(const Ref<GameObject>& parent) {
    GameObject* p = parent.get();
    if (!p) return;
    for (Transform* child : p->transform().children()) Destroy(child->gameObject());
}

// Null comes back both when there is no hero object and when the object lacks a HeroController, so
// callers must test the result before using it.
HeroController* MainHero() {
    GameObject* hero = Modules::mainCharacter.get();
    return hero ? hero->GetComponent<HeroController>() : nullptr;
}

// Puts the guide back to its first step. The children are switched on first, and the icon's image
// is then disabled on its own, so the icon object stays active but shows no picture. Without a
// panel even stepGuide is left alone.
void ResetGuidePanel() {
    GameObject* panel = Modules::panelGameGuide.get();
    if (!panel) return;
    Modules::stepGuide = 0;
    for (Transform* child : panel->transform().children()) child->gameObject()->SetActive(true);
    if (GameObject* text = Modules::GetChildObject(panel, "TextGuide"))
        if (Text* label = text->GetComponent<Text>())
            label->text = AllLanguages::playSwipeLeft[Modules::indexLanguage];
    if (GameObject* arrow = Modules::GetChildObject(panel, "ArrowGuide"))
        arrow->transform().SetLocalRotation(Quaternion::identity());
    if (GameObject* icon = Modules::GetChildObject(panel, "IconItemBuy"))
        if (UIImage* image = icon->GetComponent<UIImage>()) image->SetEnabled(false);
}

// Switches off the obstacles and pickups near the hero so a continued run does
// not start inside a train.
void ClearAroundHero(const Vector3& centre) {
    // The cleared range grows with the pace of the run. RebornGame keeps speedGame, so a crash at
    // twice the speed clears twice the radius. With a rangeReborn of 100, for instance, a speed of
    // 0.78 gives 78.
    const float radius = Modules::rangeReborn * Modules::speedGame;
    for (Collider* collider : Physics::OverlapSphere(centre, radius)) {
        GameObject* obj = collider->gameObject();
        // An overlap can report several colliders of one obstacle. Once the parent is switched off
        // below, colliders sitting under it fail this test and the obstacle is not reset again.
        if (!obj || !obj->activeInHierarchy()) continue;
        if (BarrierInformation* info = obj->GetComponent<BarrierInformation>()) {
            GameObject* parent = info->parentBarrier.get();
            if (parent && !info->neverDestroy) {
                if (BarrierController* barrier = parent->GetComponent<BarrierController>())
                    barrier->ResetBarrier();
                // The collider found may belong to a part of the obstacle, so the whole parent is
                // switched off, after its reset. Obstacles marked neverDestroy stay where they
                // are.
                parent->SetActive(false);
            }
        }
        if (ItemInformation* item = obj->GetComponent<ItemInformation>()) {
            const TypeItems kind = item->typeItem;
            // Gates and the two tunnel ends stay in place even inside the radius. Other item kinds
            // are reset and then hidden.
            if (kind != TypeItems::nextGate && kind != TypeItems::startTunner &&
                kind != TypeItems::endTunner) {
                item->ResetItem();
                obj->SetActive(false);
            }
        }
    }
}

// Shows a result page in place of the main page and starts its controller; without
// the page the player stays on the main page.
void OpenResultPage(const Ref<GameObject>& container) {
    // The new page is switched on before the main page is hidden, and its controller is told to
    // start last, when the page is already active.
    GameObject* page = container.get();
    if (!page) {
        if (PageMainGame* main = PageMainGame::Find()) main->ResetGame();
        return;
    }
    page->SetActive(true);
    Hide(Modules::containMainGame);
    if (GameObject* controller = page::PageObject(page, "MainCamera"))
        controller->SendMessage("CallStart");
}

}  // namespace

// Returns the run's values and panels to their starting state. Saved totals such as coins, keys
// and the best score are not touched, so whatever a run earned has to be added to them before this
// is called.
void Modules::ResetGame() {
    statusGame = StatusGame::menu;
    startBonusRoad = false;
    // RebornGame does not set this field, so a continued run goes on at the speed it had reached,
    // while a new run starts again from here.
    speedGame = 0.78f;
    speedAddMoreUse = 1.0f;
    timePlayer = 0;
    coinPlayer = 0;
    scorePlayer = 0;
    distancePlayer = 0;
    xPointPlayer = 1;
    numberXpoint = 1;
    useSkis = usePower = useMagnet = useRocket = useJumper = useXPoint = useCable = useBonus =
        false;
    allowUseHoverbike = true;
    distanceEnemy = 1;
    timeSaveMe = 0;
    totalMysteryBox = 0;
    pitchCoin = 0.95f;
    oldTime = 0;
    showScorePlay = false;
    runGameOverEffect = false;
    getPointFirst = false;

    ResetMissions();
    ResetChallenge();
    Hide(panelCrackGlass);
    if (GameObject* holder = listResources.get())
        if (LoadListEnemy* targets = holder->GetComponent<LoadListEnemy>()) targets->CallStart();

    for (const Ref<GameObject>* panel :
         {&panelHighScoreNow, &panelViewEnemy, &panelBonus, &panelBGEffectBonus,
          &panelTextEffectBonus, &panelTextEffectWinLose, &parentResultOnline})
        Hide(*panel);

    // The guide panel is prepared only while the saved flag still reads "YES", which is also its
    // value on a first launch.
    if (gameGuide == "YES") ResetGuidePanel();

    DestroyChildren(containButtonBuy);
    DestroyChildren(containMesItems);
    // This must follow the reset of xPointPlayer above. The label then reads "x1" and not the
    // multiplier of the previous run.
    if (Text* x = textXPointPlay.get()) x->text = "x" + std::to_string(xPointPlayer);
    if (GameObject* pool = poolOthers.get())
        if (HighItemsController* items = pool->GetComponent<HighItemsController>()) {
            items->ResetAllItems();
            items->ResetLanes();
        }
    startViewOnline = false;
}

// Resets less than ResetGame does. Score, coins, distance, time and speed stay as they were at the
// crash, while item effects and crash flags are cleared so that the same run can go on.
void Modules::RebornGame() {
    statusGame = StatusGame::play;
    speedAddMoreUse = 1.0f;
    useSkis = usePower = useMagnet = useRocket = useJumper = useXPoint = useCable = useBonus =
        false;
    distanceEnemy = 2;
    // Counts the continues of this run, and ResetGame returns it to zero. HandleReborn asks for
    // the price before this line raises the count.
    timeSaveMe += 1;
    Hide(panelCrackGlass);
    runGameOverEffect = false;
    getPointFirst = false;
}

// Returns false with nothing changed when the keys do not cover the price. At a price of 4, a
// player with 3 keys is refused and one with exactly 4 goes on with none left.
bool Modules::HandleReborn() {
    const int cost = MessageSaveMe::CostReborn();
    if (totalKey < cost) return false;
    totalKey -= cost;
    // The payment is stored before the run resumes, so quitting right after a continue does not
    // bring the keys back.
    SaveKey();

    HeroController* hero = MainHero();
    // The hero drops its items first, while the use flags are still set. RebornGame then clears
    // those flags, and ReStart runs on the cleared state.
    if (hero) hero->ResetItemUse();
    RebornGame();
    if (hero) hero->ReStart();

    if (ParticleSystem* effect = parReborn.get()) effect->Play();
    PlayAudioClipFree(audioParReborn, false);

    // The position is read after ReStart, so the space is cleared around the place where the hero
    // resumes.
    if (hero) ClearAroundHero(hero->transform().position());
    if (PageMainGame* page = PageMainGame::Find())
        if (GameObject* chaser = page->createEnemyLeft.get())
            if (EnemyController* enemy = chaser->GetComponent<EnemyController>())
                enemy->ReStart(false);
    if (hero) hero->statusHero = StatusHero::run;
    return true;
}

// Banks the results of the run and then opens one page. A new best score goes before mystery
// boxes: with a best of 100, a run of 250 with two boxes opens the high score page, while a run of
// exactly 100 with two boxes opens the box page.
void Modules::HandleGameOver() {
    RunReplay::RunEnded();
    CheckShowAds();
    UpdateIndexRunTerrain();
    showScorePlay = true;
    // Coins are added and stored before a page is chosen, because Modules::ResetGame sets
    // coinPlayer to zero.
    totalCoin += coinPlayer;
    SaveCoin();
    if (scorePlayer > totalScore) {
        totalScore = scorePlayer;
        SaveScore();
        OpenResultPage(containHighScore);
    } else if (totalMysteryBox >= 1) {
        nextPageOpenBox = "ShowAchievement";
        OpenResultPage(containOpenBox);
    } else {
        OpenResultPage(containAchievement);
    }
}

// Starts from the skis' values, so a kind without a case of its own gets those. The hoverbike uses
// the cable fields.
Vector2 Modules::GetTimeItemUse(TypeItems codeItem) {
    Vector2 base = timeUseSkis;
    int level = levelUpgradeSkis;
    switch (codeItem) {
        case TypeItems::sneaker:
            base = timeUsePower, level = levelUpgradePower;
            break;
        case TypeItems::magnet:
            base = timeUseMagnet, level = levelUpgradeMagnet;
            break;
        case TypeItems::jetpack:
            base = timeUseRocket, level = levelUpgradeRocket;
            break;
        case TypeItems::xpoint:
            base = timeUseXPoint, level = levelUpgradeXPoint;
            break;
        case TypeItems::hoverbike:
            base = timeUseCable, level = levelUpgradeCable;
            break;
        default:
            break;
    }
    // Both components grow by the same amount, so upgrades move the pair without changing its
    // spread. With a base of (5, 8), 1.5 per level and level 2, the result is (8, 11).
    const float add = timeAddPerLevel * static_cast<float>(level);
    return {base.x + add, base.y + add};
}

// Keeps the lock pictures on head start buttons in step with the flag. An unchanged value returns
// at once. ResetGame sets the field directly instead, and it destroys the buttons anyway.
void Modules::SetAllowHoverbike(bool valueSet) {
    if (allowUseHoverbike == valueSet) return;
    allowUseHoverbike = valueSet;
    GameObject* contain = containButtonBuy.get();
    if (!contain) return;
    const bool locked = !allowUseHoverbike;
    for (Transform* child : contain->transform().children()) {
        // A destroyed button can still be listed under its parent, so it is passed over before its
        // components are asked for.
        if (child->gameObject()->isDestroyed()) continue;
        const ButtonItemBuy* button = child->gameObject()->GetComponent<ButtonItemBuy>();
        if (!button || button->codeItem != ButtonItemBuy::kHeadStart) continue;
        GameObject* lock = GetChildObject(child->gameObject(), "IconLock");
        if (!lock) continue;
        if (UIImage* image = lock->GetComponent<UIImage>()) image->SetEnabled(locked);
        // The lock object itself stays active. Its own image and its children are switched
        // separately, because disabling the image does not hide the children.
        for (Transform* part : lock->transform().children()) part->gameObject()->SetActive(locked);
    }
}

}  // namespace qv
