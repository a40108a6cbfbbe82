/*
 * Plays the game through simulated touches and keys, as a person would. Each Update first works
 * out which screen is on top, resets its timers when that has changed, and then lets one handler
 * act: swipes during a run, taps on menus, dialogs, result pages and adverts. In a run a move is
 * decided first and performed only after a reaction delay. Begin comes before the first Update,
 * since it seeds the random numbers and pins the clock. The handlers share since_, dwell_ and
 * nextTouch_, which space the taps, and touch_, which carries out one gesture at a time.
 */
#include "game/bot/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widgets.h"
#include "game/bot/ScreenButtons.h"
#include "game/hero/HeroController.h"
#include "game/services/HouseAds.h"
#include "game/state/Modules.h"
#include "game/ghost/GhostRace.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"
#include "game/ui/ButtonItemBuy.h"
#include "game/ui/MessageSaveMe.h"
#include "game/ui/PageMainGame.h"

namespace qv {

namespace {

constexpr float kSwipeLength = 110;  // reference pixels, about twice the game's threshold
// Seconds after a tap before the next one, so the screen has time to respond before the button is
// tried again.
constexpr float kRetryTap = 1.5f;
// Seconds on the same screen without finding anything to tap before the Back key is tried. Dialogs
// and pages use half of it, 10 seconds.
constexpr float kStuckAfter = 20;

// The variable is read once, at the first call; its presence counts, so even an empty value turns
// the trace on.
bool Tracing() {
    static const bool on = std::getenv("QV_BOT_TRACE") != nullptr;
    return on;
}

// Taken as the program starts, for the start-up times in the trace.
const std::chrono::steady_clock::time_point kLaunch = std::chrono::steady_clock::now();
double SinceLaunch() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kLaunch).count();
}

bool Shown(const Ref<GameObject>& obj) {
    return obj && obj->activeInHierarchy();
}

bool Running(StatusGame s) {
    return s == StatusGame::play || s == StatusGame::bonusEffect || s == StatusGame::flyScene;
}

Vector2 ScreenSize(const Input& input) {
    return {static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())};
}

HeroController* Hero() {
    GameObject* hero = Modules::mainCharacter.get();
    return hero ? hero->GetComponent<HeroController>() : nullptr;
}

// Looks at direct children only and returns null while the row of buy buttons is hidden or holds
// no active head start.
GameObject* HeadStartButton() {
    GameObject* contain = Modules::containButtonBuy.get();
    if (!contain || !contain->activeInHierarchy()) return nullptr;
    for (Transform* child : contain->transform().children()) {
        const auto* buy = child->gameObject()->GetComponent<ButtonItemBuy>();
        if (buy && buy->codeItem == ButtonItemBuy::kHeadStart &&
            child->gameObject()->activeInHierarchy())
            return child->gameObject();
    }
    return nullptr;
}

// The main page's dialogs, in the order the page tests them.
constexpr std::array<Ref<GameObject> PageMainGame::*, 18> kDialogs{
    &PageMainGame::mesSetting,       &PageMainGame::mesPauseGame,  &PageMainGame::mesSaveMeBox,
    &PageMainGame::mesNotEnoughKey,  &PageMainGame::getSkisBox,    &PageMainGame::getKeysBox,
    &PageMainGame::missionsBox,      &PageMainGame::challengeBox,  &PageMainGame::listLanguageBox,
    &PageMainGame::mesCountTime,     &PageMainGame::rateBox,       &PageMainGame::shareFBBox,
    &PageMainGame::inviteFBBox,      &PageMainGame::networkBox,    &PageMainGame::roomBox,
    &PageMainGame::findOpponentsBox, &PageMainGame::bonusFirstBox, &PageMainGame::resultOnlineBox,
};

// Where the track stands as a run (or a continue) begins: scene, position, the shown row.
void TraceRow(PageMainGame& page) {
    const auto* track = page.GetComponent<TerrainController>();
    const HeroController* hero = Hero();
    if (!track) return;
    std::fprintf(stderr, "bot row scene %d next %d speed %.3f hero y %.2f:", track->indexScenesNow,
                 track->runCodeTerrain, static_cast<double>(Modules::speedGame),
                 hero ? hero->transform().position().y : 0.0f);
    for (const Ref<TerrainInformation>& seg : track->listShowTerrain)
        if (const TerrainInformation* info = seg.get())
            std::fprintf(stderr, " %s@%.1f", info->codeTerrain.c_str(),
                         info->transform().position().z);
    std::fprintf(stderr, "\n");
}

}  // namespace

