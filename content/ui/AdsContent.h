#pragma once
// The main scene's advertising: the ADSController, the overlay that shows our
// house advertisements above every page, and the main page's two free-reward
// dialogs (free keys, free hoverboards) that a rewarded video pays.
namespace qv {

struct MainSceneContext;

void BuildAdsContent(MainSceneContext& ctx);

}  // namespace qv
