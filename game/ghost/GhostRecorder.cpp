/*
 * Records the player's run as a ghost track and saves it when it beats the best one kept.
 * LateUpdate follows the run watch: Begin clears the track, Sample adds one frame for each moving
 * frame of the run, and Finish fills in the totals from the last of them. Seed and street come
 * from the run's replay. The best score is read from disk once and then remembered.
 */
#include "game/ghost/GhostRecorder.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "game/hero/HeroController.h"
#include "game/replay/RunReplay.h"
#include "game/state/Modules.h"
#include "game/track/TerrainController.h"
#include "game/ui/PageMainGame.h"

namespace qv {

// Works both ways: Finish filters what a ghost stores and GhostRace::Arm what it applies, so a key
// missing here is neither written nor restored.
bool IsStreetKey(const std::string& key) {
    static const char* const kKeys[] = {"SaveIndexTypeTerrain", "SaveIndexRunTerrain",
                                        "SavePointRunTerrain", "SavePointHeroTerrain",
                                        "SaveCodeRunTerrain"};
    for (const char* k : kKeys)
        if (key == k) return true;
    return false;
}

// Null without a main character or when it has no HeroController; callers check before use.
HeroController* MainHero() {
    GameObject* hero = Modules::mainCharacter.get();
    return hero ? hero->GetComponent<HeroController>() : nullptr;
}

std::string GhostRecorder::DefaultBestPath() {
    return Application::dataDir() + "/ghosts/best.qvghost";
}

void GhostRecorder::OnDisable() {
    if (watch_.Step() == RunWatch::Change::finished) Finish();
}

void GhostRecorder::LateUpdate() {
    switch (watch_.Step()) {
        case RunWatch::Change::started:
            Begin();
            break;
        case RunWatch::Change::finished:
            Finish();
            // No sample on the ending frame: Finish has already taken its totals from the last
            // recorded one.
            return;
        case RunWatch::Change::none:
            break;
    }
    if (watch_.inRun() && RunWatch::Moving(Modules::statusGame)) Sample(Time::deltaTime());
}

// Does nothing outside a run; otherwise it ends in the same Finish as the other two ways.
void GhostRecorder::FinishRun() {
    if (!watch_.inRun()) return;
    watch_ = RunWatch{};
    Finish();
}

void GhostRecorder::Begin() {
    track_ = GhostTrack{};
    track_.scene = Modules::indexTypeTerrain;
    track_.name = Modules::namePlayOnline;
    track_.character = Modules::codeHeroUse;
    time_ = 0;
    keptBest_ = false;
    guided_ = Modules::gameGuide == "YES";
}

void GhostRecorder::Sample(float dt) {
    // A frame without time would repeat the last one. Once the track is full, time_ stops as well,
    // and the totals come from the last frame kept.
    if (dt <= 0 || track_.frames.size() >= GhostTrack::kMaxFrames) return;
    time_ += dt;
    GhostFrame f;
    f.time = time_;
    if (const HeroController* hero = MainHero()) {
        const Vector3 p = hero->transform().position();
        f.x = p.x, f.y = p.y;
        if (const Animation* player = hero->aniHero.get())
            if (const AnimationState* playing = player->strongestPlaying()) {
                // Frames hold an index into the track's clip table instead of the name, which
                // GhostRace looks up again when it places the ghost.
                f.clip = track_.ClipIndex(playing->name);
                f.clipTime = static_cast<float>(playing->time);
            }
    }
    f.distance = Modules::distancePlayer;
    f.score = Modules::scorePlayer;
    f.coins = Modules::coinPlayer;
    f.over = Modules::statusGame == StatusGame::over;
    track_.frames.push_back(f);
}

int GhostRecorder::BestScoreKept() {
    if (bestScore_ >= 0) return bestScore_;
    GhostTrack kept;
    std::string error;
    const std::string path = bestPath.empty() ? DefaultBestPath() : bestPath;
    // An unreadable or absent file counts as 0, so the first run scoring at least 1 is kept. The
    // answer is remembered, so bestPath has to be set before the first read.
    bestScore_ = LoadGhostTrack(path, kept, error) ? kept.finalScore : 0;
    return bestScore_;
}

void GhostRecorder::Finish() {
    if (track_.frames.empty()) return;
    const GhostFrame& last = track_.frames.back();
    // Rounded down to whole points: 1250.9 becomes 1250, which does not beat a kept 1250, as a tie
    // leaves the old ghost in place.
    track_.finalScore = static_cast<int32_t>(std::lround(std::floor(last.score)));
    track_.finalCoins = last.coins;
    track_.finalDistance = last.distance;
    // The run's seed and the street it started on, as its replay has them.
    if (const std::optional<protocol::Replay>& run = RunReplay::lastRun()) {
        track_.seed = run->seed;
        track_.street.clear();
        for (const auto& entry : run->start)
            if (IsStreetKey(entry.first)) track_.street.push_back(entry);
    }
    // The totals above are filled in even for a run that is not kept, so track() still describes
    // it fully.
    if (guided_ || track_.finalScore <= BestScoreKept()) return;
    const std::string path = bestPath.empty() ? DefaultBestPath() : bestPath;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string error;
    if (!SaveGhostTrack(path, track_, error)) {
        std::fprintf(stderr, "quorvane: best run's ghost not kept: %s\n", error.c_str());
        return;
    }
    // Raised only after the file is written; after a failed save, later runs are still measured
    // against the ghost on disk.
    bestScore_ = track_.finalScore;
    keptBest_ = true;
}

}  // namespace qv