void AutoPlayer::Begin(uint64_t seed) {
    rng_.Seed(seed ^ 0xB07B07B07ull);
    // Drawn after the seeding, so the first reaction already belongs to this seed.
    delay_ = NextDelay();
    const DateTime today = Clock::Now();
    // Today's date is kept but the time becomes noon, whatever the real hour. Update then moves
    // this clock on by the unscaled frame time, so it also runs while the game is slowed or
    // paused.
    Clock::SetOverride(DateTime::FromParts(today.year, today.month, today.day, 12));
    pinnedClock_ = true;
}

float AutoPlayer::NextDelay() {
    // Someone who has just looked back from a glance away is watching closely for a while.
    const bool lapse = !lapsed_ && Chance(lapseChance);
    lapsed_ = lapse;
    return lapse ? Between(lapseMin, lapseMax) : Between(reactionMin, reactionMax);
}

void AutoPlayer::Update() {
    const float now = Time::unscaledTime();
    if (pinnedClock_) Clock::Advance(Time::unscaledDeltaTime());
    Input* input = Input::Current();
    if (!input) return;
    // The release of the key PressBack pushed down, one Update later, so the press and the release
    // do not fall into the same call.
    if (backKeyDown_) {
        input->QueueKey(Key::Escape, false);
        backKeyDown_ = false;
    }

    PageMainGame* page = Page();
    GameObject* dialog = nullptr;
    // Without a page the screen is none, which is why the cases that dereference page below can do
    // so.
    const Screen screen = page ? Look(*page, dialog) : Screen::none;
    // The dialog is compared too, so going from one box straight to another restarts the timers
    // even though the screen stays the same.
    if (screen != screen_ || dialog != dialog_) {
        if (screen_ == Screen::run && screen != Screen::run) {
            // A swipe or a planned move belongs to the run just left and must not land on the page
            // or dialog that now covers it.
            touch_.Cancel(*input);
            pending_ = BotMove::none;
        }
        // A player who has just tapped to play or to continue is watching the street: the
        // first reaction of a run is never a glance away, nor a lapse left over from the crash.
        if (screen == Screen::run && screen_ != Screen::run) {
            delay_ = Between(reactionMin, reactionMax);
            lapsed_ = false;
        }
        // Cleared only on the way to a new run. A pause or a continue after a crash returns to the
        // same run with the flag still set, so the head start and the board are not drawn a second
        // time.
        if (screen == Screen::menu || screen == Screen::results) runPrepared_ = false;
        if (Tracing())
            std::fprintf(stderr, "bot %.2f screen %d dialog %s status %d (%.2f s after launch)\n",
                         now, static_cast<int>(screen), dialog ? dialog->name().c_str() : "-",
                         static_cast<int>(Modules::statusGame), SinceLaunch());
        if (Tracing() && screen == Screen::run && page) TraceRow(*page);
        screen_ = screen;
        dialog_ = dialog;
        since_ = now;
        dwell_ = Between(0.5f, 1.3f);
        // The wait after a tap was meant for the previous screen; here only the dwell time counts.
        nextTouch_ = 0;
        // Chosen once on entry, so repeated taps on the results page keep aiming for the same
        // button.
        choseHome_ = Chance(0.25f) || holdMenu;
    }

    switch (screen) {
        case Screen::run:
            PlayRun(*page, now);
            break;
        case Screen::dialog:
            UseDialog(*page, dialog, now);
            break;
        case Screen::menu:
            UseMenu(*page, now);
            break;
        case Screen::highScore:
            UsePage(Modules::containHighScore.get(), now);
            break;
        case Screen::openBox:
            UsePage(Modules::containOpenBox.get(), now);
            break;
        case Screen::results:
            UsePage(Modules::containAchievement.get(), now);
            break;
        case Screen::otherPage:
            UsePage(Shown(Modules::containShopItem) ? Modules::containShopItem.get()
                                                    : Modules::containHeroConstruct.get(),
                    now);
            break;
        case Screen::advert:
            UseAdvert(now);
            break;
        case Screen::crash:
        case Screen::none:
            break;
    }
    // Runs after the handler and also on screens where nothing is asked for, so a gesture already
    // begun can go on.
    touch_.Frame(*input);
}

// Looked up once per scene: the search walks every object in the world.
PageMainGame* AutoPlayer::Page() {
    if (!page_) {
        const World* world = World::Current();
        if (!world || world->activeScene() != "MainGame") return nullptr;
        page_ = PageMainGame::Find();
        ghost_ = GhostRace::Find();
    }
    return page_.get();
}

