#pragma once
// The game's shared state: every total, flag, setting and scene reference that
// more than one component needs. Components read and write these fields by
// name; the class is never instantiated.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/platform/Clock.h"
#include "game/state/ListChallengeClass.h"
#include "game/state/ListMissionsClass.h"
#include "game/state/StatusGame.h"

namespace qv {

class GameObject;
class Transform;
class AudioSource;
struct Sprite;
class Text;
class ParticleSystem;
class HeroController;
class SkisController;
enum class TypeItems;

class Modules {
public:
    Modules() = delete;

    // Sets every field to its initial value. Runs before first use; tests call
    // it again for a clean hub.
    static void InitDefaults();

    // --- totals and progress (saved) ---
    inline static int versionCode;
    inline static int totalKey;
    inline static int totalCoin;
    inline static float totalScore;
    inline static int totalSkis;
    inline static int totalScoreBooster;
    inline static int totalHeadStart;
    inline static std::string codeHeroUse;
    inline static std::string codeSkisUse;
    inline static std::vector<std::string> listHeroUnlock;
    inline static std::vector<std::string> listSkisUnlock;
    inline static int levelUpgradePower;
    inline static int levelUpgradeMagnet;
    inline static int levelUpgradeRocket;
    inline static int levelUpgradeXPoint;
    inline static int levelUpgradeCable;
    inline static int levelUpgradeSkis;
    inline static std::string bonusFacebook;
    inline static int coinMaxInvite;
    inline static int clickRate;
    inline static std::string gameGuide;
    inline static int bonusFirst;
    inline static int bonusWin;
    inline static int totalWin;
    inline static std::string namePlayOnline;
    inline static std::string nameRoomOnline;

    // --- limits and tuning of items ---
    inline static int maxLevelItem;
    inline static float timeAddPerLevel;
    inline static Vector2 timeUseSkis;
    inline static Vector2 timeUsePower;
    inline static Vector2 timeUseMagnet;
    inline static Vector2 timeUseRocket;
    inline static Vector2 timeUseXPoint;
    inline static Vector2 timeUseCable;
    inline static int maxHoverboard;
    inline static int maxHeadstart;
    inline static int maxScorebooster;
    inline static bool allowUseHoverbike;

    // --- current run ---
    inline static StatusGame statusGame;
    inline static float speedGame;
    inline static float maxSpeedGame;
    inline static float speedAddMoreUse;
    inline static float speedAddUseRocket;
    inline static float speedSlowCollider;
    inline static float moreSpeedAni;
    inline static float maxSpeedAni;
    inline static int timePlayer;
    inline static int coinPlayer;
    inline static float scorePlayer;
    inline static float distancePlayer;  // track run past the hero this run, for replays
    inline static int xPointPlayer;
    inline static int numberXpoint;
    inline static int timeSaveMe;
    inline static int totalMysteryBox;
    inline static float totalScoreNow;
    inline static bool useSkis;
    inline static bool usePower;
    inline static bool useMagnet;
    inline static bool useRocket;
    inline static bool useJumper;
    inline static bool useXPoint;
    inline static bool useCable;
    inline static bool useBonus;
    inline static bool startBonusRoad;
    inline static bool runAffterDownBonus;
    inline static bool runGameOverEffect;
    inline static bool getPointFirst;
    inline static int distanceEnemy;
    inline static int timeFarEnemy;
    inline static bool showScorePlay;
    inline static bool autoTapPlay;
    inline static std::string nextPageOpenBox;
    inline static int stepGuide;
    inline static bool startViewOnline;

    // --- settings (saved) ---
    inline static int indexLanguage;
    inline static int autoCheckLang;
    inline static int volumeBackground;
    inline static int volumeAction;
    inline static int reducedEffect;
    inline static int skyEffect;
    inline static int valueSensitivity;
    inline static int countryEnemy;
    inline static int curvedWorld;
    inline static int totalUseGame;

    // --- track resume (saved) ---
    inline static int indexTypeTerrain;
    inline static int indexRunTerrain;
    inline static float pointRunTerrain;
    inline static float pointHeroTerrain;
    inline static std::string listCodeTerrain;

    // --- distances used by obstacles, pickups and the reborn clearing ---
    inline static float rangeReborn;
    inline static float rangeRunObj;
    inline static float rangeShowCoin;
    inline static float rangeTakeOff;
    inline static float rangeHireBack;
    inline static float timeShowChest;

