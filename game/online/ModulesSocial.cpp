// The sharing operations of Modules.
#include <algorithm>
#include <cstdio>

#include "engine/platform/SocialNetwork.h"
#include "game/localization/AllLanguages.h"
#include "game/state/Modules.h"

namespace qv {

namespace {

// The general float format with 7 significant digits: whole scores below 10000000 print
// as plain digits.
std::string BestScoreText() {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(Modules::totalScore));
    return text;
}

}  // namespace

void Modules::ClickShareFB() {
    SocialNetwork* sdk = SocialNetwork::Current();
    if (!sdk) return;
    const int lang = indexLanguage;
    // The detail text ends its own sentence; a second full stop would read "game..".
    std::string detail = AllLanguages::menuInforDetail[lang];
    if (detail.ends_with(".")) detail.pop_back();
    const std::string description = detail + ". " + AllLanguages::menuInforStart[lang] + " " +
                                    BestScoreText() + " " + AllLanguages::menuInforEnd[lang];
    sdk->ShareLink(linkChange + linkStoreGame, "Velmora Trail", description, linkIconGame,
                   [](const SocialShareResult& r) { RewardShareFB(r.postId); });
}

void Modules::RewardShareFB(const std::string&) {
    if (CheckReceivedFB()) return;
    listHeroUnlock.push_back(codeHeroReward);
    SaveListHeroUnlock();
}

bool Modules::CheckReceivedFB() {
    return std::find(listHeroUnlock.begin(), listHeroUnlock.end(), codeHeroReward) !=
           listHeroUnlock.end();
}

}  // namespace qv
