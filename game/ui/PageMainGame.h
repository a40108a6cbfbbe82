#pragma once
// The main page: the menu layer (tap to play, the buttons to the other pages
// and dialogs, the hoverboard and key totals) and the run layer (score, coins,
// multiplier, pause, run-start buttons, power-up timers, score to beat) on one
// screen. It turns touches and keys into the hero's four swipes and the double
// tap, builds the menu characters, plays the start sequence and runs the
// first-run guide. One instance lives on the main camera.
//
// Creation, reset and menu characters live in PageMainGame.cpp, the start
// sequence and guide in PageMainGameStart.cpp, touches and keys in
// PageMainGameInput.cpp, buttons and dialogs in PageMainGameButtons.cpp, the
// run HUD in PageMainGameHud.cpp.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace qv {

class Button;
class EnemyController;
class HeroController;
class ParticleSystem;
class Text;
class UIImage;

class PageMainGame : public Component {
    QV_COMPONENT(PageMainGame)
public:
    // --- swipes and the double tap ---
    Vector2 startPos;
    Vector2 oldTap{-1000, -1000};
    float minSwipeDistX = 50, minSwipeDistY = 50;
    float originSwipeDistX = 50, originSwipeDistY = 50;
    bool firstSwipe = false;
    std::string oldSwipe;

    // --- menu totals, score-to-beat retries, start sequence, recording ---
    int oldValueSkis = 0, oldValueKeys = 0;
    int maxTime = 5;
    int Runtime = 0;
    bool mesAniStart = false;
    float timeAniStart = 1.0f;
    float runTimeAniStart = 0;
    Vector3 pointHeroTarget;
    Vector3 pointEnemyLeftTarget;
    int statusRecord = 0;
    Color colorRecordStop{1, 1, 1, 1};
    Color colorRecordStart{1, 0.25f, 0.25f, 1};

    // --- page containers and the two layers ---
    Ref<GameObject> containMainGame, containHeroConstruct, containAchievement, containShopItem,
        containHighScore, containOpenBox, containUIMenu, containUIPlay;

    // --- menu texts ---
    Ref<Text> textTotalSkis, textTotalKeys, textTapToPlay, textButMission, textButChallenge,
        textButTopRun, textButHero, textButShop, textButOnline, textButApply, textButCancel,
        textButUpVideo, textFindOpponents, textTitleBonusFirst, textContentBonusFirst,
        textButtonBonusFirst, textNoteGetFree, textNeedKeys, textTotalKeySave, textSkis, textKey;

    // --- run texts ---
    Ref<Text> textCoinPlay, textScorePlay, textXPointPlay, textHighScore;

    // --- run panels and templates ---
    Ref<GameObject> containMesItems, containButtonBuy, containEffectAddPoint, panelShowEatItemsLeft,
        panelShowEatItemsRight, panelShowBuyItems, panelEffectAddPoint, panelHighScoreNow,
        panelViewEnemy, panelGameGuide, panelMissions, panelChallenge, panelBonus, panelCrackGlass,
        panelFakeCity, panelBGEffectBonus, panelTextEffectBonus, panelTextEffectWinLose,
        parentResultOnline;

    // --- dialogs ---
    Ref<GameObject> mesSaveMeBox, mesPauseGame, mesCountTime, mesNotEnoughKey, mesSetting,
        getSkisBox, getKeysBox, missionsBox, challengeBox, listLanguageBox, rateBox, shareFBBox,
        inviteFBBox, networkBox, roomBox, bonusFirstBox, findOpponentsBox, resultOnlineBox;

    // --- menu scene objects ---
    Ref<GameObject> enemyLeft, policeCar;        // templates
    Ref<GameObject> createEnemyLeft, carPolice;  // live copies
    Vector3 pointStartEnemyLeft{-2.5f, 0, -6};
    Vector3 pointStartEnemyRight{2.5f, 0, -6};
    Vector3 pointPoliceCar{-6, 0, -9};
    Ref<GameObject> pointShowHero;  // where the hero stands when the run begins
    Ref<GameObject> parentCam;
    Ref<GameObject> itemShoeLeft, itemShoeRight, itemMagnet, itemRocket, itemCable;
    Ref<ParticleSystem> parSpeedFly, parReborn, parSkisCollider;

