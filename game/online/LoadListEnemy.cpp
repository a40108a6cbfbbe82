/*
 * Refills the three enemy lists in Modules by one of two routes, chosen by Modules::countryEnemy.
 * The country route posts the score, polls statusPost once a second, then requests the country
 * list and filters it. The other route polls the social controller for login and for a finished
 * post before asking for scores. CallStart first stops the previous run's work and empties the
 * lists.
 */
#include "game/online/LoadListEnemy.h"

#include <charconv>

#include "game/online/ScoreClient.h"
#include "game/online/ServiceLinks.h"
#include "game/state/Modules.h"

namespace qv {

// These strings must match the names passed to Invoke in the methods below.
void LoadListEnemy::RegisterMethods(MethodRegistry<LoadListEnemy>& r) {
    r.Add("CallStart", &LoadListEnemy::CallStart)
        .Add("PostScoreFBNew", &LoadListEnemy::PostScoreFBNew)
        .Add("GetScoreFBNew", &LoadListEnemy::GetScoreFBNew)
        .Add("PostScoreWorld", &LoadListEnemy::PostScoreWorld);
}

void LoadListEnemy::StopEarlierRun() {
    // A chain still waiting from the last run would append its list to this run's.
    CancelInvoke();
    // Only the country route sets running_, so the sequence handles are used only after that route
    // has stored one.
    if (!running_) return;
    StopSequence(post_);
    StopSequence(list_);
    running_ = false;
}

void LoadListEnemy::CallStart() {
    StopEarlierRun();
    // Must be false before the post starts, because PostScoreWorld takes true as the signal that
    // the list may be requested.
    statusPost = false;
    Modules::fbNameEnemy = {};
    Modules::fbHighScore = {};
    Modules::fbAvatarEnemy = {};
    if (Modules::countryEnemy == 1) {
        running_ = true;
        post_ = StartSequence(PostScore());
        Invoke("PostScoreWorld", 0);
        return;
    }
    if (!fbController) fbController = Modules::facebookController;
    services::ClearBoardFlags(fbController);
    Invoke("PostScoreFBNew", 0);
    Invoke("GetScoreFBNew", 0);
}

Sequence LoadListEnemy::PostScore() {
    return ScoreClient::PostScore(&statusPost);
}

void LoadListEnemy::PostScoreWorld() {
    if (!statusPost) {
        Invoke("PostScoreWorld", 1);
        return;
    }
    list_ = StartSequence(GetScoreCountry());
}

Sequence LoadListEnemy::GetScoreCountry() {
    std::string answer;
    co_await ScoreClient::Request(Modules::linkGetCountry, ScoreClient::CountryListForm(),
                                  Modules::requestTime, Modules::maxTime, &answer);
    AddTargets(answer);
}

void LoadListEnemy::AddTargets(const std::string& answer) {
    for (const protocol::RankedRow& row : ScoreClient::ReadList(answer)) {
        // Fields 0, 1 and 2 are read below as name, avatar and score; a shorter row would be
        // indexed past its end.
        if (row.fields.size() < 3) continue;
        const std::string& text = row.fields[2];
        long long score = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), score);
        // A row without a readable score cannot be a target.
        if (error != std::errc() || end != text.data() + text.size()) continue;
        // A tie stays a target: with a best of 500, rows of 500 and 501 are kept and 499 is
        // dropped.
        if (Modules::totalScore > static_cast<float>(score)) continue;
        // The three lists grow together, so one index names the same player in each.
        Modules::fbNameEnemy.push_back(row.fields[0]);
        Modules::fbHighScore.push_back(static_cast<float>(score));
        Modules::fbAvatarEnemy.push_back(row.fields[1]);
    }
}

void LoadListEnemy::PostScoreFBNew() {
    if (!services::IsLoggedIn(fbController)) {
        Invoke("PostScoreFBNew", 1);
        return;
    }
    services::GetScores(fbController, true, true);
}

void LoadListEnemy::GetScoreFBNew() {
    if (!services::IsPostDone(fbController)) {
        Invoke("GetScoreFBNew", 1);
        return;
    }
    services::GetScores(fbController, true, false);
}

}  // namespace qv
