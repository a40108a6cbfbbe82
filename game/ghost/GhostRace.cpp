/*
 * Runs one race against a recorded ghost, from arming to the result box. Arm stores the ghost in
 * static state and prepares the street; when the run watch reports a start, Begin moves that ghost
 * into this component. LateUpdate then advances the race clock, and from the frame at that time
 * come the body's place, the gap and the crash marker. Finish is reached from LateUpdate or
 * OnDisable, and racing_ keeps it from running twice for one race.
 */
#include "game/ghost/GhostRace.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/ghost/GhostHero.h"
#include "game/ghost/GhostRecorder.h"
#include "game/ghost/GhostTally.h"
#include "game/ghost/GhostTexts.h"
#include "game/hero/HeroController.h"
#include "game/localization/AllLanguages.h"
#include "game/online/LabelFonts.h"
#include "game/online/PageSteps.h"
#include "game/replay/RunReplay.h"
#include "game/replay/RunStartState.h"
#include "game/state/Modules.h"
#include "game/track/TerrainController.h"
#include "game/ui/MessageBox.h"
#include "game/ui/PageMainGame.h"

namespace qv {

namespace {

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

void SetLabel(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.get(); t && t->text != text) t->text = text;
}

}  // namespace

void GhostRace::Arm(GhostTrack ghost, bool ownBest, bool startRun) {
    // The next run is laid out as the ghost's was: its seed and its street's start.
    RunReplay::PinSeed(ghost.seed);
    // Only the street keys are passed on, so a ghost carrying other saved values cannot change
    // them. Seed and street are read before the track is moved into armed_ below.
    RunStartEntries street;
    for (const auto& entry : ghost.street)
        if (IsStreetKey(entry.first)) street.push_back(entry);
    ApplyRunStart(street);
    armed_ = std::make_unique<GhostTrack>(std::move(ghost));
    armedOwnBest_ = ownBest;
    startRun_ = startRun;
    // A street already laid at the menu is laid again.
    if (PageMainGame* page = PageMainGame::Find();
        page && Modules::statusGame == StatusGame::menu && Modules::containMainGame &&
        Modules::containMainGame->activeInHierarchy())
        page->ResetGame();
}

// Gives up the pinned seed as well, so later runs are not laid out as the ghost's was. The street
// values applied by Arm are not put back.
void GhostRace::Disarm() {
    armed_.reset();
    RunReplay::PinSeed(std::nullopt);
}

const GhostTrack* GhostRace::Armed() {
    return armed_.get();
}

GhostRace* GhostRace::Find() {
    World* world = World::Current();
    return world ? world->FindObjectOfType<GhostRace>(true) : nullptr;
}

// The player's own best is named as such even when the track carries a name; a nameless ghost gets
// the general word for an opponent.
std::string GhostRace::GhostName() const {
    if (ownBest_) return AllLanguages::ghostYourBest[Modules::indexLanguage];
    return ghost_.name.empty() ? AllLanguages::raceOpponent[Modules::indexLanguage] : ghost_.name;
}

// Null when no race is on. The pointer leads into ghost_, so it must not be kept past the next
// Begin, which replaces the track.
const GhostFrame* GhostRace::shownFrame() const {
    if (!racing_ || ghost_.frames.empty()) return nullptr;
    return &ghost_.frames[ghost_.FrameAt(time_)];
}

void GhostRace::OnDisable() {
    if (watch_.Step() == RunWatch::Change::finished && racing_) Finish();
}

void GhostRace::LateUpdate() {
    switch (watch_.Step()) {
        case RunWatch::Change::started:
            if (armed_) Begin();
            break;
        case RunWatch::Change::finished:
            if (racing_) Finish();
            // Leaves before the step and the automatic start, so the frame that ends a race
            // neither moves the ghost again nor presses play.
            return;
        case RunWatch::Change::none:
            break;
    }
    // Outside the moving states the clock gets 0: the ghost's time stands still, while its place,
    // gap and labels are still refreshed.
    if (racing_) Step(RunWatch::Moving(Modules::statusGame) ? Time::deltaTime() : 0.0f);
    // The start waits here, frame after frame, until the menu is really showing. The flag is
    // cleared before the click, so one Arm starts at most one run.
    if (startRun_ && armed_ && Modules::statusGame == StatusGame::menu) {
        const GameObject* menu = Modules::containMainGame.get();
        PageMainGame* page = PageMainGame::Find();
        if (menu && menu->activeInHierarchy() && page) {
            startRun_ = false;
            page->ClickPlayGame(false);
        }
    }
}

