#include "game/bot/RunCounter.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "game/state/Modules.h"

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
        if (last_ == StatusGame::over && now == StatusGame::play) ++reborns;
        last_ = now;
    }
    if (Modules::useBonus && now == StatusGame::play) onBonusRoad_ = true;
    if (onBonusRoad_ && !Modules::useBonus) {
        onBonusRoad_ = false;
        ++bonusRoads;
    }
    if (inRun_) {
        lastCoins_ = Modules::coinPlayer;
        if (Running(now)) thisRun_ += Time::deltaTime();
    }
}

void RunCounter::EndRun() {
    inRun_ = false;
    ++runsEnded;
    coinsCollected += lastCoins_;
    runSeconds += thisRun_;
    lastCoins_ = 0;
}

std::string RunCounter::SummaryFields() const {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "\"runs\":%d,\"best_score\":%.0f,\"total_coin\":%d,\"coins_collected\":%ld,"
                  "\"crashes\":%d,\"reborns\":%d,\"bonus_roads\":%d,\"mean_run_seconds\":%.1f",
                  runs, static_cast<double>(Modules::totalScore), Modules::totalCoin,
                  coinsCollected, crashes, reborns, bonusRoads,
                  runsEnded ? runSeconds / runsEnded : 0.0);
    return buf;
}

}  // namespace qv