    // --- social network and leaderboard targets ---
    inline static std::string fbID;
    inline static std::string fbName;
    inline static std::string fbLinkAvatar;
    inline static std::shared_ptr<Sprite> fbMyAvatar;
    inline static std::shared_ptr<Sprite> fbEnemyAvatar;
    inline static std::vector<std::string> fbAvatarEnemy;
    inline static std::vector<std::string> fbNameEnemy;
    inline static std::vector<float> fbHighScore;
    inline static Color colorListLine;
    inline static int coinBonusInvite;
    inline static Ref<GameObject> facebookController;

    // --- score server (addresses are settings: base address + script) ---
    inline static std::string linkPost;
    inline static std::string linkGet;
    inline static std::string linkGetCountry;
    inline static std::string linkGetDataMultiplayer;
    inline static std::string linkGetMissions;
    inline static std::string linkGetChallenge;
    inline static float requestTime;
    inline static float maxTime;

    // --- rewards, advertising and sharing ---
    inline static std::string itemBonusViewAds;
    inline static Vector2 numberSkisBonus;
    inline static Vector2 numberKeyBonus;
    inline static int timeShowInterstitial;
    inline static int runTimeShowInterstitial;
    inline static std::string codeSkisReward;
    inline static std::string codeHeroReward;
    inline static std::string linkStoreGame;
    inline static std::string linkIconGame;
    inline static std::string linkChange;
    // the social graph at the score server ("<base>graph"); avatars are found below it
    inline static std::string linkGraph;
    inline static std::string linkShortFB;

    // --- missions and challenges ---
    inline static bool newMissions;
    inline static bool newChallenge;
    inline static bool autoGetMissions;
    inline static bool autoGetChallenge;
    inline static std::string dataMissionsUse;
    inline static std::string dataChallengeUse;
    inline static std::string dataMissionsNew;
    inline static std::string dataChallengeNew;
    inline static std::string dataMissionsOld;
    inline static std::string dataChallengeOld;
    inline static int indexItemMissions;
    inline static int totalItemMissions;
    inline static int runItemMissions;
    inline static int indexBonusMissions;
    inline static int totalBonusMissions;
    inline static std::vector<std::string> listTextRequire;
    inline static std::vector<std::string> listTextColect;
    inline static int indexBonusChallenge;
    inline static int totalBonusChallenge;
    inline static std::vector<ListMissionsClass> listMissions;
    inline static std::vector<ListChallengeClass> listChallenge;

    // --- resources handed over at start ---
    inline static std::vector<std::shared_ptr<Sprite>> listIconItem;
    inline static std::vector<std::shared_ptr<Sprite>> listIconBonus;
    inline static std::shared_ptr<Sprite> iconHeadStart;
    inline static std::shared_ptr<Sprite> iconScoreBooster;
    inline static std::shared_ptr<Sprite> iconAvatarNull;
    inline static Vector2 KTCScenes;
    inline static std::vector<Ref<AudioSource>> audioSource;
    inline static AudioClipPtr audioBackgrond;
    inline static AudioClipPtr audioRoadBonus;
    inline static AudioClipPtr audioButton;
    inline static AudioClipPtr audioTapPlay;
    inline static AudioClipPtr audioOpenBox;
    inline static AudioClipPtr audioSwipeMove;
    inline static AudioClipPtr audioSwipeUp;
    inline static AudioClipPtr audioSwipeDown;
    inline static AudioClipPtr audioUpSkis;
    inline static AudioClipPtr audioCollider;
    inline static AudioClipPtr audioColliderDie;
    inline static AudioClipPtr audioSurprise;
    inline static AudioClipPtr audioShowMessage;
    inline static AudioClipPtr audioRocket;
    inline static AudioClipPtr audioCable;
    inline static AudioClipPtr audioTrapoline;
    inline static AudioClipPtr audioBrokenGlass;
    inline static AudioClipPtr audioParReborn;
    inline static AudioClipPtr audioParColSkis;
    inline static AudioClipPtr audioBonusText;
    inline static AudioClipPtr audioEatBonusBox;
    inline static AudioClipPtr audioPoStart;
    inline static AudioClipPtr audioPoNear;
    inline static AudioClipPtr audioPoFar;

    // --- coin sound pitch ---
    inline static float maxPitchCoin;
    inline static float minPitchCoin;
    inline static float pitchCoin;
    inline static float numChangePith;
    inline static float oldTime;
    inline static float oldTimePlayCoin;

