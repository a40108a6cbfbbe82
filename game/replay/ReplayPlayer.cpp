/*
 * Replays a recorded run inside a live world and judges whether it ends with the claimed frames,
 * score, coins and distance. BeforeFrame() is a small state machine: it waits for the menu, starts
 * the run, then feeds each frame's inputs and collects checks until the run ends or overruns. The
 * run's own state sits in RunReplay's statics, so one player drives at a time. Finish() compares
 * what was gathered with the replay.
 */
#include "game/replay/ReplayPlayer.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Input.h"
#include "game/replay/RunReplay.h"
#include "game/replay/RunStartState.h"
#include "game/state/Modules.h"
#include "game/ui/PageMainGame.h"

namespace qv {

namespace {

// Frames a run may go on past its claimed end before it counts as not ending.
constexpr uint32_t kOverrunFrames = 600;

}  // namespace

ReplayPlayer::ReplayPlayer(World& world, protocol::Replay replay)
    : world_(world), replay_(std::move(replay)) {}

ReplayPlayer::~ReplayPlayer() {
    // RunReplay keeps a bare pointer to replay_, which must not outlive this object.
    RunReplay::PlayBack(nullptr);
}

uint32_t ReplayPlayer::runFrame() const {
    return phase_ == Phase::Playing || phase_ == Phase::Done ? RunReplay::runFrame() : 0;
}

// Needs the page to exist, as BeforeFrame() has checked. The saved values and the playback pointer
// must be in place before ResetGame(), which prepares the run: set later, it would take another
// seed.
void ReplayPlayer::StartRun() {
    PageMainGame* page = PageMainGame::Find();
    if (Input* input = world_.GetSystem<Input>())
        input->SetScreenSize(replay_.screenWidth, replay_.screenHeight);
    ApplyRunStart(replay_.start);
    Modules::startViewOnline = false;
    Modules::autoTapPlay = false;
    RunReplay::PlayBack(&replay_);
    page->ResetGame();  // the track, hero and chaser as the starting state has them
    page->ClickPlayGame(false);
    phase_ = Phase::Starting;
}

// Relies on inputs sorted by frame, since nextInput_ only moves forward. With inputs at frames 3,
// 3 and 7, a call for frame 3 queues the first two and leaves nextInput_ at 2.
void ReplayPlayer::QueueInputs(uint32_t frame) {
    Input* input = world_.GetSystem<Input>();
    const auto& inputs = replay_.inputs;
    for (; nextInput_ < inputs.size() && inputs[nextInput_].frame <= frame; ++nextInput_) {
        const protocol::ReplayInput& in = inputs[nextInput_];
        if (!input || in.frame < frame) continue;  // frames before play began are lost
        using K = protocol::ReplayInput::Kind;
        switch (in.kind) {
            case K::PointerDown:
            case K::PointerMove:
            case K::PointerUp:
                // Kind's pointer values must equal PointerEvent::Type's numbers; the recorder
                // casts the other way.
                input->QueuePointer(static_cast<PointerEvent::Type>(static_cast<int>(in.kind)),
                                    {in.x, in.y}, in.code);
                break;
            case K::KeyDown:
                input->QueueKey(static_cast<Key>(in.code), true);
                break;
            case K::KeyUp:
                input->QueueKey(static_cast<Key>(in.code), false);
                break;
            case K::Text:
                input->QueueText(in.text);
                break;
        }
    }
}

void ReplayPlayer::BeforeFrame() {
    switch (phase_) {
        case Phase::WaitingForMenu: {
            PageMainGame* page = PageMainGame::Find();
            // The page's Start has run once its hero is there; a world that played a run
            // before may stand on a result page, which the page's reset leaves.
            if (page && Modules::mainCharacter.get() && !RunReplay::running())
                StartRun();
            else if (++waitedFrames_ > kStartFrameLimit)
                Finish("the game never reached its menu");
            return;
        }
        case Phase::Starting:
            if (RunReplay::running()) {
                phase_ = Phase::Playing;
                break;
            }
            // waitedFrames_ goes on from the menu wait, so both phases share the one limit of 3600
            // frames.
            if (++waitedFrames_ > kStartFrameLimit) Finish("the run never started");
            return;
        case Phase::Playing:
            break;
        case Phase::Done:
            return;
    }
    if (!RunReplay::running()) {
        Finish({});
        return;
    }
    // The coming step is one frame past runFrame(). Folding before checking follows the recorder's
    // order; swapped, a check would carry the trail of the frame before and differ.
    const uint32_t next = RunReplay::runFrame() + 1;
    RunReplay::FoldTrail();
    if (next % protocol::kReplayCheckFrames == 0) checks_.push_back(RunReplay::Check());
    // A claim of 1000 frames is given up when next reaches 1601.
    if (next > replay_.frames + kOverrunFrames) {
        Finish("the run goes on past its claimed end");
        return;
    }
    QueueInputs(next);
}

void ReplayPlayer::Finish(std::string verdict) {
    phase_ = Phase::Done;
    ReplayOutcome& o = outcome_;
    const auto& last = RunReplay::lastRun();
    const bool ended = verdict.empty() && last;
    o.ended = ended;
    o.frames = ended ? last->frames : RunReplay::runFrame();
    if (ended) {
        o.score = last->score;
        o.coins = last->coins;
        o.distance = last->distance;
    } else {
        o.score = Mathf::RoundToInt(Modules::scorePlayer);
        o.coins = Modules::coinPlayer;
        o.distance = std::lround(Modules::distancePlayer);
    }
    // Check i belongs to frame (i + 1) * kReplayCheckFrames, so a mismatch at i = 2 is reported
    // three intervals in. Only checks both sides have are compared.
    for (size_t i = 0; i < checks_.size() && i < replay_.checks.size(); ++i)
        if (checks_[i] != replay_.checks[i]) {
            o.firstDifferingFrame = static_cast<int64_t>((i + 1) * protocol::kReplayCheckFrames);
            break;
        }
    // With the shared checks equal, a wrong claim or early stop is placed at the shorter run's
    // end: 900 frames against a claimed 1000 gives 900.
    if (o.firstDifferingFrame < 0 &&
        (!ended || o.frames != replay_.frames || o.score != replay_.score ||
         o.coins != replay_.coins || o.distance != replay_.distance))
        o.firstDifferingFrame = std::min(o.frames, replay_.frames);
    if (!verdict.empty())
        o.verdict = std::move(verdict);
    else if (o.frames != replay_.frames)
        o.verdict = "the run ends on another frame";
    else if (o.score != replay_.score)
        o.verdict = "the score differs";
    else if (o.coins != replay_.coins)
        o.verdict = "the coins differ";
    else if (o.distance != replay_.distance)
        o.verdict = "the distance differs";
    else if (o.firstDifferingFrame >= 0)
        o.verdict = "the run differs on the way";
    else
        o.verdict = "verified";
    RunReplay::PlayBack(nullptr);
}

}  // namespace qv
