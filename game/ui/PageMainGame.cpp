/*
 * Builds the main menu and launches a run from it. Awake exchanges scene references with the
 * shared state in Modules, and Start calls ResetGame, which returns the page to the menu, resets
 * the track and camera, builds the characters and ends in CheckTapNow. That either begins a run at
 * once through ClickPlayGame or may schedule the rating dialog. ClickPlayGame hands over to
 * StartMainGame, directly or after an animator transition, and playRequested_ blocks a second tap
 * until ResetGame clears it. Update then polls the keys and steps the start sequence while
 * mesAniStart is set.
 */
#include "game/ui/PageMainGame.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "game/effects/ChangeHeightFog.h"
#include "game/hero/CameraController.h"
#include "game/hero/EnemyController.h"
#include "game/hero/HeroController.h"
#include "game/hero/SkisController.h"
#include "game/services/ADSController.h"
#include "game/replay/RunReplay.h"
#include "game/state/Modules.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"
#include "game/ui/ChallengeController.h"
#include "game/ui/MessageBox.h"
#include "game/ui/MissionsController.h"

namespace qv {

// Invoke, InvokeRepeating and CancelInvoke below refer to methods by these strings, so a method
// renamed here must be renamed in those calls too.
void PageMainGame::RegisterMethods(MethodRegistry<PageMainGame>& r) {
    r.Add("ResetGame", &PageMainGame::ResetGame)
        .Add("CheckTapNow", &PageMainGame::CheckTapNow)
        .Add("ClickPlayGame", &PageMainGame::ClickPlayGame)
        .Add("StartMainGame", &PageMainGame::StartMainGame)
        .Add("ShowMissionsChallenge", &PageMainGame::ShowMissionsChallenge)
        .Add("CreateButtonItemBuys", &PageMainGame::CreateButtonItemBuys)
        .Add("ReCreateButtonItemBuys", &PageMainGame::ReCreateButtonItemBuys)
        .Add("UpdateKeys", &PageMainGame::UpdateKeys)
        .Add("UpdateNeedKeys", &PageMainGame::UpdateNeedKeys)
        .Add("ChangeAllLanguage", &PageMainGame::ChangeAllLanguage)
        .Add("ButtonStopRecord", &PageMainGame::ButtonStopRecord)
        .Add("ResetDoubleTap", &PageMainGame::ResetDoubleTap)
        .Add("EffectAddSkisKeys", &PageMainGame::EffectAddSkisKeys)
        .Add("UpdateNewTotalSkis", &PageMainGame::UpdateNewTotalSkis)
        .Add("UpdateNewTotalKey", &PageMainGame::UpdateNewTotalKey)
        .Add("CheckAvatarEnemy", &PageMainGame::CheckAvatarEnemy)
        .Add("AudoHideChallenge", &PageMainGame::AudoHideChallenge)
        .Add("HideCarPolice", &PageMainGame::HideCarPolice)
        .Add("ShowRateBox", &PageMainGame::ShowRateBox)
        .Add("ButtonRankingClick", &PageMainGame::ButtonRankingClick)
        .Add("ButtonHeroClick", &PageMainGame::ButtonHeroClick)
        .Add("ButtonShopClick", &PageMainGame::ButtonShopClick)
        .Add("ButtonOnlineClick", &PageMainGame::ButtonOnlineClick)
        .Add("ButtonSettingClick", &PageMainGame::ButtonSettingClick)
        .Add("ButtonGetSkisClick", &PageMainGame::ButtonGetSkisClick)
        .Add("ButtonGetKeysClick", &PageMainGame::ButtonGetKeysClick)
        .Add("ButtonMissionsClick", &PageMainGame::ButtonMissionsClick)
        .Add("ButtonChallengeClick", &PageMainGame::ButtonChallengeClick)
        .Add("ButtonRateClick", &PageMainGame::ButtonRateClick)
        .Add("ButtonShareClick", &PageMainGame::ButtonShareClick)
        .Add("ButtonInviteClick", &PageMainGame::ButtonInviteClick)
        .Add("ButtonPauseGameClick", &PageMainGame::ButtonPauseGameClick)
        .Add("ButtonRecord", &PageMainGame::ButtonRecord);
}

namespace {

// The scene's object goes to the shared state; without one the page uses what
// the shared state already holds (e.g. page containers set by the scene shell).
template <class T>
void Share(Ref<T>& mine, Ref<T>& shared) {
    // Both references end up equal, so the page and the shared state can each be read afterwards;
    // if neither was set, both stay null.
    if (mine)
        shared = mine;
    else
        mine = shared;
}

}  // namespace

// Falls back to a search of the whole scene when the camera rig gives no page. The result is null
// without a current world or a page in it, so callers must test it, as
// Modules::UpdateValueSensitivity does.
PageMainGame* PageMainGame::Find() {
    // The controller sits under "CamContent", the page's camera rig: finding it there spares
    // callers that ask every frame a walk of the whole scene.
    if (GameObject* content = page::PageObject(Modules::containMainGame.get(), "CamContent"))
        if (PageMainGame* page = content->GetComponentInChildren<PageMainGame>(true)) return page;
    World* world = World::Current();
    return world ? world->FindObjectOfType<PageMainGame>(true) : nullptr;
}

// Looks at the live copy in createEnemyLeft, not the template enemyLeft, so it gives null until
// CreateCharacters has made a copy.
EnemyController* PageMainGame::Chaser() const {
    GameObject* chaser = createEnemyLeft.get();
    return chaser ? chaser->GetComponent<EnemyController>() : nullptr;
}

// Null when no entry of listHeroUse matched codeHeroUse, because CreateCharacters clears
// mainCharacter before it looks for a model.
HeroController* PageMainGame::Hero() const {
    GameObject* hero = Modules::mainCharacter.get();
    return hero ? hero->GetComponent<HeroController>() : nullptr;
}

void PageMainGame::Awake() {
    Share(containMainGame, Modules::containMainGame);
    Share(containHeroConstruct, Modules::containHeroConstruct);
    Share(containAchievement, Modules::containAchievement);
    Share(containShopItem, Modules::containShopItem);
    Share(containHighScore, Modules::containHighScore);
    Share(containOpenBox, Modules::containOpenBox);
    Share(textCoinPlay, Modules::textCoinPlay);
    Share(textScorePlay, Modules::textScorePlay);
    Share(textXPointPlay, Modules::textXPointPlay);
    Share(textHighScore, Modules::textHighScore);
    Share(containMesItems, Modules::containMesItems);
    Share(containButtonBuy, Modules::containButtonBuy);
    Share(containEffectAddPoint, Modules::containEffectAddPoint);
    Share(panelShowEatItemsLeft, Modules::panelShowEatItemsLeft);
    Share(panelShowEatItemsRight, Modules::panelShowEatItemsRight);
    Share(panelEffectAddPoint, Modules::panelEffectAddPoint);
    Share(panelHighScoreNow, Modules::panelHighScoreNow);
    Share(panelViewEnemy, Modules::panelViewEnemy);
    Share(panelGameGuide, Modules::panelGameGuide);
    Share(panelMissions, Modules::panelMissions);
    Share(panelChallenge, Modules::panelChallenge);
    Share(panelBonus, Modules::panelBonus);
    Share(panelCrackGlass, Modules::panelCrackGlass);
    Share(panelFakeCity, Modules::panelFakeCity);
    Share(panelBGEffectBonus, Modules::panelBGEffectBonus);
    Share(panelTextEffectBonus, Modules::panelTextEffectBonus);
    Share(panelTextEffectWinLose, Modules::panelTextEffectWinLose);
    Share(parentResultOnline, Modules::parentResultOnline);
    Share(mesSaveMeBox, Modules::mesSaveMeBox);
    Share(mesNotEnoughKey, Modules::mesNotEnoughKey);
    Share(bonusFirstBox, Modules::bonusFirstBox);
    Share(resultOnlineBox, Modules::resultOnlineBox);
    Share(itemShoeLeft, Modules::itemShoeLeft);
    Share(itemShoeRight, Modules::itemShoeRight);
    Share(itemMagnet, Modules::itemMagnet);
    Share(itemRocket, Modules::itemRocket);
    Share(itemCable, Modules::itemCable);
    Share(parReborn, Modules::parReborn);
    Share(parSkisCollider, Modules::parSkisCollider);
    Share(parSpeedFly, Modules::parSpeedFly);

    // Keep the unadjusted distances before the sensitivity is applied. UpdateValueSensitivity sets
    // each threshold to its origin plus (50 - sensitivity) / 5, rounded, so repeated changes do
    // not add up. With an origin of 50, sensitivity 100 gives 40, 50 gives 50 and 0 gives 60.
    originSwipeDistX = minSwipeDistX;
    originSwipeDistY = minSwipeDistY;
    // This reaches the page through Find, which looks under Modules::containMainGame first, so the
    // sharing above has to come before it.
    Modules::UpdateValueSensitivity();
    ChangeAllLanguage();
}

void PageMainGame::Start() {
    // Scheduled here and not in ResetGame, which can run again for every return to the menu, does
    // not cancel this timer and would stack another one each time.
    InvokeRepeating("EffectAddSkisKeys", 2.0f, 2.0f);
    ResetGame();
}

void PageMainGame::Update() {
    // Game time stopped (pause): a press in progress must not swipe afterwards.
    if (Time::timeScale() == 0) {
        firstSwipe = false;
        oldSwipe.clear();
    }
    // Stopped game time only clears the swipe state above; it does not return, so keys and the
    // start sequence are still handled during a pause.
    HandleKeys();
    if (mesAniStart) RunStartSequence();
}

// The list is kept by hand: a dialog added to the page must be added here as well, or ShowRateBox
// could open on top of it.
bool PageMainGame::CheckNoMessageShow() const {
    for (const Ref<GameObject>* box :
         {&mesSetting, &mesPauseGame, &mesSaveMeBox, &mesNotEnoughKey, &getSkisBox, &getKeysBox,
          &missionsBox, &challengeBox, &listLanguageBox, &mesCountTime, &rateBox, &shareFBBox,
          &inviteFBBox, &networkBox, &roomBox, &findOpponentsBox, &bonusFirstBox, &resultOnlineBox})
        if (dialog::IsOpen(box->get())) return false;
    return true;
}

void PageMainGame::ResetGame() {
    if (ADSController* ads = ADSController::Instance()) ads->RequestInterstitial(false);
    // The speed lines are a pair of systems, one under the other.
    if (ParticleSystem* fly = parSpeedFly.get()) {
        std::vector<ParticleSystem*> lines;
        fly->gameObject()->GetComponentsInChildren<ParticleSystem>(lines, true);
        for (ParticleSystem* line : lines) line->Stop();
    }
    Modules::SetStatusButShareVideo(butShareVideo.get());
    ButtonStopRecord();
    dialog::Hide(rateBox.get());
    page::SetShown(containUIMenu.get(), true);
    page::SetShown(containUIPlay.get(), false);
    if (Text* coins = textCoinPlay.get()) coins->text = std::to_string(0);
    Modules::PlayAudioClipLoop(Modules::audioBackgrond, &transform());

    // Whatever the last run left scheduled belongs to that run.
    CancelInvoke("CheckAvatarEnemy");
    CancelInvoke("AudoHideChallenge");
    CancelInvoke("ShowRateBox");
    // Update stops stepping a start sequence that was cut short, and with playRequested_ cleared
    // the next tap is accepted again.
    mesAniStart = false;
    playRequested_ = false;
    firstSwipe = false;
    oldSwipe.clear();
    Runtime = 0;

    if (Animator* animator = GetComponent<Animator>()) {
        animator->SetEnabled(true);
        // Clear the opposite trigger first, as ClickPlayGame does in reverse, so that a play
        // request still pending cannot fire after the reset.
        animator->ResetTrigger("TriPlay");
        animator->SetTrigger("TriReset");
    }
    page::SetShown(containMainGame.get(), true);
    for (const Ref<GameObject>* other : {&containHeroConstruct, &containAchievement,
                                         &containShopItem, &containHighScore, &containOpenBox})
        page::SetShown(other->get(), false);
    if (MissionsController* missions = GetComponent<MissionsController>())
        missions->StartShowMessage(false);
    if (ChallengeController* challenge = GetComponent<ChallengeController>())
        challenge->StartShowMessage(false);
    if (Text* skis = textTotalSkis.get()) skis->text = std::to_string(Modules::totalSkis);
    if (Text* keys = textTotalKeys.get()) keys->text = std::to_string(Modules::totalKey);

    RunReplay::PrepareRun();
    Modules::ResetGame();
    if (TerrainController* track = GetComponent<TerrainController>()) track->ResetTerrain();
    if (CameraController* camera = GetComponent<CameraController>()) camera->CallStart();
    if (ChangeHeightFog* fog = GetComponent<ChangeHeightFog>()) {
        fog->ResetValue();
        fog->SetEnabled(false);
    }
    // Comes after the state and track resets because it reads the ground height from Modules and
    // attaches the police car to the first track segment.
    CreateCharacters();
    // Last, because it may start a run immediately, which needs the finished menu, the characters
    // and a cleared playRequested_.
    CheckTapNow();
}

void PageMainGame::CheckTapNow() {
    if (Modules::autoTapPlay) {
        // Cleared before the click so the request counts once; the next reset stays on the menu
        // unless it is set again.
        Modules::autoTapPlay = false;
        ClickPlayGame(false);
        return;
    }
    // Asks from a totalUseGame of 3 on, and only while clickRate is 0. ShowRateBox checks the page
    // again when the second is over, since a run or another dialog may have started meanwhile.
    if (Modules::totalUseGame > 2 && Modules::clickRate == 0) Invoke("ShowRateBox", 1.0f);
}

void PageMainGame::ClickPlayGame(bool playAudio) {
    // One run per tap: the menu state, and no transition already under way.
    if (Modules::statusGame != StatusGame::menu || playRequested_) return;
    playRequested_ = true;
    // The automatic start from CheckTapNow passes false and skips the tap sound; the start sound
    // below plays either way.
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    Modules::PlayAudioClipFree(Modules::audioPoStart, false);
    dialog::Hide(rateBox.get());
    page::SetShown(containUIMenu.get(), false);
    Animator* animator = GetComponent<Animator>();
    // With a usable animator, StartMainGame is left to the transition. A missing or inactive
    // animator, or one without a controller, would never get there, so the run starts directly.
    if (animator && animator->isActiveAndEnabled() && animator->controller) {
        animator->ResetTrigger("TriReset");
        animator->SetTrigger("TriPlay");
    } else {
        StartMainGame();  // no transition to wait for
    }
}

void PageMainGame::ShowRateBox() {
    if (Modules::statusGame != StatusGame::menu) return;
    if (!page::IsShown(containMainGame.get()) || !page::IsShown(containUIMenu.get())) return;
    if (!CheckNoMessageShow()) return;
    ButtonRateClick();
}

// Replaces the hero, the police car and the chaser with fresh copies of their templates, all
// placed relative to the ground height. A missing template or hero model is skipped without
// stopping the rest.
void PageMainGame::CreateCharacters() {
    const float ground = Modules::pointHeroTerrain;
    if (GameObject* rig = parentCam.get()) rig->transform().SetPosition({0, ground, 0});

    if (GameObject* old = Modules::mainCharacter.get()) {
        // The shadow has to be told to go while the old hero still exists to receive the message.
        old->SendMessage("RemoveShadow");
        Destroy(old);
        Modules::mainCharacter = nullptr;
    }
    Transform* home = containMainGame ? &containMainGame->transform() : nullptr;
    for (const Ref<HeroController>& entry : Modules::listHeroUse) {
        const HeroController* model = entry.get();
        if (!model || model->idHero != Modules::codeHeroUse) continue;
        HeroController* hero = Instantiate(model, home);
        if (!hero) break;
        // Starts 0.3 above the ground, so a ground height of 2 puts the hero at 2.3, turned half
        // round the vertical axis.
        hero->transform().SetPosition({0, ground + 0.3f, 0});
        hero->transform().SetRotation(Quaternion::Euler({0, 180, 0}));
        Modules::mainCharacter = hero->gameObject();
        hero->CallAniMenu(hero->aniActionMenu, 1, true);
        for (const Ref<SkisController>& skis : Modules::listSkisUse)
            if (const SkisController* board = skis.get();
                board && board->idSkis == Modules::codeSkisUse) {
                // Refers to the listed board itself, not a copy. If no board has the chosen id,
                // the hero keeps whatever mySkis its model came with.
                hero->mySkis = board->gameObject();
                break;
            }
        if (GameObject* board = hero->mySkis.get())
            Modules::SetModelUseItem(&hero->transform(), hero->codeBody, board, "Skis", true);
        break;
    }

    // A hide still pending from the previous run would otherwise make the new car disappear.
    CancelInvoke("HideCarPolice");
    if (GameObject* car = policeCar.get()) {
        if (GameObject* old = carPolice.get()) Destroy(old);
        // Stays null without a track or a shown segment; the car is then created without a parent.
        Transform* segment = nullptr;
        if (TerrainController* track = GetComponent<TerrainController>())
            if (!track->listShowTerrain.empty())
                if (TerrainInformation* first = track->listShowTerrain.front().get())
                    segment = &first->transform();
        carPolice = Instantiate(car, pointPoliceCar + Vector3{0, ground, 0}, Quaternion::identity(),
                                segment);
        if (GameObject* live = carPolice.get()) live->SetActive(true);
    }

    // The old chaser goes even when there is no template to replace it, unlike the car above,
    // which is only replaced when policeCar is set.
    if (GameObject* old = createEnemyLeft.get()) Destroy(old);
    createEnemyLeft = nullptr;
    if (GameObject* chaser = enemyLeft.get()) {
        createEnemyLeft = Instantiate(chaser, pointStartEnemyLeft + Vector3{0, ground, 0},
                                      Quaternion::identity(), home);
        // Chaser() reads createEnemyLeft, so the new copy must be stored there before this call.
        if (EnemyController* enemy = Chaser()) enemy->CallAniMenu(enemy->aniIdleStart, 1);
    }
}

void PageMainGame::HideCarPolice() {
    // Only hidden: carPolice keeps its reference, and the next CreateCharacters destroys the car
    // when it makes a new one.
    page::SetShown(carPolice.get(), false);
}

}  // namespace qv