    // --- race mode ---
    inline static std::vector<std::string> listNamePlayer;
    inline static Ref<GameObject> networkManager;
    inline static int winNow;
    inline static int loseNow;
    inline static int failNow;
    inline static int oldTypeMessage;

    // --- scene references, set by the components that own them ---
    // main page: worn power-up models
    inline static Ref<GameObject> itemShoeLeft;
    inline static Ref<GameObject> itemShoeRight;
    inline static Ref<GameObject> itemMagnet;
    inline static Ref<GameObject> itemRocket;
    inline static Ref<GameObject> itemCable;
    inline static Ref<GameObject> itemSkis;  // never assigned or read
    // main page: HUD texts
    inline static Ref<Text> textCoinPlay;
    inline static Ref<Text> textScorePlay;
    inline static Ref<Text> textXPointPlay;
    inline static Ref<Text> textHighScore;
    // main page: panels
    inline static Ref<GameObject> panelShowEatItemsLeft;
    inline static Ref<GameObject> panelShowEatItemsRight;
    inline static Ref<GameObject> panelEffectAddPoint;
    inline static Ref<GameObject> panelHighScoreNow;
    inline static Ref<GameObject> panelViewEnemy;
    inline static Ref<GameObject> panelGameGuide;
    inline static Ref<GameObject> panelMissions;
    inline static Ref<GameObject> panelChallenge;
    inline static Ref<GameObject> panelBonus;
    inline static Ref<GameObject> panelCrackGlass;
    inline static Ref<GameObject> panelBGEffectBonus;
    inline static Ref<GameObject> panelTextEffectBonus;
    inline static Ref<GameObject> panelTextEffectWinLose;
    inline static Ref<GameObject> panelFakeCity;
    inline static Ref<GameObject> containMesItems;
    inline static Ref<GameObject> containButtonBuy;
    inline static Ref<GameObject> containEffectAddPoint;
    inline static Ref<GameObject> parentResultOnline;
    // main page: dialogs
    inline static Ref<GameObject> mesSaveMeBox;
    inline static Ref<GameObject> mesNotEnoughKey;
    inline static Ref<GameObject> bonusFirstBox;
    inline static Ref<GameObject> resultOnlineBox;
    // main page: the six pages
    inline static Ref<GameObject> containMainGame;
    inline static Ref<GameObject> containHeroConstruct;
    inline static Ref<GameObject> containAchievement;
    inline static Ref<GameObject> containShopItem;
    inline static Ref<GameObject> containHighScore;
    inline static Ref<GameObject> containOpenBox;
    // main page: particle effects
    inline static Ref<ParticleSystem> parReborn;
    inline static Ref<ParticleSystem> parSkisCollider;
    inline static Ref<ParticleSystem> parSpeedFly;
    // main page, when the characters are created: the hero
    inline static Ref<GameObject> mainCharacter;
    // character list holder
    inline static std::vector<Ref<HeroController>> listHeroUse;
    inline static std::vector<Ref<SkisController>> listSkisUse;
    // loader
    inline static Ref<GameObject> listResources;
    inline static Ref<GameObject> poolTerrains;
    inline static Ref<GameObject> poolOthers;
    // debug display
    inline static Ref<Text> textDebug;

    // Rebuilds the score-server and change-link addresses from their base
    // addresses (settings, e.g. the app's --server), a "/" added when missing.
    static void SetServerAddresses(const std::string& scoreServer, const std::string& linkServer);

    // --- saved data ---
    static void LoadDataSave();
    static void SaveScore();
    static void SaveCoin();
    static void SaveKey();
    static void SaveSkis();
    static void SaveHeadStart();
    static void SaveScoreBooster();
    static void SaveBodyHero();
    static void SaveSkisHero();
    static void SaveLevelRocket();
    static void SaveLevelPower();
    static void SaveLevelMagnet();
    static void SaveLevelXPoint();
    static void SaveLevelCable();
    static void SaveLevelSkis();
    static void SaveListHeroUnlock();
    static void SaveListSkisUnlock();
    static void SaveBonusFacebook();
    static void SaveCheckLanguage();
    static void SaveSettingValue();
    static void SaveRateGame();
    static void SaveCheckInviteFB();
    static void SaveGameGuide();
    static void SaveDataMissions();
    static void SaveDataChallenge();
    static void SaveDataMissionsOld();
    static void SaveDataChallengeOld();
    static void SaveIndexTypeTerrain();
    static void SaveIndexRunTerrain();
    static void SavePointRunTerrain();
    static void SavePointHeroTerrain();
    static void SaveCodeRunTerrain();
    static void SaveNetworkNamePlay();
    static void SaveNetworkNameRoom();
    static void SaveBonusWinFirst();
    static void SaveNewDateTime(const std::string& prefix);
    static DateTime LoadOldDateTime(const std::string& prefix);

