#pragma once
// The text catalogue: every text the player reads, in the 11 languages below.
// Each text is a table read at the current language index, e.g.
//   AllLanguages::topNoName[Modules::indexLanguage]
//   AllLanguages::heroInfoHero[noteHero][Modules::indexLanguage]
// The texts live in assets/text/catalogue.json, read once on first use.
#include <memory>
#include <string>
#include <vector>

#include "game/localization/TextTable.h"

namespace qv {

class Font;
struct Sprite;

enum class TextGroup { menu, play, hero, top, shop, other, notifi, services, race };

// Where a table's texts come from.
enum class TextSource { file, gameName };

// One entry of the table registry; exactly one of table and nested is set.
struct TextTableInfo {
    const char* name;
    TextGroup group;
    TextTable* table;
    NestedTextTable* nested;
    TextSource source;
    const char* requiredMark;  // a placeholder every language must carry, or ""
};

class AllLanguages {
public:
    // Placeholders the catalogue file uses in the composed entries.
    static constexpr const char* kGameNameMark = "{gameName}";
    static constexpr const char* kCoinBonusMark = "{coinBonusInvite}";
    static constexpr int kDefaultCoinBonusInvite = 300;  // Modules::coinBonusInvite

    inline static const std::string gameName = "Quorvane";

    // Index order of every table.
    inline static const std::vector<std::string> listLanguage{
        "English", "Русский", "Français", "Deutsch", "Español",   "Português",
        "عربى",    "日本語",  "한국어",   "中文",    "Tiếng Việt"};
    inline static const std::vector<std::string> listLangShort{"EN", "RU", "FR", "DE", "ES", "PT",
                                                               "SA", "JP", "KR", "CN", "VN"};
    // Writable so a language can be withdrawn from the list and from adoption.
    inline static std::vector<bool> listSupport = std::vector<bool>(kLanguageCount, true);
    // Flag icons and fonts A (titles, buttons) and B (body texts) per language, handed over
    // from the main scene's resources at start-up.
    inline static std::vector<std::shared_ptr<Sprite>> listIconLang;
    inline static std::vector<std::shared_ptr<Font>> listFontLangA;
    inline static std::vector<std::shared_ptr<Font>> listFontLangB;