// The order of the tests is the order of what covers what: adverts first, then the ghost result,
// then the dialogs, and only then the run and the pages. A dialog open over a running game is
// therefore reported as a dialog, and no swipes are made beneath it. The dialog argument is
// written only when a dialog is returned, so the caller passes it in as null.
AutoPlayer::Screen AutoPlayer::Look(PageMainGame& page, GameObject*& dialog) const {
    if (houseads::HouseAds::screen().showing != houseads::Showing::none) return Screen::advert;
    // The ghost race's result lies above every page.
    if (const GhostRace* ghost = ghost_.get(); ghost && Shown(ghost->resultBox)) {
        dialog = ghost->resultBox.get();
        return Screen::dialog;
    }
    for (auto member : kDialogs) {
        const Ref<GameObject>& box = page.*member;
        if (Shown(box)) {
            dialog = box.get();
            return Screen::dialog;
        }
    }
    const StatusGame status = Modules::statusGame;
    if (Running(status) && Shown(page.containUIPlay)) return Screen::run;
    // Nothing is tapped in this state; Update waits until a dialog or a page takes over.
    if (status == StatusGame::over && Shown(Modules::containMainGame)) return Screen::crash;
    if (Shown(Modules::containHighScore)) return Screen::highScore;
    if (Shown(Modules::containOpenBox)) return Screen::openBox;
    if (Shown(Modules::containAchievement)) return Screen::results;
    if (Shown(Modules::containShopItem) || Shown(Modules::containHeroConstruct))
        return Screen::otherPage;
    if (status == StatusGame::menu && Shown(Modules::containMainGame) && Shown(page.containUIMenu))
        return Screen::menu;
    return Screen::none;
}

// ------------------------------------------------------------------ the run

void AutoPlayer::PlayRun(PageMainGame& page, float now) {
    HeroController* hero = Hero();
    auto* track = page.GetComponent<TerrainController>();
    // One gesture at a time: while a swipe is under way nothing new is decided or performed.
    if (!hero || !track || touch_.busy()) return;
    if (Modules::gameGuide == "YES") {
        PlayGuide(page, now);
        return;
    }
    if (StartOfRun(now)) return;
    // The second half of a decision made earlier. Decided at 10.00 with a delay of 0.25, the move
    // is made in the first frame at or after 10.25, and then a fresh delay is drawn for the next
    // decision. Until then the track is not scanned, so the choice is not reconsidered.
    if (pending_ != BotMove::none) {
        if (now < actAt_) return;
        Perform(pending_, page);
        pending_ = BotMove::none;
        delay_ = NextDelay();
        return;
    }
    // The other running states may still carry out a waiting move, but new decisions are made only
    // in normal play.
    if (Modules::statusGame != StatusGame::play) return;
    view_.Scan(*track, *hero);
    HeroSense sense;
    // The lanes looked at here are -1, 0 and 1, so a number outside them is brought to the nearest
    // one.
    sense.lane = std::clamp(hero->numberLaneNew, -1, 1);
    sense.changingLane = !hero->doneMoveLeftRight;
    sense.rolling = hero->isDown;
    // Needs a board in stock and none already in use.
    sense.canBoard = Modules::totalSkis > 0 && !Modules::useSkis;
    sense.feet = FeetForecast::Of(*hero, view_.heroFeet(), Time::deltaTime());
    // The delay is passed in because the move will be made that much later than the view it is
    // based on.
    const BotMove move = planner_.Decide(view_, sense, delay_, reactionMax);
    if (move == BotMove::none) return;
    if (Tracing()) {
        std::fprintf(stderr,
                     "bot %.2f decide %d in %.2f feet %.2f ground %.2f hero (%.2f %.2f) lane %d "
                     "scores %.2f %.2f %.2f\n",
                     now, static_cast<int>(move), delay_, view_.heroFeet(), view_.ground(),
                     hero->transform().position().x, hero->transform().position().y, sense.lane,
                     planner_.score[0], planner_.score[1], planner_.score[2]);
        for (int l = -1; l <= 1; ++l) {
            std::fprintf(stderr, "   lane %d:", l);
            int n = 0;
            for (const Hazard& h : view_.lane(l).hazards) {
                // Hazards already passed have an end time below zero; of the rest at most four are
                // printed for each lane.
                if (h.t1 < 0) continue;
                if (n++ == 4) break;
                std::fprintf(stderr, " %c[%.2f %.2f]", "JRB"[static_cast<int>(h.kind)], h.t0, h.t1);
            }
            std::fprintf(stderr, "\n");
        }
    }
    pending_ = move;
    actAt_ = now + delay_;
}