void GhostRace::Begin() {
    // The track is taken before Disarm, which frees armed_. The armed ghost is used up even when
    // it has no frames and no race follows, so one Arm serves one run.
    ghost_ = std::move(*armed_);
    ownBest_ = armedOwnBest_;
    Disarm();
    racing_ = !ghost_.frames.empty();
    if (!racing_) return;
    ++GhostTally::races;
    time_ = 0;
    side_ = 0;
    resultShown_ = false;
    shownMetres_ = shownPoints_ = -1;
    shownAhead_ = false;
    Transform* home = Modules::containMainGame ? &Modules::containMainGame->transform() : nullptr;
    // May be null when no figure is found; the race then goes on with its panel and labels, as
    // body_ is checked at each use.
    body_ = GhostHero::Create(world(), ghost_.character, home);
    Show(panelGhost, true);
    LabelFonts::SetFontA(textGhostName.get(), GhostName());
    SetLabel(labelGhostName, GhostName());
    Show(crashMarker, false);
    if (Text* crash = labelCrash.get()) crash->gameObject()->SetActive(false);
}

void GhostRace::Step(float dt) {
    // The steady clock costs tens of nanoseconds; a thread CPU clock would cost more than the step.
    const auto start = std::chrono::steady_clock::now();
    StepRace(dt);
    GhostTally::stepCpuMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ++GhostTally::stepFrames;
}

void GhostRace::StepRace(float dt) {
    // Time moves first, then the frame is looked up, so body, gap and crash all speak of the same
    // moment.
    time_ += dt;
    const float playerDistance = Modules::distancePlayer;
    const GhostFrame& f = ghost_.frames[ghost_.FrameAt(time_)];
    Place(f, playerDistance);
    gapMetres_ = playerDistance - f.distance;
    gapScore_ = Modules::scorePlayer - f.score;
    // The ghost's panel takes the place of the score to beat.
    Show(Modules::panelHighScoreNow, false);
    ShowGap();
    ShowCrash(playerDistance);
}

void GhostRace::Place(const GhostFrame& f, float playerDistance) {
    // The player holds z = 0 and the street moves: the ghost stands as far
    // ahead as it has run further.
    const float ahead = f.distance - playerDistance;
    float x = f.x;
    if (const HeroController* hero = MainHero()) {
        // The hero's own sideways step serves as the lane width, never below 1, so the limits
        // derived from it cannot shrink to nothing.
        const float lane = std::max(1.0f, hero->moveLeftRight);
        const float heroX = hero->transform().position().x;
        // Compares the recorded x, not the shifted one. With the shifted x the ghost would count
        // as out of the lane once moved aside, slide back, and swing to and fro.
        const bool beside = std::fabs(f.x - heroX) < lane * 0.5f && std::fabs(ahead) < besideRange;
        // Into the next lane towards the middle, or to the right from the middle.
        const float away = f.x > lane * 0.25f ? -1.0f : 1.0f;
        // With a lane of 2 and the player beside a ghost at x = 2, away is -1 and the target -1.2,
        // so the ghost settles at 0.8. From x = -2 it settles at -0.8.
        const float target = beside ? away * lane * 0.6f : 0.0f;
        // At most four lane widths a second, so the ghost slides instead of jumping. This is the
        // frame's time, not the race step, so a slide goes on while the race clock is held.
        const float step = lane * 4 * Time::deltaTime();
        side_ += std::clamp(target - side_, -step, step);
        x += side_;
    }
    position_ = {x, f.y, ahead};
    if (GhostHero* body = body_.get()) {
        // A clip index outside the ghost's table gives an empty name, on which Pose moves the body
        // and leaves its animation alone.
        const std::string& clip = f.clip < ghost_.clips.size() ? ghost_.clips[f.clip] : "";
        body->Pose(position_, clip, f.clipTime);
        // Far behind the camera it would fill the screen; far ahead it is fog.
        body->gameObject()->SetActive(ahead > -4.0f);
    }
    Follow(labelGhostName.get(), position_ + Vector3{0, 2.6f, 0}, ahead > -1.0f && ahead < 90.0f);
}

void GhostRace::ShowGap() {
    // Whole metres and points change a few times a second: relabel only then.
    const long metres = std::lround(std::trunc(gapMetres_));
    const long points = std::lround(std::trunc(gapScore_));
    const bool ahead = gapMetres_ >= 0;
    if (metres == shownMetres_ && points == shownPoints_ && ahead == shownAhead_) return;
    shownMetres_ = metres, shownPoints_ = points, shownAhead_ = ahead;
    const int lang = Modules::indexLanguage;
    SetLabel(textGapState,
             ahead ? AllLanguages::ghostAhead[lang] : AllLanguages::ghostBehind[lang]);
    SetLabel(textGapMetres, ghost::SignedMetres(gapMetres_));
    SetLabel(textGapScore, ghost::SignedScore(gapScore_));
    for (const Ref<Text>& label : {textGapState, textGapMetres})
        if (Text* t = label.get()) t->color = ahead ? colorAhead : colorBehind;
    // Points have a sign of their own: a player 20 metres behind may lead by 300 points, and then
    // only this label takes colorAhead.
    if (Text* t = textGapScore.get()) t->color = gapScore_ >= 0 ? colorAhead : colorBehind;
}