    // Menus and dialogs
    inline static TextTable menuWaitMoment;
    inline static TextTable menuTapToPlay;
    inline static TextTable menuGetFree;
    inline static TextTable menuOn;
    inline static TextTable menuOff;
    inline static TextTable menuLow;
    inline static TextTable menuMedium;
    inline static TextTable menuHigh;
    inline static TextTable menuFriend;
    inline static TextTable menuCountry;
    inline static TextTable menuApply;
    inline static TextTable menuCancel;
    inline static TextTable menuUpVideo;
    inline static TextTable menuMissions;
    inline static TextTable menuChallenge;
    inline static TextTable menuTitleMissions;
    inline static TextTable menuTitleChallenge;
    inline static TextTable menuNoMissions;
    inline static TextTable menuNoChallenge;
    inline static TextTable menuNoteMissions;
    inline static TextTable menuNoteChallenge;
    inline static TextTable menuTopRun;
    inline static TextTable menuHero;
    inline static TextTable menuShop;
    inline static TextTable menuOnline;
    inline static TextTable menuPlay;
    inline static TextTable menuGetHoverboard;
    inline static TextTable menuGetKeys;
    inline static TextTable menuShare;
    inline static TextTable menuButtonShare;
    inline static TextTable menuNoteShare;
    inline static TextTable menuInvite;
    inline static TextTable menuButtonInvite;
    inline static TextTable menuNoteInvite;
    inline static TextTable menuFindOpponents;
    inline static TextTable menuRate;
    inline static TextTable menuButtonRate;
    inline static TextTable menuNoteRate;
    inline static TextTable menuNoteHoverboard;
    inline static TextTable menuNoteKeys;
    inline static TextTable menuPleaseWait;
    inline static TextTable menuClickView;
    inline static TextTable menuSetting;
    inline static TextTable menuLanguage;
    inline static TextTable menuBGMusic;
    inline static TextTable menuActionSound;
    inline static TextTable menuLevelEffect;
    inline static TextTable menuSkyEffect;
    inline static TextTable menuSensitivity;
    inline static TextTable menuSpeedJump;
    inline static TextTable menuCompititor;
    inline static TextTable menuCurvedWorld;
    inline static TextTable menuPrivacyPolicy;
    inline static TextTable menuQuitGame;
    inline static TextTable menuInforDetail;
    inline static TextTable menuInforStart;
    inline static TextTable menuInforEnd;
    inline static TextTable menuMessageInvite;
    inline static TextTable menuTitleInvite;
    // During a run
    inline static TextTable playBonus;
    inline static TextTable playRoad;
    inline static TextTable playWinTop;
    inline static TextTable playLoseTop;
    inline static TextTable playWinDown;
    inline static TextTable playLoseDown;
    inline static TextTable playYouWin;
    inline static TextTable playYouLose;
    inline static TextTable playCoins;
    inline static TextTable playWinXTimes;
    inline static TextTable playBonusTitle;
    inline static TextTable playBonusButton;
    inline static TextTable playBonusContent;
    inline static TextTable playHighScore;
    inline static TextTable playSwipeLeft;
    inline static TextTable playSwipeRight;
    inline static TextTable playSwipeUp;
    inline static TextTable playSwipeDown;
    inline static TextTable playUseHoverboard;
    inline static TextTable playUseHoverbike;
    inline static TextTable playBeginMove;
    inline static TextTable playSaveMe;
    inline static TextTable playSetting;
    inline static TextTable playGoHome;
    inline static TextTable playStartIn;
    inline static TextTable playKeyNeed;
    // Character page
    inline static TextTable heroCharacters;
    inline static TextTable heroHoverboard;
    inline static TextTable heroNotEnough;
    inline static TextTable heroSelected;
    inline static TextTable heroUnlocked;
    inline static NestedTextTable heroInfoHero{7};
    inline static NestedTextTable heroInfoHoverboard{10};
    // Leaderboards
    inline static TextTable topScore;
    inline static TextTable topNoName;
    inline static TextTable topDoubleCoin;
    inline static TextTable topLoading;
    inline static TextTable topNoScores, topNoCountry, topNoServer, topRetry;
    inline static TextTable topTopFriend;
    inline static TextTable topTopCountry;
    inline static TextTable topTopWorld;
    inline static TextTable topTopMultiplayer;
    inline static TextTable topLoginFacebook;
    inline static TextTable topNoteGetStart;
    inline static TextTable topNoteGetEnd;
    // Shop
    inline static TextTable shopButtonBuy;
    inline static TextTable shopBuyItem;
    inline static TextTable shopUpgrades;
    inline static TextTable shopSingleUse;
    inline static TextTable shopTotal;
    inline static TextTable shopUseRight;
    inline static TextTable shopNotEnough;
    inline static TextTable shopMaxLevel;
    inline static TextTable shopMaxNumber;
    inline static TextTable shopHoverboard;
    inline static TextTable shopChestBox;
    inline static TextTable shopHeadStart;
    inline static TextTable shopScoreBooster;
    inline static TextTable shopJetpack;
    inline static TextTable shopSneaker;
    inline static TextTable shopCoinMagnet;
    inline static TextTable shop2xMultiplier;
    inline static TextTable shopHoverbike;
    inline static TextTable shopDetailUpgrades;
    inline static TextTable shopDetailHoverboard;
    inline static TextTable shopDetailChestbox;
    inline static TextTable shopDetailHeadstart;
    inline static TextTable shopDetailScoreBooster;
    // Result pages
    inline static TextTable otherNewHighScore;
    inline static TextTable otherTapContinue;
    inline static TextTable otherTapOpen;
    inline static NestedTextTable otherNameItemBonus{5};
    inline static NestedTextTable otherInfoItemBonus{5};
    // Reminder notification
    inline static TextTable notifiTitle;
    inline static TextTable notifiContent;
    // The settings dialog's location permission.
    inline static TextTable menuUseLocation;
    // Races: the find box, the room browser and dialog, the race panel
    inline static TextTable raceWaiting;
    inline static TextTable raceBot;
    inline static TextTable raceRooms;
    inline static TextTable raceBoard;
    inline static TextTable raceCreate;
    inline static TextTable raceJoinRandom;
    inline static TextTable raceNamePlay;
    inline static TextTable raceNameRoom;
    inline static TextTable raceRoomExists;
    inline static TextTable raceNoRoom;
    inline static TextTable raceRoomStarted;
    inline static TextTable raceCompetitor;
    inline static TextTable raceKick;
    inline static TextTable raceStart;
    inline static TextTable raceOpponent;
    inline static TextTable raceConnecting;
    inline static TextTable raceOpponentLeft;
    inline static TextTable raceConnectionLost;
    inline static TextTable raceNoServer;
    inline static TextTable raceWins;
    // Ghost races
    inline static TextTable ghostRaceThis;
    inline static TextTable ghostBeatBest;
    inline static TextTable ghostYourBest;
    inline static TextTable ghostAhead;
    inline static TextTable ghostBehind;
    inline static TextTable ghostCrashedHere;
    inline static TextTable ghostWinLine;
    inline static TextTable ghostLoseLine;
    inline static TextTable ghostRefused;
    inline static TextTable ghostNone;

    // Reads <assetDir>/text/catalogue.json and builds the composed entries. Returns "" once
    // the catalogue is in place (a later call changes nothing), else what is wrong with the
    // file, naming the table and language; the caller reports it and stops the launch.
    static std::string Load(const std::string& assetDir = DefaultAssetDir(),
                            int coinBonusInvite = kDefaultCoinBonusInvite);
    // Loads from the default asset folder the first time any table is read. Returns the
    // load error, "" when loaded; after a failure every text reads as "".
    static const std::string& EnsureLoaded();
    static bool IsLoaded();

    static std::string DefaultAssetDir();
    static std::string CataloguePath(const std::string& assetDir);
    // Every table in catalogue order, for the loader and for checks over the whole catalogue.
    static const std::vector<TextTableInfo>& Tables();
};

}  // namespace qv
