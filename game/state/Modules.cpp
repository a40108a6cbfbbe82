/*
 * Puts the game's shared static fields into a known starting state and builds the web addresses
 * the game calls. InitDefaults is the entry point: it runs once through the initializer at the end
 * of Modules.h, and again whenever a test wants a clean hub. It resets the saved values first,
 * then assigns the remaining fields group by group, and calls SetServerAddresses with the loopback
 * base on the way. SetServerAddresses can also be called alone later, to move the game to other
 * hosts without touching any other state.
 */
#include "game/state/Modules.h"

#include "game/state/SavedValues.h"

namespace qv {

namespace {

// The local score server of quorvane-server, used until the app is told another.
constexpr const char* kLoopbackServer = "http://127.0.0.1:8470/";

// Makes a base address ready for a script name to be appended. "base" and "base/" both come out as
// "base/"; an empty base stays empty, so the links built from it are bare script names without a
// host.
std::string WithSlash(std::string base) {
    if (!base.empty() && base.back() != '/') base.push_back('/');
    return base;
}

}  // namespace

// Each address is rebuilt whole from its base, not appended to its old value, so repeated calls
// are harmless. A later InitDefaults puts the loopback base back, so configured hosts must be set
// again after it.
void Modules::SetServerAddresses(const std::string& scoreServer, const std::string& linkServer) {
    const std::string scoreServerBase = WithSlash(scoreServer);
    const std::string linkServerBase = WithSlash(linkServer);
    linkPost = scoreServerBase + "PostScoreQV.php";
    linkGet = scoreServerBase + "GetScoreQV.php";
    linkGetCountry = scoreServerBase + "GetScoreCountryQV.php";
    linkGetDataMultiplayer = scoreServerBase + "GetDataMultiplayerQV.php";
    linkGetMissions = scoreServerBase + "GetMissions.php";
    linkGetChallenge = scoreServerBase + "GetChallenge.php";
    // The icon and the change script hang on the link server, which may be a different host from
    // the score server.
    linkIconGame = linkServerBase + "Others/Icons/IconVelmora.png";
    linkChange = linkServerBase + "Others/ChangeLink.php";
    // Ends without a slash, so a path looked up below it has to bring its own.
    linkGraph = scoreServerBase + "graph";
}

// The first call happens during static initialization, so nothing reached from here may rely on a
// global of another source file that needs a constructor to run. Because ResetSavedValues goes
// first, a field set in both places ends with the value assigned here. A call after the save has
// been loaded replaces the loaded progress in memory.
void Modules::InitDefaults() {
    // every saved value, from its row in SavedValues.cpp
    ResetSavedValues();

    // version of the saved data (compared with the plain "SaveVersionCode" at load)
    versionCode = 2;

    // limits and tuning of items
    maxLevelItem = 10;
    timeAddPerLevel = 3.0f;
    // Each of these pairs has the smaller number first, as GetTimeItemUse returns the shortest and
    // then the longest duration.
    timeUseSkis = {10, 12};
    timeUsePower = {5, 10};
    timeUseMagnet = {5, 10};
    timeUseRocket = {5, 10};
    timeUseXPoint = {5, 10};
    timeUseCable = {5, 10};
    maxHoverboard = 9999;
    maxHeadstart = 10;
    maxScorebooster = 7;
    allowUseHoverbike = true;

    // current run
    statusGame = StatusGame::menu;
    speedGame = 0.78f;
    maxSpeedGame = 1.5f;
    speedAddMoreUse = 1.0f;
    speedAddUseRocket = 2.0f;
    speedSlowCollider = 0;
    moreSpeedAni = 0;
    maxSpeedAni = 1.75f;
    timePlayer = 0;
    coinPlayer = 0;
    scorePlayer = 0;
    distancePlayer = 0;
    xPointPlayer = 1;
    numberXpoint = 1;
    timeSaveMe = 0;
    totalMysteryBox = 0;
    totalScoreNow = 0;
    // Only the flags go off here; the worn models are separate references, dropped further down.
    useSkis = usePower = useMagnet = useRocket = false;
    useJumper = useXPoint = useCable = useBonus = false;
    startBonusRoad = false;
    runAffterDownBonus = false;
    runGameOverEffect = false;
    getPointFirst = false;
    distanceEnemy = 1;
    timeFarEnemy = 5;
    showScorePlay = false;
    autoTapPlay = false;
    nextPageOpenBox = "ShowAchievement";
    stepGuide = 0;
    startViewOnline = false;

    // launches, counted by the loader under the plain "SaveTotalUseGame"
    totalUseGame = 0;

    // distances
    rangeReborn = 100;
    rangeRunObj = 100;
    rangeShowCoin = 50;
    rangeTakeOff = 30;
    rangeHireBack = 10;
    timeShowChest = 1.5f;

    // social network and leaderboard targets
    fbID = "Null";
    // The unset value is the text "Null", so a test for an empty string does not detect it.
    fbName = "Null";
    fbLinkAvatar = "Null";
    fbMyAvatar.reset();
    fbEnemyAvatar.reset();
    fbAvatarEnemy.clear();
    fbNameEnemy.clear();
    fbHighScore.clear();
    // 0.92156863 is 235 / 255, a light grey at full opacity.
    colorListLine = {0.92156863f, 0.92156863f, 0.92156863f, 1.0f};
    coinBonusInvite = 300;
    facebookController.Reset();

    // score server; the hosts are settings, loopback until one is configured
    SetServerAddresses(kLoopbackServer, kLoopbackServer);
    requestTime = 0.1f;
    maxTime = 10;

    // rewards, advertising and sharing
    itemBonusViewAds = "Skis";
    numberSkisBonus = {1, 3};
    numberKeyBonus = {1, 2};
    // With 2 here and the counter at 0, CheckShowAds only raises the counter to 1 at the first end
    // of a run; at the second, 1 < 1 fails, so it asks for the interstitial and returns the
    // counter to 0.
    timeShowInterstitial = 2;
    runTimeShowInterstitial = 0;
    // Codes are text because the leading zeros count: "002" and "2" are different codes.
    codeSkisReward = "002";
    codeHeroReward = "002";
    linkStoreGame = "?index=0";
    linkShortFB.clear();  // a setting; no Part reads it

    // missions and challenges
    newMissions = newChallenge = false;
    autoGetMissions = autoGetChallenge = true;
    dataMissionsNew.clear();
    dataChallengeNew.clear();
    indexItemMissions = totalItemMissions = runItemMissions = 0;
    indexBonusMissions = totalBonusMissions = 0;
    listTextRequire.clear();
    listTextColect.clear();
    indexBonusChallenge = totalBonusChallenge = 0;
    // Both lists stay empty until ListResourcesGame hands over the main scene's entries.
    listMissions.clear();
    listChallenge.clear();

    // resources
    listIconItem.clear();
    listIconBonus.clear();
    iconHeadStart.reset();
    iconScoreBooster.reset();
    iconAvatarNull.reset();
    KTCScenes = {480, 800};
    audioSource.clear();
    // The list holds addresses so that reset acts on the shared fields and not on copies. A clip
    // added to Modules needs an entry here too, or it survives a second InitDefaults.
    for (AudioClipPtr* clip :
         {&audioBackgrond,   &audioRoadBonus, &audioButton,      &audioTapPlay,
          &audioOpenBox,     &audioSwipeMove, &audioSwipeUp,     &audioSwipeDown,
          &audioUpSkis,      &audioCollider,  &audioColliderDie, &audioSurprise,
          &audioShowMessage, &audioRocket,    &audioCable,       &audioTrapoline,
          &audioBrokenGlass, &audioParReborn, &audioParColSkis,  &audioBonusText,
          &audioEatBonusBox, &audioPoStart,   &audioPoNear,      &audioPoFar})
        clip->reset();

    // coin sound pitch
    maxPitchCoin = 0.95f;
    minPitchCoin = 0.75f;
    // Starts at the upper end of the range; the 0.20 between the limits is five times
    // numChangePith.
    pitchCoin = 0.95f;
    numChangePith = 0.04f;
    oldTime = 0;
    oldTimePlayCoin = 0;

    // race mode
    listNamePlayer.clear();
    networkManager.Reset();
    winNow = loseNow = failNow = 0;
    // 2 is neither of the result types, 0 for a win and 1 for a loss.
    oldTypeMessage = 2;

    // scene references
    for (Ref<GameObject>* r : {&itemShoeLeft,
                               &itemShoeRight,
                               &itemMagnet,
                               &itemRocket,
                               &itemCable,
                               &itemSkis,
                               &panelShowEatItemsLeft,
                               &panelShowEatItemsRight,
                               &panelEffectAddPoint,
                               &panelHighScoreNow,
                               &panelViewEnemy,
                               &panelGameGuide,
                               &panelMissions,
                               &panelChallenge,
                               &panelBonus,
                               &panelCrackGlass,
                               &panelBGEffectBonus,
                               &panelTextEffectBonus,
                               &panelTextEffectWinLose,
                               &panelFakeCity,
                               &containMesItems,
                               &containButtonBuy,
                               &containEffectAddPoint,
                               &parentResultOnline,
                               &mesSaveMeBox,
                               &mesNotEnoughKey,
                               &bonusFirstBox,
                               &resultOnlineBox,
                               &containMainGame,
                               &containHeroConstruct,
                               &containAchievement,
                               &containShopItem,
                               &containHighScore,
                               &containOpenBox,
                               &mainCharacter,
                               &listResources,
                               &poolTerrains,
                               &poolOthers})
        r->Reset();
    // A braced list takes pointers of one type, hence a separate loop for each kind of Ref. A new
    // scene reference belongs in the loop of its type, otherwise it still refers to the old scene
    // after a reset.
    for (Ref<Text>* r :
         {&textCoinPlay, &textScorePlay, &textXPointPlay, &textHighScore, &textDebug})
        r->Reset();
    for (Ref<ParticleSystem>* r : {&parReborn, &parSkisCollider, &parSpeedFly}) r->Reset();
    listHeroUse.clear();
    listSkisUse.clear();
}

}  // namespace qv
