/*
 * Records runs and supplies the frame counter, seed and state hash that recording and playback
 * both lean on. One static State holds it all, so there is one run at a time. PrepareRun() seeds
 * the generator, RunStarted() notes the starting state and taps the input layer, the tap stores
 * events and checks by frame, and RunEnded() adds the claims and keeps the result. Playback goes
 * through the same calls, but sets no tap and writes no replay.
 */
#include "game/replay/RunReplay.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"
#include "engine/ui/Input.h"
#include "game/replay/RunStartState.h"
#include "game/replay/RunTrace.h"
#include "game/state/Modules.h"

namespace qv {

namespace {

constexpr size_t kLastRunsKept = 10;
// The run's seed lays out the track before the menu; play itself starts from this mix of it.
constexpr uint64_t kPlaySeedMix = 0x9E3779B97F4A7C15ull;

using protocol::Replay;
using protocol::ReplayInput;

class RunInputRecorder final : public InputTap {
public:
    void OnFrameInput(const std::vector<PointerEvent>& pointer,
                      const std::vector<std::pair<Key, bool>>& keys,
                      const std::string& text) override;
};

struct State {
    std::string gameVersion = "dev";
    uint64_t contentHash = 0;
    bool keepFiles = false;
    bool running = false;
    long startFrame = 0;
    World* world = nullptr;
    Input* tappedInput = nullptr;
    // Not owned; whoever calls PlayBack() keeps the replay alive until it passes null.
    const Replay* playBack = nullptr;
    // Set by PrepareRun() and used up by RunStarted(), so a prepared seed serves one run.
    bool prepared = false;
    uint64_t trail = 0;
    uint64_t preparedSeed = 0;
    std::optional<uint64_t> pinnedSeed;
    Replay current;
    std::optional<Replay> last;
    bool bestUnposted = false;
    std::string bestBytes;
    RunInputRecorder recorder;
    RunTrace trace;  // QV_RUN_TRACE=FILE: the trace of every recorded run, for finding drift
};

State& S() {
    static State state;
    return state;
}

// The run's world is the current one while it runs; one a test has since destroyed is not.
bool InRunWorld() {
    State& s = S();
    return s.world && s.world == World::Current();
}

// A run started at world frame 500 is on its frame 12 at world frame 512. Gives 0 when the run's
// world isn't the current one.
uint32_t FrameNow() {
    State& s = S();
    return InRunWorld() ? static_cast<uint32_t>(s.world->time().frameCount - s.startFrame) : 0;
}

void RunInputRecorder::OnFrameInput(const std::vector<PointerEvent>& pointer,
                                    const std::vector<std::pair<Key, bool>>& keys,
                                    const std::string& text) {
    State& s = S();
    if (!s.running || s.playBack) return;
    const uint32_t frame = FrameNow();
    if (s.trace.open()) s.trace.Frame(frame);
    RunReplay::FoldTrail();
    // Frame 0 would pass the modulo test too, but check i must stand for frame (i + 1) *
    // kReplayCheckFrames, the numbering ReplayPlayer compares by.
    if (frame > 0 && frame % protocol::kReplayCheckFrames == 0)
        s.current.checks.push_back(RunReplay::Check());
    std::vector<ReplayInput>& out = s.current.inputs;
    // Keys, pointers and text arrive in separate lists, so order is kept within each kind but not
    // between them.
    for (const auto& [key, down] : keys) {
        ReplayInput in;
        in.frame = frame;
        in.kind = down ? ReplayInput::Kind::KeyDown : ReplayInput::Kind::KeyUp;
        in.code = static_cast<uint8_t>(key);
        out.push_back(in);
    }
    for (const PointerEvent& e : pointer) {
        ReplayInput in;
        in.frame = frame;
        in.kind = static_cast<ReplayInput::Kind>(static_cast<int>(e.type));
        in.code = static_cast<uint8_t>(e.pointerId);
        in.x = e.position.x;
        in.y = e.position.y;
        out.push_back(in);
    }
    if (!text.empty()) {
        ReplayInput in;
        in.frame = frame;
        in.kind = ReplayInput::Kind::Text;
        in.text = text.substr(0, 256);
        out.push_back(in);
    }
}

// Must run while s.world still names the run's world, as the tap is taken off only there.
void Untap() {
    State& s = S();
    // The input system may have gone with its world.
    if (s.tappedInput && InRunWorld() && s.world->GetSystem<Input>() == s.tappedInput)
        s.tappedInput->SetTap(nullptr);
    s.tappedInput = nullptr;
}

std::string ReplayDir() {
    return Application::dataDir() + "/replays";
}

// Keeps the newest ten "run-NNNNNN.qvr" files.
void KeepLastRun(const std::string& bytes) {
    namespace fs = std::filesystem;
    // Failing to make or open the directory lands in ec instead of throwing, and the listing is
    // then empty.
    std::error_code ec;
    fs::create_directories(ReplayDir(), ec);
    std::vector<std::string> runs;
    for (const auto& entry : fs::directory_iterator(ReplayDir(), ec)) {
        const std::string name = entry.path().filename().string();
        // Four characters for "run-", six digits and four for ".qvr" make 14; best.qvr is passed
        // over and so never pruned here.
        if (name.size() == 14 && name.starts_with("run-") && name.ends_with(".qvr"))
            runs.push_back(name);
    }
    // Zero-padded numbers sort as text in numeric order, so after run-000041.qvr the next is 42.
    std::sort(runs.begin(), runs.end());
    const long next = runs.empty() ? 1 : std::atol(runs.back().c_str() + 4) + 1;
    char name[32];
    std::snprintf(name, sizeof name, "run-%06ld.qvr", next % 1000000);
    std::string error;
    if (AtomicFile::Write(ReplayDir() + "/" + name, bytes, true, error) !=
        AtomicFile::WriteResult::ok)
        std::fprintf(stderr, "quorvane: replay not kept: %s\n", error.c_str());
    runs.push_back(name);
    while (runs.size() > kLastRunsKept) {
        fs::remove(ReplayDir() + "/" + runs.front(), ec);
        runs.erase(runs.begin());
    }
}

}  // namespace

void RunReplay::SetBuild(std::string gameVersion, uint64_t contentHash) {
    S().gameVersion = std::move(gameVersion);
    S().contentHash = contentHash;
}

const std::string& RunReplay::gameVersion() {
    return S().gameVersion;
}
uint64_t RunReplay::contentHash() {
    return S().contentHash;
}

// Playback wins over a pinned seed, and a pinned seed over a drawn one; without a current world
// nothing is prepared.
void RunReplay::PrepareRun() {
    State& s = S();
    World* world = World::Current();
    if (!world) return;
    // Drawn from the session's generator, so a seeded session still repeats itself.
    s.preparedSeed = s.playBack     ? s.playBack->seed
                     : s.pinnedSeed ? *s.pinnedSeed
                                    : (static_cast<uint64_t>(world->rng().Next()) << 32) |
                                          world->rng().Next();
    s.prepared = true;
    world->rng().Seed(s.preparedSeed);
}

void RunReplay::PinSeed(std::optional<uint64_t> seed) {
    S().pinnedSeed = seed;
}

void RunReplay::RunStarted() {
    State& s = S();
    World* world = World::Current();
    if (!world) return;
    if (!s.prepared) PrepareRun();
    s.prepared = false;
    Untap();
    s.world = world;
    s.running = true;
    s.startFrame = world->time().frameCount;
    s.current = Replay{};
    s.current.gameVersion = s.gameVersion;
    s.current.contentHash = s.contentHash;
    s.current.seed = s.preparedSeed;
    s.current.start = CaptureRunStart();
    // Opened at the first recorded run and left open, so later runs add to the same file.
    if (const char* path = std::getenv("QV_RUN_TRACE"); path && !s.trace.open() && !s.playBack)
        s.trace.Open(path);
    if (Input* input = world->GetSystem<Input>()) {
        // Pointer positions only mean the same on the same screen size, which the player sets
        // before the run.
        s.current.screenWidth = static_cast<uint16_t>(input->screenWidth());
        s.current.screenHeight = static_cast<uint16_t>(input->screenHeight());
        if (!s.playBack) {
            input->SetTap(&s.recorder);
            s.tappedInput = input;
        }
    }
    // From here on the run owns the generator (whatever the menu drew meanwhile) and the
    // fixed-step phase.
    world->rng().Seed(s.preparedSeed ^ kPlaySeedMix);
    // With leftover time from the menu, fixed steps could fall in other frames on playback than
    // when recorded.
    world->time().fixedAccumulator = 0;
    world->time().fixedStepCount = 0;
    // Each run's trail starts at the same value; otherwise equal runs would hash apart.
    s.trail = 14695981039346656037ull;
}

void RunReplay::RunEnded() {
    State& s = S();
    if (!s.running) return;
    if (!InRunWorld()) {
        // The run's world is gone, so the run is dropped with no claims, file or change to
        // lastRun().
        s.running = false;
        s.tappedInput = nullptr;
        return;
    }
    s.running = false;
    Untap();
    Replay& r = s.current;
    // FrameNow() ignores the running flag; runFrame() would give 0 here.
    r.frames = FrameNow();
    r.score = Mathf::RoundToInt(Modules::scorePlayer);
    r.coins = Modules::coinPlayer;
    r.distance = std::lround(Modules::distancePlayer);
    // The best is judged the way the run's end judges it, before it takes the new score.
    const bool newBest = Modules::scorePlayer > Modules::totalScore;
    // A check taken on the last frame's start would claim a frame the run never saw.
    r.checks.resize(std::min<size_t>(r.checks.size(), r.frames / protocol::kReplayCheckFrames));
    // Set for playback too, because ReplayPlayer::Finish() reads its result from lastRun().
    s.last = r;
    if (s.playBack) return;
    const std::string bytes = protocol::WriteReplay(r);
    if (newBest) {
        s.bestBytes = bytes;
        s.bestUnposted = true;
    }
    if (!s.keepFiles) return;
    KeepLastRun(bytes);
    std::string error;
    if (newBest &&
        AtomicFile::Write(BestReplayPath(), bytes, true, error) != AtomicFile::WriteResult::ok)
        std::fprintf(stderr, "quorvane: best replay not kept: %s\n", error.c_str());
}

// A call too many or too few in a frame changes the checks that follow, so recorder and player
// each fold once. Without a hero only the generator's digest goes in.
void RunReplay::FoldTrail() {
    State& s = S();
    if (!InRunWorld()) return;
    uint64_t h = s.trail;
    auto fold = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    if (GameObject* hero = Modules::mainCharacter.get()) {
        const Vector3 p = hero->transform().position();
        // The floats' exact bits are folded, not rounded values, so the smallest drift in position
        // shows.
        for (float f : {p.x, p.y, p.z}) fold(std::bit_cast<uint32_t>(f));
    }
    fold(s.world->rng().Digest());
    s.trail = h;
}

// Call after FoldTrail(), or the trail lags a frame behind the score and coins.
protocol::ReplayCheck RunReplay::Check() {
    return {Mathf::RoundToInt(Modules::scorePlayer), Modules::coinPlayer, S().trail};
}

bool RunReplay::running() {
    return S().running && InRunWorld();
}
uint32_t RunReplay::runFrame() {
    return S().running ? FrameNow() : 0;
}

// Set it before PrepareRun(): a seed already prepared isn't chosen again when the run starts.
void RunReplay::PlayBack(const protocol::Replay* replay) {
    S().playBack = replay;
}

const std::optional<protocol::Replay>& RunReplay::lastRun() {
    return S().last;
}

void RunReplay::SetKeepFiles(bool keep) {
    S().keepFiles = keep;
}

std::string RunReplay::BestReplayPath() {
    return ReplayDir() + "/best.qvr";
}

// Leaves the mark in place, so the best can be asked for again until MarkBestPosted(); on false,
// bytes is untouched.
bool RunReplay::TakeUnpostedBest(std::string& bytes) {
    State& s = S();
    if (!s.bestUnposted) return false;
    bytes = s.bestBytes;
    return true;
}

void RunReplay::MarkBestPosted() {
    S().bestUnposted = false;
}

// Untap() comes first because it needs s.world. The build stamp, keepFiles and an open trace
// survive.
void RunReplay::Reset() {
    Untap();
    State& s = S();
    s.running = false;
    s.playBack = nullptr;
    s.pinnedSeed.reset();
    s.prepared = false;
    s.current = Replay{};
    s.last.reset();
    s.bestUnposted = false;
    s.bestBytes.clear();
    s.world = nullptr;
}

}  // namespace qv
