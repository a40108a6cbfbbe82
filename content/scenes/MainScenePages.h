#pragma once
// The builders of the main scene's six pages, one file each under pages/.
// The scene calls them in this order once the shell stands.
#include <functional>
#include <vector>

#include "content/scenes/MainSceneContext.h"

namespace qv {

// The main page and HUD, its dialogs, in parts of about a frame's building each, to call
// in order.
std::vector<std::function<void(MainSceneContext&)>> PageMainGameParts();
void BuildPageHeroConstruct(MainSceneContext& ctx);  // characters and hoverboards
void BuildPageAchievement(MainSceneContext& ctx);    // leaderboards
void BuildPageShopItem(MainSceneContext& ctx);       // shop and upgrades
void BuildPageHighScore(MainSceneContext& ctx);      // the new-best page
void BuildPageOpenBox(MainSceneContext& ctx);        // mystery box

}  // namespace qv