// At the start of a run a player sometimes spends a head start or takes a board.
bool AutoPlayer::StartOfRun(float now) {
    // The first call of a run only draws the wishes and returns false, so normal play goes on
    // while the dwell time passes. A board is considered only if no head start is wanted, so a run
    // never gets both from here.
    if (!runPrepared_) {
        runPrepared_ = true;
        wantHeadStart_ = Modules::totalHeadStart > 0 && Chance(headStartChance);
        wantBoard_ = !wantHeadStart_ && Modules::totalSkis > 0 && Chance(boardChance);
        return false;
    }
    if (now < since_ + dwell_) return false;
    if (wantHeadStart_) {
        // Cleared before the attempt: the wish is tried once, and if the head start is not allowed
        // at that moment it lapses.
        wantHeadStart_ = false;
        if (Modules::allowUseHoverbike) {
            // True ends PlayRun for this frame, because the tap needs the touch and no swipe
            // should follow it.
            TapObject(HeadStartButton(), now);
            return true;
        }
    }
    if (wantBoard_) {
        wantBoard_ = false;
        // Goes through the same path as a planned move: with actAt_ set to now and false returned,
        // PlayRun performs it in this very frame.
        pending_ = BotMove::board;
        actAt_ = now;
    }
    return false;
}

// The first run teaches the moves one by one: do what the prompt says, after reading it.
void AutoPlayer::PlayGuide(PageMainGame& page, float now) {
    // A new step restarts the reading time. If it appears at 20.0 and 0.8 is drawn, the first try
    // comes at 20.8 and, should the step stay the same, the next at 22.3.
    if (Modules::stepGuide != guideStep_) {
        guideStep_ = Modules::stepGuide;
        guideSince_ = now + Between(0.6f, 1.2f);
    }
    // While the game is not in play the time is not pushed on, so the move follows as soon as play
    // resumes.
    if (now < guideSince_ || Modules::statusGame != StatusGame::play) return;
    guideSince_ = now + 1.5f;  // try again if the step did not take
    switch (guideStep_) {
        case 0:
            Perform(BotMove::left, page);
            break;
        case 1:
            Perform(BotMove::right, page);
            break;
        case 2:
            Perform(BotMove::up, page);
            break;
        case 3:
            Perform(BotMove::down, page);
            break;
        case 4:
            Perform(BotMove::board, page);
            break;
        case 5:
            TapObject(HeadStartButton(), now);
            break;
        default:
            break;
    }
}

Vector2 AutoPlayer::TouchPoint(PageMainGame& page) {
    const Input* input = Input::Current();
    const Vector2 size = input ? ScreenSize(*input) : Vector2{480, 800};
    GameObject* area = bot::FindShown(page.containUIPlay.get(), "TouchArea");
    const float scale = size.x / 480;
    const float now = Time::unscaledTime();
    // Kept if all twelve candidates are refused, so a swipe still has a starting point.
    Vector2 p{size.x * 0.5f, size.y * 0.42f};
    // Each press lands somewhere new, never where a second press would count as a double tap.
    for (int attempt = 0; attempt < 12; ++attempt) {
        const Vector2 candidate{size.x * Between(0.3f, 0.7f), size.y * Between(0.3f, 0.55f)};
        // Distances are measured in a 480 wide reference: on a 960 wide screen the scale is 2, and
        // a press within 0.4 seconds of the last one must be at least 60 pixels away from it.
        if (now - lastPressAt_ < 0.4f && Vector2::Distance(candidate, lastPress_) < 30 * scale)
            continue;
        // Skips points where something else would take the press instead of the touch area. If no
        // such area is found, the test is left out.
        if (area && !bot::Reaches(area, candidate)) continue;
        p = candidate;
        break;
    }
    return p;
}