    // --- "+N" effects, sharing, pause, recording ---
    Ref<GameObject> parentSkis, parentKey;
    Ref<GameObject> butShareVideo;
    Ref<Button> buttonPause;
    Ref<UIImage> imgRecordIcon;
    // The "+N" label copied at parentSkis / parentKey (a Text with an Animator).
    Ref<GameObject> effectAddTotal;

    template <class V>
    void Reflect(V& v) {
        v("startPos", startPos)("oldTap", oldTap)("minSwipeDistX", minSwipeDistX)(
            "minSwipeDistY", minSwipeDistY)("originSwipeDistX", originSwipeDistX)(
            "originSwipeDistY", originSwipeDistY)("firstSwipe", firstSwipe)("oldSwipe", oldSwipe);
        v("oldValueSkis", oldValueSkis)("oldValueKeys", oldValueKeys)("maxTime", maxTime)(
            "Runtime", Runtime)("mesAniStart", mesAniStart)("timeAniStart", timeAniStart)(
            "runTimeAniStart", runTimeAniStart)("pointHeroTarget", pointHeroTarget)(
            "pointEnemyLeftTarget", pointEnemyLeftTarget)("statusRecord", statusRecord)(
            "colorRecordStop", colorRecordStop)("colorRecordStart", colorRecordStart);
        v("containMainGame", containMainGame)("containHeroConstruct", containHeroConstruct)(
            "containAchievement", containAchievement)("containShopItem", containShopItem)(
            "containHighScore", containHighScore)("containOpenBox", containOpenBox)(
            "containUIMenu", containUIMenu)("containUIPlay", containUIPlay);
        v("textTotalSkis", textTotalSkis)("textTotalKeys", textTotalKeys)(
            "textTapToPlay", textTapToPlay)("textButMission", textButMission)(
            "textButChallenge", textButChallenge)("textButTopRun", textButTopRun)(
            "textButHero", textButHero)("textButShop", textButShop)("textButOnline", textButOnline)(
            "textButApply", textButApply)("textButCancel", textButCancel)(
            "textButUpVideo", textButUpVideo)("textFindOpponents", textFindOpponents)(
            "textTitleBonusFirst", textTitleBonusFirst)("textContentBonusFirst",
                                                        textContentBonusFirst)(
            "textButtonBonusFirst", textButtonBonusFirst)("textNoteGetFree", textNoteGetFree)(
            "textNeedKeys", textNeedKeys)("textTotalKeySave", textTotalKeySave)(
            "textSkis", textSkis)("textKey", textKey);
        v("textCoinPlay", textCoinPlay)("textScorePlay", textScorePlay)(
            "textXPointPlay", textXPointPlay)("textHighScore", textHighScore);
        v("containMesItems", containMesItems)("containButtonBuy", containButtonBuy)(
            "containEffectAddPoint", containEffectAddPoint)(
            "panelShowEatItemsLeft", panelShowEatItemsLeft)("panelShowEatItemsRight",
                                                            panelShowEatItemsRight)(
            "panelShowBuyItems", panelShowBuyItems)("panelEffectAddPoint", panelEffectAddPoint)(
            "panelHighScoreNow", panelHighScoreNow)("panelViewEnemy", panelViewEnemy)(
            "panelGameGuide", panelGameGuide)("panelMissions", panelMissions)(
            "panelChallenge", panelChallenge)("panelBonus", panelBonus)(
            "panelCrackGlass", panelCrackGlass)("panelFakeCity", panelFakeCity)(
            "panelBGEffectBonus", panelBGEffectBonus)("panelTextEffectBonus", panelTextEffectBonus)(
            "panelTextEffectWinLose", panelTextEffectWinLose)("parentResultOnline",
                                                              parentResultOnline);
        v("mesSaveMeBox", mesSaveMeBox)("mesPauseGame", mesPauseGame)("mesCountTime", mesCountTime)(
            "mesNotEnoughKey", mesNotEnoughKey)("mesSetting", mesSetting)("getSkisBox", getSkisBox)(
            "getKeysBox", getKeysBox)("missionsBox", missionsBox)("challengeBox", challengeBox)(
            "listLanguageBox", listLanguageBox)("rateBox", rateBox)("shareFBBox", shareFBBox)(
            "inviteFBBox", inviteFBBox)("networkBox", networkBox)("roomBox", roomBox)(
            "bonusFirstBox", bonusFirstBox)("findOpponentsBox", findOpponentsBox)("resultOnlineBox",
                                                                                  resultOnlineBox);
        v("enemyLeft", enemyLeft)("policeCar", policeCar)("createEnemyLeft", createEnemyLeft)(
            "carPolice", carPolice)("pointStartEnemyLeft", pointStartEnemyLeft)(
            "pointStartEnemyRight", pointStartEnemyRight)("pointPoliceCar", pointPoliceCar)(
            "pointShowHero", pointShowHero)("parentCam", parentCam)("itemShoeLeft", itemShoeLeft)(
            "itemShoeRight", itemShoeRight)("itemMagnet", itemMagnet)("itemRocket", itemRocket)(
            "itemCable", itemCable)("parSpeedFly", parSpeedFly)("parReborn", parReborn)(
            "parSkisCollider", parSkisCollider);
        v("parentSkis", parentSkis)("parentKey", parentKey)("butShareVideo", butShareVideo)(
            "buttonPause", buttonPause)("imgRecordIcon", imgRecordIcon)("effectAddTotal",
                                                                        effectAddTotal);
    }
    static void RegisterMethods(MethodRegistry<PageMainGame>& r);

