// The content of the main page, its HUD and dialogs, built into its container of the main scene.
#include "content/scenes/MainScenePages.h"
#include "content/ui/MainPage.h"

namespace qv {

void BuildPageMainGame(MainSceneContext& ctx) {
    BuildMainPageContent(ctx);
}

}  // namespace qv