void AutoPlayer::Perform(BotMove move, PageMainGame& page) {
    const Input* input = Input::Current();
    if (!input || move == BotMove::none) return;
    const Vector2 size = ScreenSize(*input);
    const Vector2 from = TouchPoint(page);
    if (Tracing()) {
        const HeroController* hero = Hero();
        std::fprintf(stderr, "bot %.2f move %d lane %d y %.2f speed %.1f\n", Time::unscaledTime(),
                     static_cast<int>(move), hero ? hero->numberLaneNew : 9,
                     hero ? hero->transform().position().y : 0.0f, view_.speed());
    }
    // Scaled to each axis, so a swipe covers about 23% of the width or 13.75% of the height on any
    // screen. With TouchPoint's ranges its end stays on the screen: between 7% and 93% across, and
    // between 16% and 69% up.
    const float dx = kSwipeLength * size.x / 480, dy = kSwipeLength * size.y / 800;
    switch (move) {
        case BotMove::left:
            touch_.Swipe(from, {from.x - dx, from.y});
            break;
        case BotMove::right:
            touch_.Swipe(from, {from.x + dx, from.y});
            break;
        case BotMove::up:
            touch_.Swipe(from, {from.x, from.y + dy});
            break;
        case BotMove::down:
            touch_.Swipe(from, {from.x, from.y - dy});
            break;
        case BotMove::board:
            touch_.DoubleTap(from);
            break;
        case BotMove::none:
            break;
    }
    // Remembered for TouchPoint, which keeps the next press from pairing with this one as a double
    // tap.
    lastPress_ = from;
    lastPressAt_ = Time::unscaledTime();
}

// ------------------------------------------------------------------ pages and dialogs

bool AutoPlayer::TapObject(GameObject* target, float now) {
    const std::optional<Vector2> at = bot::TapPoint(target);
    if (!at) return false;
    touch_.Tap(*at);
    if (Tracing())
        std::fprintf(stderr, "bot %.2f tap %s (%.2f s after launch)\n", now, target->name().c_str(),
                     SinceLaunch());
    nextTouch_ = now + kRetryTap;
    return true;
}

// The names are in order of preference: the first one that can be tapped wins and the rest are not
// tried.
bool AutoPlayer::TapFirst(GameObject* root, std::initializer_list<const char*> names, float now) {
    for (const char* name : names)
        if (TapObject(bot::FindShown(root, name), now)) return true;
    if (Tracing()) {
        // Reached only when no name could be tapped. Buttons that are shown but out of reach are
        // listed with the object that a touch at their centre would hit.
        for (const char* name : names) {
            GameObject* target = bot::FindShown(root, name);
            if (!target) continue;
            const RectTransform* rect = target->GetComponent<RectTransform>();
            const Rect r = rect ? rect->ScreenRect() : Rect{};
            const UISystem* ui = UISystem::Current();
            GameObject* hit = ui ? ui->Raycast(r.center()) : nullptr;
            std::fprintf(stderr, "bot %.2f cannot tap %s rect (%.0f %.0f %.0f %.0f) hit %s\n", now,
                         name, r.x, r.y, r.width, r.height, hit ? hit->name().c_str() : "-");
        }
    }
    return false;
}

void AutoPlayer::PressBack(float now) {
    // At most one press in 5 seconds, however often the handlers ask.
    if (now - lastBack_ < 5) return;
    if (Input* input = Input::Current()) {
        input->QueueKey(Key::Escape, true);
        // Tells the next Update to send the release; without it the key would stay down.
        backKeyDown_ = true;
        lastBack_ = now;
    }
}

void AutoPlayer::UseDialog(PageMainGame& page, GameObject* dialog, float now) {
    // With a dwell of 0.5 to 1.3 seconds the first tap comes 0.3 to 0.78 seconds after the dialog
    // opens.
    if (now < since_ + dwell_ * 0.6f || now < nextTouch_ || touch_.busy()) return;
    if (dialog == page.mesSaveMeBox.get()) {
        // Keys buy a second chance; without enough of them the offer runs out by itself.
        if (Modules::totalKey >= MessageSaveMe::CostReborn())
            TapFirst(dialog, {"ButtonSaveMe"}, now);
        // Returns whether or not it tapped, so the general close buttons and the Back key further
        // down are never used on this offer.
        return;
    }
    if (dialog == page.mesCountTime.get()) return;  // the count-down after a pause
    if (race && dialog == page.findOpponentsBox.get()) {
        // Searching for the race; alone for long, it takes the offer of a bot opponent.
        TapFirst(dialog, {"ButtonRaceBot"}, now);
        return;
    }
    if (const GhostRace* ghost = ghost_.get(); ghost && dialog == ghost->resultBox.get()) {
        TapFirst(dialog, {"ButtonGhostOkay"}, now);
        return;
    }
    if (dialog == page.resultOnlineBox.get()) {
        TapFirst(dialog, {"ButtonOkay"}, now);
        return;
    }
    if (dialog == page.mesPauseGame.get()) {
        // Held for the menu (a recorded run goes home to be shared), it leaves the run.
        TapFirst(dialog, {holdMenu ? "ButtonHome" : "ButtonResume"}, now);
        return;
    }
    if ((dialog == page.missionsBox.get() && Modules::dataMissionsUse.empty()) ||
        (dialog == page.challengeBox.get() && Modules::dataChallengeUse.empty())) {
        // With an empty list this button is tried first; if it cannot be tapped, the ordinary
        // close buttons below get their turn in the same frame.
        if (TapFirst(dialog, {"ButtonApplyCancel"}, now)) return;
    }
    if (TapFirst(dialog, {"ButtonClose", "ButtonCancel"}, now)) return;
    if (now > since_ + kStuckAfter * 0.5f) PressBack(now);
}

