/*
 * Keeps the registry of the text tables and fills them once from the catalogue file. Tables lists
 * each table with its name, group, source and required placeholder, and Load walks that list
 * beside the rows CatalogueReader returns, matching the two by index. Launch is expected to call
 * Load itself; EnsureLoaded is the fallback that tries the default folder if nobody has tried yet.
 * Both share three file-level variables holding whether the texts are in place, whether a load was
 * attempted and what went wrong last. Nothing here locks them, so the first load must not run on
 * two threads at once.
 */
#include "game/localization/AllLanguages.h"

#include <cstdio>

#include "game/localization/CatalogueReader.h"

namespace qv {

namespace {

// Becomes true only after every table has been filled, and nothing sets it back, so the texts stay
// fixed for the rest of the process.
bool gLoaded = false;
// True from the start of the first attempt, whether or not it succeeds. Tried but not loaded
// therefore means the last attempt failed, or is still running.
bool gTried = false;
// Result of the latest attempt, overwritten by each Load that gets as far as reading. A success
// after an earlier failure thus clears the old message.
std::string gError;

// Builds the entry for a table with one text per language. The nested pointer is left null, and
// Load relies on that to tell the two kinds apart. The entry keeps the table's address, not a
// copy, so filling through the registry changes the very member that callers read.
TextTableInfo Plain(const char* name, TextGroup group, TextTable& table, TextSource source,
                    const char* requiredMark) {
    return {name, group, &table, nullptr, source, requiredMark};
}

// Builds the entry for a table of several things, each with its own set of languages. Such an
// entry always takes its texts from the file and names no required placeholder, so a nested text
// that needs one would need another parameter here.
TextTableInfo Nested(const char* name, TextGroup group, NestedTextTable& table) {
    return {name, group, nullptr, &table, TextSource::file, ""};
}

}  // namespace

// The list's order matters only in that the reader's result and Load must both follow it. A table
// declared in the class but not listed here is never filled, because Load reaches tables through
// this list alone.
const std::vector<TextTableInfo>& AllLanguages::Tables() {
// Turning the member's own name into the string keeps the entry name and the member in step.
// QV_TEXT(menuOn, menu, TextSource::file, "") becomes Plain("menuOn", TextGroup::menu, menuOn,
// TextSource::file, ""), so renaming the member also changes the name under which the entry is
// listed.
#define QV_TEXT(name, group, source, mark) Plain(#name, TextGroup::group, name, source, mark)
#define QV_NESTED(name, group) Nested(#name, TextGroup::group, name)
    // Built on the first call and shared by all later ones, so the returned reference stays valid
    // and the indices never shift between the reader and Load. Most entries have an empty mark;
    // ghostWinLine, for example, demands "?" in every language.
    static const std::vector<TextTableInfo> tables{
        // Menus and dialogs
        QV_TEXT(menuWaitMoment, menu, TextSource::file, ""),
        QV_TEXT(menuTapToPlay, menu, TextSource::file, ""),
        QV_TEXT(menuGetFree, menu, TextSource::file, ""),
        QV_TEXT(menuOn, menu, TextSource::file, ""),
        QV_TEXT(menuOff, menu, TextSource::file, ""),
        QV_TEXT(menuLow, menu, TextSource::file, ""),
        QV_TEXT(menuMedium, menu, TextSource::file, ""),
        QV_TEXT(menuHigh, menu, TextSource::file, ""),
        QV_TEXT(menuFriend, menu, TextSource::file, ""),
        QV_TEXT(menuCountry, menu, TextSource::file, ""),
        QV_TEXT(menuApply, menu, TextSource::file, ""),
        QV_TEXT(menuCancel, menu, TextSource::file, ""),
        QV_TEXT(menuUpVideo, menu, TextSource::file, ""),
        QV_TEXT(menuMissions, menu, TextSource::file, ""),
        QV_TEXT(menuChallenge, menu, TextSource::file, ""),
        QV_TEXT(menuTitleMissions, menu, TextSource::file, ""),
        QV_TEXT(menuTitleChallenge, menu, TextSource::file, ""),
        QV_TEXT(menuNoMissions, menu, TextSource::file, ""),
        QV_TEXT(menuNoChallenge, menu, TextSource::file, ""),
        QV_TEXT(menuNoteMissions, menu, TextSource::file, ""),
        QV_TEXT(menuNoteChallenge, menu, TextSource::file, ""),
        QV_TEXT(menuTopRun, menu, TextSource::file, ""),
        QV_TEXT(menuHero, menu, TextSource::file, ""),
        QV_TEXT(menuShop, menu, TextSource::file, ""),
        QV_TEXT(menuOnline, menu, TextSource::file, ""),
        QV_TEXT(menuPlay, menu, TextSource::file, ""),
        QV_TEXT(menuGetHoverboard, menu, TextSource::file, ""),
        QV_TEXT(menuGetKeys, menu, TextSource::file, ""),
        QV_TEXT(menuShare, menu, TextSource::file, ""),
        QV_TEXT(menuButtonShare, menu, TextSource::file, ""),
        QV_TEXT(menuNoteShare, menu, TextSource::file, ""),
        QV_TEXT(menuInvite, menu, TextSource::file, ""),
        QV_TEXT(menuButtonInvite, menu, TextSource::file, ""),
        QV_TEXT(menuNoteInvite, menu, TextSource::file, kCoinBonusMark),
        QV_TEXT(menuFindOpponents, menu, TextSource::file, ""),
        QV_TEXT(menuRate, menu, TextSource::file, ""),
        QV_TEXT(menuButtonRate, menu, TextSource::file, ""),
        QV_TEXT(menuNoteRate, menu, TextSource::file, ""),
        QV_TEXT(menuNoteHoverboard, menu, TextSource::file, ""),
        QV_TEXT(menuNoteKeys, menu, TextSource::file, ""),
        QV_TEXT(menuPleaseWait, menu, TextSource::file, ""),
        QV_TEXT(menuClickView, menu, TextSource::file, ""),
        QV_TEXT(menuSetting, menu, TextSource::file, ""),
        QV_TEXT(menuLanguage, menu, TextSource::file, ""),
        QV_TEXT(menuBGMusic, menu, TextSource::file, ""),
        QV_TEXT(menuActionSound, menu, TextSource::file, ""),
        QV_TEXT(menuLevelEffect, menu, TextSource::file, ""),
        QV_TEXT(menuSkyEffect, menu, TextSource::file, ""),
        QV_TEXT(menuSensitivity, menu, TextSource::file, ""),
        QV_TEXT(menuSpeedJump, menu, TextSource::file, ""),
        QV_TEXT(menuCompititor, menu, TextSource::file, ""),
        QV_TEXT(menuCurvedWorld, menu, TextSource::file, ""),
        QV_TEXT(menuPrivacyPolicy, menu, TextSource::file, ""),
        QV_TEXT(menuQuitGame, menu, TextSource::file, ""),
        QV_TEXT(menuInforDetail, menu, TextSource::file, kGameNameMark),
        QV_TEXT(menuInforStart, menu, TextSource::file, ""),
        QV_TEXT(menuInforEnd, menu, TextSource::file, kGameNameMark),
        QV_TEXT(menuMessageInvite, menu, TextSource::file, ""),
        QV_TEXT(menuTitleInvite, menu, TextSource::file, ""),
        // During a run
        QV_TEXT(playBonus, play, TextSource::file, ""),
        QV_TEXT(playRoad, play, TextSource::file, ""),
        QV_TEXT(playWinTop, play, TextSource::file, ""),
        QV_TEXT(playLoseTop, play, TextSource::file, ""),
        QV_TEXT(playWinDown, play, TextSource::file, ""),
        QV_TEXT(playLoseDown, play, TextSource::file, ""),
        QV_TEXT(playYouWin, play, TextSource::file, ""),
        QV_TEXT(playYouLose, play, TextSource::file, ""),
        QV_TEXT(playCoins, play, TextSource::file, ""),
        QV_TEXT(playWinXTimes, play, TextSource::file, ""),
        QV_TEXT(playBonusTitle, play, TextSource::file, ""),
        QV_TEXT(playBonusButton, play, TextSource::file, ""),
        QV_TEXT(playBonusContent, play, TextSource::file, ""),
        QV_TEXT(playHighScore, play, TextSource::file, ""),
        QV_TEXT(playSwipeLeft, play, TextSource::file, ""),
        QV_TEXT(playSwipeRight, play, TextSource::file, ""),
        QV_TEXT(playSwipeUp, play, TextSource::file, ""),
        QV_TEXT(playSwipeDown, play, TextSource::file, ""),
        QV_TEXT(playUseHoverboard, play, TextSource::file, ""),
        QV_TEXT(playUseHoverbike, play, TextSource::file, ""),
        QV_TEXT(playBeginMove, play, TextSource::file, ""),
        QV_TEXT(playSaveMe, play, TextSource::file, ""),
        QV_TEXT(playSetting, play, TextSource::file, ""),
        QV_TEXT(playGoHome, play, TextSource::file, ""),
        QV_TEXT(playStartIn, play, TextSource::file, ""),
        QV_TEXT(playKeyNeed, play, TextSource::file, ""),
        // Character page
        QV_TEXT(heroCharacters, hero, TextSource::file, ""),
        QV_TEXT(heroHoverboard, hero, TextSource::file, ""),
        QV_TEXT(heroNotEnough, hero, TextSource::file, ""),
        QV_TEXT(heroSelected, hero, TextSource::file, ""),
        QV_TEXT(heroUnlocked, hero, TextSource::file, ""),
        QV_NESTED(heroInfoHero, hero),
        QV_NESTED(heroInfoHoverboard, hero),
        // Leaderboards
        QV_TEXT(topScore, top, TextSource::file, ""),
        QV_TEXT(topNoName, top, TextSource::file, ""),
        QV_TEXT(topDoubleCoin, top, TextSource::file, ""),
        QV_TEXT(topLoading, top, TextSource::file, ""),
        QV_TEXT(topNoScores, top, TextSource::file, ""),
        QV_TEXT(topNoCountry, top, TextSource::file, ""),
        QV_TEXT(topNoServer, top, TextSource::file, ""),
        QV_TEXT(topRetry, top, TextSource::file, ""),
        QV_TEXT(topTopFriend, top, TextSource::file, ""),
        QV_TEXT(topTopCountry, top, TextSource::file, ""),
        QV_TEXT(topTopWorld, top, TextSource::file, ""),
        QV_TEXT(topTopMultiplayer, top, TextSource::file, ""),
        QV_TEXT(topLoginFacebook, top, TextSource::file, ""),
        QV_TEXT(topNoteGetStart, top, TextSource::file, ""),
        QV_TEXT(topNoteGetEnd, top, TextSource::file, ""),
        // Shop
        QV_TEXT(shopButtonBuy, shop, TextSource::file, ""),
        QV_TEXT(shopBuyItem, shop, TextSource::file, ""),
        QV_TEXT(shopUpgrades, shop, TextSource::file, ""),
        QV_TEXT(shopSingleUse, shop, TextSource::file, ""),
        QV_TEXT(shopTotal, shop, TextSource::file, ""),
        QV_TEXT(shopUseRight, shop, TextSource::file, ""),
        QV_TEXT(shopNotEnough, shop, TextSource::file, ""),
        QV_TEXT(shopMaxLevel, shop, TextSource::file, ""),
        QV_TEXT(shopMaxNumber, shop, TextSource::file, ""),
        QV_TEXT(shopHoverboard, shop, TextSource::file, ""),
        QV_TEXT(shopChestBox, shop, TextSource::file, ""),
        QV_TEXT(shopHeadStart, shop, TextSource::file, ""),
        QV_TEXT(shopScoreBooster, shop, TextSource::file, ""),
        QV_TEXT(shopJetpack, shop, TextSource::file, ""),
        QV_TEXT(shopSneaker, shop, TextSource::file, ""),
        QV_TEXT(shopCoinMagnet, shop, TextSource::file, ""),
        QV_TEXT(shop2xMultiplier, shop, TextSource::file, ""),
        QV_TEXT(shopHoverbike, shop, TextSource::file, ""),
        QV_TEXT(shopDetailUpgrades, shop, TextSource::file, ""),
        QV_TEXT(shopDetailHoverboard, shop, TextSource::file, ""),
        QV_TEXT(shopDetailChestbox, shop, TextSource::file, ""),
        QV_TEXT(shopDetailHeadstart, shop, TextSource::file, ""),
        QV_TEXT(shopDetailScoreBooster, shop, TextSource::file, ""),
        // Result pages
        QV_TEXT(otherNewHighScore, other, TextSource::file, ""),
        QV_TEXT(otherTapContinue, other, TextSource::file, ""),
        QV_TEXT(otherTapOpen, other, TextSource::file, ""),
        QV_NESTED(otherNameItemBonus, other),
        QV_NESTED(otherInfoItemBonus, other),
        // Reminder notification
        QV_TEXT(notifiTitle, notifi, TextSource::gameName, ""),
        QV_TEXT(notifiContent, notifi, TextSource::file, ""),
        // Platform services
        QV_TEXT(menuUseLocation, services, TextSource::file, ""),
        // Races
        QV_TEXT(raceWaiting, race, TextSource::file, ""),
        QV_TEXT(raceBot, race, TextSource::file, ""),
        QV_TEXT(raceRooms, race, TextSource::file, ""),
        QV_TEXT(raceBoard, race, TextSource::file, ""),
        QV_TEXT(raceCreate, race, TextSource::file, ""),
        QV_TEXT(raceJoinRandom, race, TextSource::file, ""),
        QV_TEXT(raceNamePlay, race, TextSource::file, ""),
        QV_TEXT(raceNameRoom, race, TextSource::file, ""),
        QV_TEXT(raceRoomExists, race, TextSource::file, ""),
        QV_TEXT(raceNoRoom, race, TextSource::file, ""),
        QV_TEXT(raceRoomStarted, race, TextSource::file, ""),
        QV_TEXT(raceCompetitor, race, TextSource::file, ""),
        QV_TEXT(raceKick, race, TextSource::file, ""),
        QV_TEXT(raceStart, race, TextSource::file, ""),
        QV_TEXT(raceOpponent, race, TextSource::file, ""),
        QV_TEXT(raceConnecting, race, TextSource::file, ""),
        QV_TEXT(raceOpponentLeft, race, TextSource::file, ""),
        QV_TEXT(raceConnectionLost, race, TextSource::file, ""),
        QV_TEXT(raceNoServer, race, TextSource::file, ""),
        QV_TEXT(raceWins, race, TextSource::file, ""),
        QV_TEXT(ghostRaceThis, race, TextSource::file, ""),
        QV_TEXT(ghostBeatBest, race, TextSource::file, ""),
        QV_TEXT(ghostYourBest, race, TextSource::file, ""),
        QV_TEXT(ghostAhead, race, TextSource::file, ""),
        QV_TEXT(ghostBehind, race, TextSource::file, ""),
        QV_TEXT(ghostCrashedHere, race, TextSource::file, "@"),
        QV_TEXT(ghostWinLine, race, TextSource::file, "?"),
        QV_TEXT(ghostLoseLine, race, TextSource::file, "?"),
        QV_TEXT(ghostRefused, race, TextSource::file, ""),
        QV_TEXT(ghostNone, race, TextSource::file, ""),
    };
#undef QV_TEXT
#undef QV_NESTED
    return tables;
}

// QV_SOURCE_DIR has to be a string literal, since it is joined to "/assets" by the compiler. The
// default folder is therefore fixed when the program is built.
std::string AllLanguages::DefaultAssetDir() {
    return QV_SOURCE_DIR "/assets";
}

// Adds the separator itself, so the folder is passed without a trailing slash: "data" gives
// "data/text/catalogue.json".
std::string AllLanguages::CataloguePath(const std::string& assetDir) {
    return assetDir + "/text/catalogue.json";
}

// Stays false after a failed attempt, so on its own it does not tell a failure from a load that
// was never tried; EnsureLoaded's result does.
bool AllLanguages::IsLoaded() {
    return gLoaded;
}

// All or nothing: the whole file is read and checked before the first table is touched, so a
// failure leaves the tables as they were. A failed call may be repeated, for instance with another
// folder, since only success blocks a new attempt.
std::string AllLanguages::Load(const std::string& assetDir, int coinBonusInvite) {
    // Both arguments are ignored once the texts are in place. If a text is read before launch
    // calls Load with a bonus of 500, the fallback has already loaded with the default 300, and
    // this returns "" with 300 kept. Any call with its own folder or bonus must come before the
    // first text is read.
    if (gLoaded) return "";
    // Set before the file is opened, so that a failure counts as an attempt too. Otherwise
    // EnsureLoaded would read the broken file and print its error again on every text lookup.
    gTried = true;
    CatalogueRead read = CatalogueReader::ReadFile(CataloguePath(assetDir), coinBonusInvite);
    gError = read.error;
    if (!gError.empty()) return gError;

    const auto& tables = Tables();
    for (size_t t = 0; t < tables.size(); ++t) {
        // The same index serves both lists because the reader returns one group of rows per
        // registry entry.
        const std::vector<LanguageTexts>& rows = read.tables[t];
        if (tables[t].table) {
            // A plain table has exactly one row, so the first is the whole content.
            tables[t].table->texts_ = rows[0];
        } else {
            // Row k belongs to thing k, so the order in the file is the index callers use: the
            // third object under heroInfoHero is read as heroInfoHero[2]. The loop is bounded by
            // the rows, which must not outnumber the things the table was created with.
            for (size_t k = 0; k < rows.size(); ++k) tables[t].nested->things_[k].texts_ = rows[k];
        }
    }
    // Set last, after the loop, so IsLoaded never reports true while some tables are still
    // unfilled.
    gLoaded = true;
    return "";
}

// Costs one flag test after the first attempt. It also does nothing after an explicit Load that
// failed: the caller of that Load has the message, and this only hands back the stored one. The
// reference is to the shared variable, so its text changes if a later Load runs.
const std::string& AllLanguages::EnsureLoaded() {
    if (!gTried) {
        // A launch loads explicitly and stops on failure; this path serves tools and tests.
        if (!Load().empty()) std::fprintf(stderr, "%s\n", gError.c_str());
    }
    return gError;
}

}  // namespace qv