// Runs every step, since the fallen ghost stays put on the street while the player's distance
// grows: ahead shrinks, and marker and label drift back past the player.
void GhostRace::ShowCrash(float playerDistance) {
    // The ghost's run ended crashed and its time is up: it lies where it fell.
    const bool fallen = ghost_.crashed() && time_ >= ghost_.duration();
    if (!fallen) return;
    const GhostFrame& last = ghost_.frames.back();
    const float ahead = last.distance - playerDistance;
    const Vector3 place{last.x, last.y, ahead};
    if (GameObject* marker = crashMarker.get()) {
        marker->transform().SetPosition(place);
        marker->SetActive(ahead > -4.0f);
    }
    if (Text* crash = labelCrash.get()) {
        const std::string text =
            ghost::FillName(AllLanguages::ghostCrashedHere[Modules::indexLanguage], GhostName());
        if (crash->text != text) LabelFonts::SetFontB(crash, text);
        Follow(crash, place + Vector3{0, 3.6f, 0}, ahead > -1.0f && ahead < 120.0f);
    }
}

// Puts a screen label over a point of the street, bent as the street is drawn.
void GhostRace::Follow(Text* label, const Vector3& world, bool show) {
    if (!label) return;
    GameObject* shown = label->gameObject();
    // Leaving the camera null when the label is not wanted also leaves the canvas null, so one
    // branch hides it for all three reasons.
    Camera* camera = show ? Camera::main() : nullptr;
    const Canvas* canvas = camera ? shown->GetComponentInParent<Canvas>() : nullptr;
    if (!canvas) {
        if (shown->activeSelf()) shown->SetActive(false);
        return;
    }
    const CameraView view = camera->View();
    const Matrix4x4 toCamera = view.WorldToCamera();
    Vector3 c = toCamera.MultiplyPoint(world);
    // A point behind the camera or almost at it has no usable place on screen, as projecting
    // divides by depth.
    if (c.z <= 0.5f) {
        if (shown->activeSelf()) shown->SetActive(false);
        return;
    }
    // The bend works on camera space but WorldToScreenPoint wants a world point, so the bent point
    // is taken back through the inverse.
    if (camera->bend) c = RenderSettings::curve().Bend(c);
    const Vector3 screen = camera->WorldToScreenPoint(toCamera.Inverse().MultiplyPoint(c));
    const float scale = canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
    auto* rect = label->gameObject()->GetComponent<RectTransform>();
    // Pixels from the screen's middle, divided into canvas units: on a screen 1080 wide at scale
    // 1.5, a point at x = 810 lands at (810 - 540) / 1.5 = 180.
    if (rect)
        rect->anchoredPosition = {(screen.x - Screen::width() * 0.5f) / scale,
                                  (screen.y - Screen::height() * 0.5f) / scale};
    if (!shown->activeSelf()) shown->SetActive(true);
}

void GhostRace::Finish() {
    racing_ = false;
    result_.playerDistance = Modules::distancePlayer;
    result_.playerScore = static_cast<int>(Modules::scorePlayer);
    result_.ghostDistance = ghost_.finalDistance;
    result_.ghostScore = ghost_.finalScore;
    // Distance alone decides, and it must be greater: equal distances count as a loss, with a
    // margin of 0. The scores are only shown.
    result_.playerWon = result_.playerDistance > result_.ghostDistance;
    ++(result_.playerWon ? GhostTally::wins : GhostTally::losses);
    if (GhostHero* body = body_.get()) world().Destroy(body->gameObject());
    body_ = nullptr;
    Show(panelGhost, false);
    Show(crashMarker, false);
    if (Text* t = labelGhostName.get()) t->gameObject()->SetActive(false);
    if (Text* t = labelCrash.get()) t->gameObject()->SetActive(false);

    const int lang = Modules::indexLanguage;
    if (Text* title = resultTitle.get()) {
        LabelFonts::SetFontA(title, result_.playerWon ? AllLanguages::playYouWin[lang]
                                                      : AllLanguages::playYouLose[lang]);
        title->color = result_.playerWon ? colorAhead : colorBehind;
    }
    const std::string& line =
        result_.playerWon ? AllLanguages::ghostWinLine[lang] : AllLanguages::ghostLoseLine[lang];
    LabelFonts::SetFontB(resultLine.get(),
                         ghost::FillMetres(ghost::FillName(line, GhostName()), result_.margin()));
    LabelFonts::SetFontA(
        resultPlayer.get(),
        ghost::ResultRow(Modules::namePlayOnline, result_.playerDistance, result_.playerScore));
    LabelFonts::SetFontA(resultGhost.get(),
                         ghost::ResultRow(GhostName(), result_.ghostDistance, result_.ghostScore));
    LabelFonts::SetFontA(resultOkay.get(), AllLanguages::playBonusButton[lang]);
    dialog::Open(resultBox.get());
    resultShown_ = true;
}

// Only closes the box. result_ and resultShown_ keep their values until another race begins or
// finishes.
void GhostRace::ButtonOkayClick() {
    page::ButtonSound();
    page::CloseDialog(resultBox.get());
}

}  // namespace qv