void AutoPlayer::UseMenu(PageMainGame& page, float now) {
    if (now < since_ + dwell_ || now < nextTouch_ || touch_.busy()) return;
    // The bot stays on the menu in these modes: the start area is not tapped and the Back key is
    // not used.
    if (race || holdMenu) return;  // the race session opens the search
    if (!TapFirst(page.containUIMenu.get(), {"TapArea"}, now) && now > since_ + kStuckAfter)
        PressBack(now);
}

void AutoPlayer::UsePage(GameObject* container, float now) {
    // Result pages count up their figures first; a player watches for a moment.
    if (now < since_ + dwell_ * 1.6f || now < nextTouch_ || touch_.busy()) return;
    bool tapped = false;
    if (container == Modules::containHighScore.get()) {
        tapped = TapFirst(container, {"TapToContinue"}, now);
    } else if (container == Modules::containAchievement.get()) {
        // Both buttons are named in either case, so if the preferred one is not available the
        // other still leads off the page.
        tapped = choseHome_ ? TapFirst(container, {"ButtonHome", "ButtonPlay"}, now)
                            : TapFirst(container, {"ButtonPlay", "ButtonHome"}, now);
    } else if (container == Modules::containOpenBox.get()) {
        // Each tap opens the next box, the last one moves on.
        tapped =
            TapFirst(container, {"TapScene", "TapToContinue", "ButtonNext", "ButtonHome"}, now);
    } else {
        tapped = TapFirst(container, {"ButtonHome", "ButtonClose", "ButtonBack"}, now);
    }
    // Only when the known names failed: a broader search by words in the button names, and after
    // 10 seconds on the page the Back key.
    if (!tapped) tapped = TapAnyOnward(container, now);
    if (!tapped && now > since_ + kStuckAfter * 0.5f) PressBack(now);
}

void AutoPlayer::UseAdvert(float now) {
    const houseads::Screen ad = houseads::HouseAds::screen();
    // A poster is closed as soon as it lets you; a video is watched to its end.
    if (!ad.canClose || now < nextTouch_ || touch_.busy()) return;
    World* world = World::Current();
    // The panel is looked up by name on each try, depending on whether a video or a poster is
    // showing.
    GameObject* panel = world ? world->Find(ad.showing == houseads::Showing::video ? "RewardedVideo"
                                                                                   : "Interstitial")
                              : nullptr;
    if (!TapFirst(panel, {"ButtonClose", "ButtonSkip"}, now) && now > since_ + kStuckAfter)
        PressBack(now);
}

// The fallback for pages whose buttons have other names. The words outrank the order of the
// buttons: every button is tested for "Play" before any is tested for "Home". The match is part of
// the name and respects case.
bool AutoPlayer::TapAnyOnward(GameObject* root, float now) {
    static constexpr std::array<std::string_view, 6> kOnward{"Play", "Home",  "Continue",
                                                             "Next", "Close", "Tap"};
    static constexpr std::array<std::string_view, 9> kNever{
        "Quit", "Privacy", "Rate", "Share", "Login", "Invite", "Buy", "Shop", "Video"};
    if (!root) return false;
    std::vector<Button*> buttons;
    root->GetComponentsInChildren<Button>(buttons);
    for (std::string_view word : kOnward) {
        for (Button* b : buttons) {
            const std::string& name = b->gameObject()->name();
            if (name.find(word) == std::string::npos) continue;
            bool never = false;
            // A forbidden word beats a wanted one: "ButtonPlayVideo" contains "Play" but is passed
            // over because of "Video".
            for (std::string_view bad : kNever)
                never = never || name.find(bad) != std::string::npos;
            if (!never && TapObject(b->gameObject(), now)) return true;
        }
    }
    return false;
}

}  // namespace qv
