/*
 * Turns changes of the game's status between two frames into counts, and sums coins and running
 * time over a run. LateUpdate spots the changes and keeps the current run's figures, EndRun adds
 * them to the totals when the run closes, and SummaryFields prints the totals. A run still going
 * is in runs but not yet in the coin, time or mean figures.
 */
#include "game/bot/RunCounter.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/Modules.h"
#include "game/track/TerrainController.h"

namespace qv {

namespace {

bool Running(StatusGame s) {
    return s == StatusGame::play || s == StatusGame::bonusEffect || s == StatusGame::flyScene;
}

}  // namespace

void RunCounter::LateUpdate() {
    const StatusGame now = Modules::statusGame;
    if (now != last_) {
        // A run ends when the game goes back to the menu or straight into the next start.
        if (inRun_ && (now == StatusGame::menu || now == StatusGame::start)) EndRun();
        if (now == StatusGame::start) {
            ++runs;
            inRun_ = true;
            thisRun_ = 0;
        }
        if (now == StatusGame::over) ++crashes;
        // last_ still holds the previous frame's status here, so only a step straight from over to
        // play counts as a continue.
        if (last_ == StatusGame::over && now == StatusGame::play) ++reborns;
        last_ = now;
    }
    if (Modules::useBonus && now == StatusGame::play) onBonusRoad_ = true;
    if (onBonusRoad_ && !Modules::useBonus) {
        onBonusRoad_ = false;
        ++bonusRoads;
    }
    if (inRun_) {
        // EndRun comes earlier in the frame than this line, so it banks the coins read the frame
        // before, not what the status change left in coinPlayer.
        lastCoins_ = Modules::coinPlayer;
        if (Running(now)) thisRun_ += Time::deltaTime();
        if (now == StatusGame::play) NoteScene();
    }
}

void RunCounter::NoteScene() {
    Camera* main = Camera::main();
    const auto* track = main ? main->GetComponent<TerrainController>() : nullptr;
    if (!track) return;
    const auto& normal = track->listIndexScenesNormal;
    if (std::find(normal.begin(), normal.end(), track->indexScenesNow) != normal.end())
        scenesSeen.insert(track->indexScenesNow);
}

void RunCounter::EndRun() {
    inRun_ = false;
    ++runsEnded;
    coinsCollected += lastCoins_;
    runSeconds += thisRun_;
    if (thisRun_ < 5.0) ++runsUnder5s;
    lastCoins_ = 0;
}

std::string RunCounter::SummaryFields() const {
    char buf[320];
    // With no run ended yet the mean is printed as 0.0 instead of dividing by zero; two runs of 30
    // and 50 s give 40.0.
    std::snprintf(buf, sizeof buf,
                  "\"runs\":%d,\"best_score\":%.0f,\"total_coin\":%d,\"coins_collected\":%ld,"
                  "\"crashes\":%d,\"reborns\":%d,\"bonus_roads\":%d,\"mean_run_seconds\":%.1f,"
                  "\"runs_under_5s\":%d,\"scenes_seen\":%zu",
                  runs, static_cast<double>(Modules::totalScore), Modules::totalCoin,
                  coinsCollected, crashes, reborns, bonusRoads,
                  runsEnded ? runSeconds / runsEnded : 0.0, runsUnder5s, scenesSeen.size());
    return buf;
}

}  // namespace qv