    // The page on the main page's "MainCamera" child, found the documented way.
    static PageMainGame* Find();

    void Awake() override;
    void Start() override;
    void Update() override;

    // --- menu and run ---
    void ResetGame();
    void CheckTapNow();
    void ClickPlayGame(bool playAudio);
    void StartMainGame();
    void ShowMissionsChallenge();
    void CreateCharacters();
    bool CheckNoMessageShow() const;

    // --- touches (screen pixels) and keys ---
    void InputButtonDown(Vector2 p);
    void InputButtonStay(Vector2 p);
    void InputButtonUp();
    void ResetDoubleTap();

    // --- run HUD ---
    void CreateButtonItemBuys();
    void ReCreateButtonItemBuys();
    void UpdateKeys();
    void UpdateNeedKeys(int total);
    void ChangeAllLanguage();
    void EffectAddSkisKeys();
    void UpdateNewTotalSkis();
    void UpdateNewTotalKey();
    void CheckAvatarEnemy();
    void AudoHideChallenge();
    void HideCarPolice();
    void ShowRateBox();

    // --- buttons ---
    void ButtonRankingClick();
    void ButtonHeroClick();
    void ButtonShopClick();
    void ButtonOnlineClick();
    void ButtonSettingClick();
    void ButtonGetSkisClick();
    void ButtonGetKeysClick();
    void ButtonMissionsClick();
    void ButtonChallengeClick();
    void ButtonRateClick();
    void ButtonShareClick();
    void ButtonInviteClick();
    void ButtonPauseGameClick();
    void ButtonRecord();
    void ButtonStopRecord();
    void ButtonUploadVideo(Button* button);

    HeroController* Hero() const;
    EnemyController* Chaser() const;

private:
    void Swipe(const std::string& direction);
    void MoveHero(const std::string& direction, bool checkMoreMove);
    void DoubleTap();
    void HandleKeys();
    void RunStartSequence();
    void EndStartSequence();
    void StartGuide();
    // Hides the main page and starts the page in container (its "MainCamera" controller).
    void OpenPage(GameObject* container);
    void ShowEffectAdd(GameObject* parent, int amount);
    void ShowScoreToBeat();
    void SetRecordState(int state);

    bool playRequested_ = false;
};

}  // namespace qv
