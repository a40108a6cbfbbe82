#pragma once
// The main page of the main scene: its controller on the main camera with the
// camera's menu animation, the menu characters and the police car, the menu
// layer, the run layer (HUD) and every dialog the page opens.
#include <memory>

#include "content/scenes/MainSceneContext.h"

namespace qv {

class PageMainGame;
struct MainPageBuild;

PageMainGame* BuildMainPageContent(MainSceneContext& ctx);

// The same in parts of about a frame's building each, in this order: the page
// and its dialog canvas (null when the scene lacks the page's container), the
// menu with the HUD, the run's pieces and dialogs, the remaining dialogs.
std::unique_ptr<MainPageBuild> BeginMainPageContent(MainSceneContext& ctx);
void BuildMainPageMenu(MainPageBuild& b);
void BuildMainPageRun(MainPageBuild& b);
void BuildMainPageDialogs(MainPageBuild& b);

}  // namespace qv