    // --- missions and challenges (game/ui/ModulesMissions.cpp) ---
    static void ResetMissions();
    static void ResetChallenge();
    static void UpdateValueMissions();
    static void UpdateValueChallenge();
    static void BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus,
                                       Vector3 pointShow);
    // The coin reward actually paid: at least 100, then the nearest hundred (halves to even).
    static int RoundCoinBonus(int valueBonus);

    // --- shared utilities ---
    static int IntParseFast(std::string_view value);
    static int SecondsToTimePerFrame(int seconds);
    static GameObject* GetChildObject(GameObject* obj, std::string_view name);
    static GameObject* SetModelUseItem(Transform* tran, const std::string& codeBody,
                                       GameObject* itemAdd, const std::string& nameItem,
                                       bool autoScale);
    static void RemoveModelUseItem(Transform* tran, const std::string& nameItem);
    static GameObject* HideModelUseItem(Transform* tran, const std::string& nameItem);
    static void SetAllRenderer(Transform* tran, const std::vector<std::string>& nameStop,
                               bool status);
    static void SetLayer(GameObject* parent, const std::string& layerName, bool includeChildren);
    static void PlayAudioClipFree(const AudioClipPtr& audio, bool typeCoin);
    static void PlayAudioClipLoop(const AudioClipPtr& audio, Transform* tran);

    // Saves where the track stands so the next run resumes there (game/track).
    static void UpdateIndexRunTerrain();

    // --- run lifecycle (game/state/ModulesRun.cpp) ---
    static void ResetGame();
    static void RebornGame();
    // True when the continue was bought; false (nothing changed) without enough keys.
    static bool HandleReborn();
    static void HandleGameOver();
    // Shortest and longest duration in seconds of a power-up at its upgrade level.
    static Vector2 GetTimeItemUse(TypeItems codeItem);
    static void SetAllowHoverbike(bool valueSet);

    // The bonus road's text effect (game/hero/ModulesBonusRoad.cpp): 0 won, 1 lost,
    // anything else the bonus road itself.
    static void ShowMessageBonusRoad(int typeMessage);

    // --- main page and dialogs (game/ui) ---
    static void UpdateValueSensitivity();
    static void ShowBonusFirst();

    // --- races (game/race/ModulesRace.cpp) ---
    // The result text effect: type 0 a win, 1 a loss; a titled bonus is shown and paid.
    static void ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus);

    // --- free rewards (game/ui/ModulesShop.cpp) and advertising (game/services/ModulesAds.cpp) ---
    // Pays the rewarded video's reward named by itemBonusViewAds ("Skis" or "Key").
    static void RewardKeysSkis();
    // Counts an end of a run and shows the interstitial when one is due.
    static void CheckShowAds();

    // --- gameplay recording (game/services/ModulesRecorder.cpp) ---
    // The share-video button looks enabled while a recording awaits its upload.
    static void SetStatusButShareVideo(GameObject* objButton);
    // --- social network (game/online/ModulesSocial.cpp) ---
    static void ClickShareFB();
    static void RewardShareFB(const std::string& result);
    static bool CheckReceivedFB();

    // --- pickups and power-ups (game/hero/ModulesItems.cpp) ---
    // Opens (or restarts) the power-up's timer panel in the run layer.
    static void SetPanelShowItem(TypeItems codeItem, const std::shared_ptr<Sprite>& icon);
    // A "+N" popup at a local position of parent, gone after timeDestroy seconds.
    static void ShowPanelEffectAddPoint(int pointAdd, Vector3 location, GameObject* parent,
                                        float timeDestroy);

private:
    // Defined after every field, so in each file that includes this header the
    // fields are constructed before it runs InitDefaults.
    static const bool initialized_;
};

inline const bool Modules::initialized_ = (Modules::InitDefaults(), true);

}  // namespace qv
