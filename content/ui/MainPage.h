#pragma once
// The main page of the main scene: its controller on the main camera with the
// camera's menu animation, the menu characters and the police car, the menu
// layer, the run layer (HUD) and every dialog the page opens.
#include "content/scenes/MainSceneContext.h"

namespace qv {

class PageMainGame;

PageMainGame* BuildMainPageContent(MainSceneContext& ctx);

}  // namespace qv
