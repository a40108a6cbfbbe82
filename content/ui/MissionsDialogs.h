#pragma once
// The mission and challenge dialogs of the main page, their run panels and the
// reward pop-up, with the two controllers on the main page object.
namespace qv {

struct MainSceneContext;

// Builds them unless the main page already has its mission controller.
void EnsureMissionsContent(MainSceneContext& ctx);

}  // namespace qv
