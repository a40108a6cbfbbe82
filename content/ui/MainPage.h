#pragma once
// The main page of the main scene: its controller on the main camera with the
// camera's menu animation, the menu characters and the police car, the menu
// layer, the run layer (HUD) and every dialog the page opens.
#include <memory>
#include <vector>

#include "content/scenes/MainSceneContext.h"

namespace qv {

struct MainPageBuild;

// Built in parts: the page and its dialog canvas (null when the scene lacks the page's
// container), then the pieces in this order, grouped into about 15 ms of building each so
// that a staged load can give each group its own frame: the menu scene, menu and HUD, the
// run's pieces and dialogs, the remaining dialogs.
using MainPagePiece = void (*)(MainPageBuild&);
std::unique_ptr<MainPageBuild> BeginMainPageContent(MainSceneContext& ctx);
const std::vector<std::vector<MainPagePiece>>& MainPagePieces();

}  // namespace qv
